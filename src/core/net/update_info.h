#pragma once

#include <QString>

// What the update-information file advertises for one program (its section of the file).
struct UpdateInfo {
    QString downloadFileUrl; // the installer: an http(s) URL or a network path
    QString readmeFileUrl;   // the release notes
    QString updatePageUrl;
    QString version;
    QString md5Hash;
    QString sha1Hash;
    QString sha256Hash;
};

// Values longer than this are cut, as the INI reader the file was made for does.
constexpr qsizetype kUpdateInfoValueLength = 2047;

// Reads the section named applicationName (ignoring case) of the INI text; keys ignore case
// too. Each "...64" key wins over its plain fallback unless it is missing or empty.
UpdateInfo parseUpdateInfo(const QString &iniText, const QString &applicationName);

// The version as updates advertise it: the first three numbers, the second and third padded
// to two digits ("1.0.23" gives "1.00.23").
QString updateVersionText(const QString &version);
// Advertised versions compare as plain text, code unit by code unit, so the file must write
// them as updateVersionText does ("1.0.24" sorts before "1.00.23").
bool isNewerVersion(const QString &ownVersion, const QString &advertisedVersion);

// The name of a program file without its folder, up to its first "." ("tessaly").
QString applicationNameOf(const QString &programFile);
// The same for the running program.
QString runningApplicationName();
