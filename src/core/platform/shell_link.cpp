/*
 * Reads a desktop link into a ShellLink. A symbolic link resolves to its canonical target. A
 * ".desktop" file is parsed for the keys of its [Desktop Entry] group, and its Type picks either
 * the URL or the Exec program as the target. read throws ShellLinkError with a translated text
 * when the file is absent, is not a readable ".desktop" file of bounded size, or yields no target.
 * isShellLink applies the same two tests, by link flag and by name, without opening the file.
 */
#include "core/platform/shell_link.h"

#include "core/text/text_decoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Desktop files are a few lines; a large file is no link.
constexpr qint64 kMaxDesktopFileSize = 64 * 1024;

QString unescapeDesktopValue(const QString &value)
{
    // \s \n \t \r stand for their characters; any other escaped character for itself.
    static constexpr std::pair<char16_t, char16_t> kEscapes[] = {
        {u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}};
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is copied as it is.
        if (value[i] != u'\\' || i + 1 >= value.size()) {
            text += value[i];
            continue;
        }
        // A letter outside the table, a second backslash included, stands for itself: a\sb gives
        // "a b", and an escaped backslash gives one backslash.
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
QHash<QString, QString> desktopEntry(const QString &text)
{
    QHash<QString, QString> entry;
    bool inGroup = false;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        // A header turns collection on only for [Desktop Entry], so the keys of any later group
        // are skipped.
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1StringView("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Comment lines and lines with no key before "=" (equals at 0 or -1) are ignored.
        if (!inGroup || line.startsWith(u'#') || equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed().toString();
        // The first occurrence of a key wins; a repeat later in the group never replaces it.
        if (!entry.contains(key))
            entry.insert(key, unescapeDesktopValue(line.sliced(equals + 1).trimmed().toString()));
    }
    return entry;
}

// The program of an Exec line: its first word, quotes removed.
QString programOf(const QString &exec, QString *arguments)
{
    QString program;
    qsizetype i = 0;
    // For "/opt/my app/run" --x %f the program is /opt/my app/run and the arguments are --x %f. An
    // unclosed quote takes the rest of the line as the program and leaves no arguments.
    if (exec.startsWith(u'"')) {
        const qsizetype close = exec.indexOf(u'"', 1);
        program = exec.mid(1, close < 0 ? -1 : close - 1);
        i = close < 0 ? exec.size() : close + 1;
    } else {
        // With no space, left(-1) returns the whole line as the program.
        const qsizetype space = exec.indexOf(u' ');
        program = exec.left(space);
        i = space < 0 ? exec.size() : space;
    }
    *arguments = exec.mid(i).trimmed();
    return program;
}

[[noreturn]] void fail(const char *text)
{
    // Each call site marks its text with QT_TRANSLATE_NOOP so it is collected for translation; it
    // is translated here under the same context.
    throw ShellLinkError(QCoreApplication::translate("ShellLink", text));
}

} // namespace

bool isShellLink(const QString &fileName)
{
    return QFileInfo(fileName).isSymLink() || fileName.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive);
}

void ShellLink::read()
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        fail(QT_TRANSLATE_NOOP("ShellLink", "Link not found."));
    // The fields are cleared only after the existence test, so a missing link throws with the
    // previous results still in place.
    target.clear();
    workingDir.clear();
    arguments.clear();
    description.clear();
    iconFile.clear();
    // canonicalFilePath resolves the whole chain of links; the working folder is that of the final
    // target, not of the link.
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        workingDir = QFileInfo(target).absolutePath();
        return;
    }
    QFile file(fileName);
    if (!fileName.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive) || info.size() > kMaxDesktopFileSize ||
        !file.open(QIODevice::ReadOnly))
        fail(QT_TRANSLATE_NOOP("ShellLink", "Read error."));
    const QHash<QString, QString> entry = desktopEntry(decodeText(file.readAll()));
    const QString type = entry.value(QStringLiteral("Type"));
    // A file URL becomes a local path; any other URL stays as written.
    if (type == QLatin1StringView("Link")) {
        const QUrl url(entry.value(QStringLiteral("URL")));
        target = url.isLocalFile() ? url.toLocalFile() : entry.value(QStringLiteral("URL"));
    } else if (type == QLatin1StringView("Application")) {
        // The arguments keep the Exec line's field codes such as %f; nothing here expands them.
        target = programOf(entry.value(QStringLiteral("Exec")), &arguments);
        workingDir = entry.value(QStringLiteral("Path"));
    }
    // Another Type, or a Link or Application without its key, leaves the target empty.
    if (target.isEmpty())
        fail(QT_TRANSLATE_NOOP("ShellLink", "Read error."));
    // Comment is preferred; Name is the fallback, and with both missing the description is empty.
    description = entry.value(QStringLiteral("Comment"), entry.value(QStringLiteral("Name")));
    iconFile = entry.value(QStringLiteral("Icon"));
}
