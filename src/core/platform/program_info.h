#pragma once

#include <QString>

// The project's licence, as the About box, --version and the metainfo name it.
inline constexpr char kLicenceName[] = "GNU General Public License, version 3 or later";
inline constexpr char kLicenceUrl[] = "https://www.gnu.org/licenses/gpl-3.0.html";

// What --version prints for program (the GNU layout: name and version, copyright, licence).
QString versionText(const QString &program);

// The folder of the files shipped with the program seen from the program's own folder: the
// build tree keeps them in "data" beside it, an installation (in any prefix) under
// share/tessaly. Empty when neither holds the data-file list.
QString shippedDataFolder(const QString &programFolder);

// A shipped file that stands beside the program in the build tree and with the shipped data
// when installed (the release notes); empty when it is in neither place.
QString shippedFilePath(const QString &programFolder, const QString &name);
