/*
 * Reads one program's section of an INI-style update-information file into an UpdateInfo, and
 * builds the version and program-name texts that checks compare against it. parseUpdateInfo
 * normalises line endings, then sectionValues collects the lower-cased keys of the first matching
 * section. A "...64" key is preferred over its plain fallback. Versions are compared as plain
 * text, so they must be written in updateVersionText's padded form.
 */
#include "core/net/update_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

QString unquoted(const QString &value)
{
    // Strips one pair of matching quotes: "'a'" gives a, while "'a\"" stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The keys of the first section named sectionName, lower-cased; the first of a repeated key.
QHash<QString, QString> sectionValues(const QString &iniText, const QString &sectionName)
{
    QHash<QString, QString> values;
    bool inSection = false;
    bool seen = false;
    for (QStringView line : QStringView(iniText).tokenize(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // The first header after the matching section ends the scan, so a later section with
            // the same name is ignored.
            if (seen)
                break;
            const qsizetype end = line.indexOf(u']');
            // A header without ']' takes the rest of the line as its name.
            const QStringView name = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            inSection = name.compare(sectionName, Qt::CaseInsensitive) == 0;
            seen = inSection;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines outside the section, lines with no '=' or an empty key, and ';' comments.
        if (!inSection || equals <= 0 || line.startsWith(u';'))
            continue;
        const QString key = line.left(equals).trimmed().toString().toLower();
        if (!values.contains(key))
            values.insert(key, unquoted(line.mid(equals + 1).trimmed().toString()).left(kUpdateInfoValueLength));
    }
    return values;
}

} // namespace

UpdateInfo parseUpdateInfo(const QString &iniText, const QString &applicationName)
{
    QString text = iniText;
    // CR becomes LF, so CRLF and bare CR files split into lines too; the blank lines this makes
    // have no '=' and are skipped.
    text.replace(u'\r', u'\n');
    const QHash<QString, QString> values = sectionValues(text, applicationName);
    const auto read = [&values](const char *key) {
        const QString name = QString::fromLatin1(key).toLower();
        // If "downloadfileurl64" is missing or empty, "downloadfileurl" is used.
        const QString preferred = values.value(name + QLatin1StringView("64"));
        return preferred.isEmpty() ? values.value(name) : preferred;
    };
    UpdateInfo info;
    info.downloadFileUrl = read("DownloadFileURL");
    info.readmeFileUrl = read("ReadmeFileURL");
    info.updatePageUrl = read("UpdatePageURL");
    info.md5Hash = read("MD5Hash");
    info.sha1Hash = read("SHA1Hash");
    info.sha256Hash = read("SHA256Hash");
    info.version = values.value(QStringLiteral("version"));
    return info;
}

QString updateVersionText(const QString &version)
{
    const QStringList parts = version.split(u'.');
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        // Missing or non-numeric parts count as 0: "2.5" gives "2.05.00".
        const QString number = QString::number(parts.value(i).trimmed().toUInt());
        numbers.append(i == 0 ? number : number.rightJustified(2, u'0'));
    }
    return numbers.join(u'.');
}

bool isNewerVersion(const QString &ownVersion, const QString &advertisedVersion)
{
    // Lexical comparison: "1.00.23" against "1.00.24" is newer.
    return QString::compare(ownVersion, advertisedVersion, Qt::CaseSensitive) < 0;
}

QString applicationNameOf(const QString &programFile)
{
    // "/usr/bin/tessaly.bin" gives "tessaly".
    return QFileInfo(programFile).fileName().section(u'.', 0, 0);
}

QString runningApplicationName()
{
    return applicationNameOf(QCoreApplication::applicationFilePath());
}
