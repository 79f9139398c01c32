#include "core/platform/shell_link.h"

#include "core/text/text_decoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Desktop files are a few lines; a large file is no link.
constexpr qint64 kMaxDesktopFileSize = 64 * 1024;

QString UnescapeDesktopValue(const QString &value)
{
    // \s \n \t \r stand for their characters; any other escaped character for itself.
    static constexpr std::pair<char16_t, char16_t> kEscapes[] = {
        {u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}};
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 >= value.size()) {
            text += value[i];
            continue;
        }
        QChar character = value[++i];
        for (const auto &[letter, replacement] : kEscapes) {
            if (character == letter) {
                character = QChar(replacement);
                break;
            }
        }
        text += character;
    }
    return text;
}

// The keys of the [Desktop Entry] group.
QHash<QString, QString> DesktopEntry(const QString &text)
{
    QHash<QString, QString> entry;
    bool inGroup = false;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1StringView("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || line.startsWith(u'#') || equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed().toString();
        if (!entry.contains(key))
            entry.insert(key, UnescapeDesktopValue(line.sliced(equals + 1).trimmed().toString()));
    }
    return entry;
}

// The program of an Exec line: its first word, quotes removed.
QString ProgramOf(const QString &exec, QString *arguments)
{
    QString program;
    qsizetype i = 0;
    if (exec.startsWith(u'"')) {
        const qsizetype close = exec.indexOf(u'"', 1);
        program = exec.mid(1, close < 0 ? -1 : close - 1);
        i = close < 0 ? exec.size() : close + 1;
    } else {
        const qsizetype space = exec.indexOf(u' ');
        program = exec.left(space);
        i = space < 0 ? exec.size() : space;
    }
    *arguments = exec.mid(i).trimmed();
    return program;
}

[[noreturn]] void Fail(const char *text)
{
    throw EZulShellLink(QCoreApplication::translate("TZulShellLink", text));
}

} // namespace

bool IsShellLink(const QString &fileName)
{
    return QFileInfo(fileName).isSymLink() || fileName.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive);
}

void TZulShellLink::Read()
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.exists())
        Fail(QT_TRANSLATE_NOOP("TZulShellLink", "Link not found."));
    Target.clear();
    WorkingDir.clear();
    Arguments.clear();
    Description.clear();
    IconFile.clear();
    if (info.isSymLink()) {
        Target = info.canonicalFilePath();
        WorkingDir = QFileInfo(Target).absolutePath();
        return;
    }
    QFile file(FileName);
    if (!FileName.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive) || info.size() > kMaxDesktopFileSize ||
        !file.open(QIODevice::ReadOnly))
        Fail(QT_TRANSLATE_NOOP("TZulShellLink", "Read error."));
    const QHash<QString, QString> entry = DesktopEntry(DecodeText(file.readAll()));
    const QString type = entry.value(QStringLiteral("Type"));
    if (type == QLatin1StringView("Link")) {
        const QUrl url(entry.value(QStringLiteral("URL")));
        Target = url.isLocalFile() ? url.toLocalFile() : entry.value(QStringLiteral("URL"));
    } else if (type == QLatin1StringView("Application")) {
        Target = ProgramOf(entry.value(QStringLiteral("Exec")), &Arguments);
        WorkingDir = entry.value(QStringLiteral("Path"));
    }
    if (Target.isEmpty())
        Fail(QT_TRANSLATE_NOOP("TZulShellLink", "Read error."));
    Description = entry.value(QStringLiteral("Comment"), entry.value(QStringLiteral("Name")));
    IconFile = entry.value(QStringLiteral("Icon"));
}
