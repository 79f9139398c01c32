/*
 * Describes every stored option once, in a table that ties a registry name to an Options member,
 * and loading and saving both walk that table through std::visit, so adding an option takes one
 * row. Defaults come from the environment, the common definition files and the system proxy.
 * Loading starts from the defaults it is given, so a value missing from the registry keeps its
 * default. List files become sorted check lists, and the stored paths and the proxy settings are
 * turned into what their callers use.
 */
#include "core/settings/options.h"

#include "core/platform/internet.h"
#include "core/text/text_decoding.h"
#include "core/text/text_utils.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>

namespace {

// Where an option lives: a value under "Options\", or (check lists) a key of its own.
enum class OptionKind { Flag, Number, Text, CheckList };

// One option: its registry name, its kind and the member that holds it. Loading and saving
// both walk this table; the defaults are the members' initial values and defaultOptions().
struct OptionField {
    const char *name;
    // The order of these alternatives must match kKinds in kind(): bool gives Flag, int Number,
    // QString Text and the check list CheckList. Reordering either one changes where options are
    // stored.
    std::variant<bool Options::*, int Options::*, QString Options::*, QList<CheckListEntry> Options::*> member;
    // Numbers outside the range (the controls' limits) are brought into it on loading.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();

    OptionKind kind() const
    {
        constexpr OptionKind kKinds[] = {OptionKind::Flag, OptionKind::Number, OptionKind::Text, OptionKind::CheckList};
        return kKinds[member.index()];
    }
};

// Table order is the order of loading and saving. Rows without bounds keep the whole int range, so
// clamping leaves their values as read.
const OptionField kOptionFields[] = {
    {"HandleDoubleClicksAsPropertiesDisplay", &Options::handleDoubleClicksAsPropertiesDisplay},
    {"PromptBeforeOverwritingFiles", &Options::promptBeforeOverwritingFiles},
    {"RememberColumnsSize", &Options::rememberColumnsSize},
    {"OpenLastOpenedFileAtStartup", &Options::openLastOpenedFileAtStartup},
    {"RecentlyUsedFileList", &Options::recentlyUsedFileList, 0, 100},
    {"RepositoryFile", &Options::repositoryFile},
    {"EnableRepositoryMode", &Options::enableRepositoryMode},
    {"DefaultAuthorEmailAddress", &Options::defaultAuthorEmailAddress},
    {"FingerprintsSubmissionEmailAddress", &Options::fingerprintsSubmissionEmailAddress},
    {"EmailType", &Options::emailType},
    {"EditorPath", &Options::editorPath},
    {"OS Classes", &Options::osClasses},
    {"Device Types", &Options::deviceTypes},
    {"Update Data Files", &Options::updateDataFiles},
    {"UseProxyServer", &Options::useProxyServer},
    {"ProxyAddress", &Options::proxyAddress},
    {"ProxyPort", &Options::proxyPort},
};

// For example, "RepositoryFile" is stored at "Options\RepositoryFile", while the check list "OS
// Classes" is a key of its own.
QString optionPath(const OptionField &field)
{
    return field.kind() == OptionKind::CheckList ? QLatin1StringView(field.name)
                                                 : QStringLiteral("Options\\") + QLatin1StringView(field.name);
}

// The member must appear in the table. It is converted to the variant type so that it can be
// compared with each row's member.
const OptionField &fieldOf(QString Options::*member)
{
    for (const OptionField &field : kOptionFields) {
        if (field.member == decltype(field.member)(member))
            return field;
    }
    Q_UNREACHABLE();
}

} // namespace

// VISUAL wins over EDITOR, and xdg-open is used when both are blank. A bare name is resolved on
// the search path and kept unchanged if it is not found there; a name containing a slash is used
// as given.
QString defaultEditorPath()
{
    QString editor = qEnvironmentVariable("VISUAL").trimmed();
    if (editor.isEmpty())
        editor = qEnvironmentVariable("EDITOR").trimmed();
    if (editor.isEmpty())
        editor = QStringLiteral("xdg-open");
    if (!editor.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(editor);
        if (!found.isEmpty())
            editor = found;
    }
    return editor;
}

// commonDefFilesPath is joined without a separator, so it must end with one, as
// loadCommonDefFilesPath ensures. The proxy is enabled only when the system lookup succeeded and
// reports a proxy, but its host and port are filled in either way.
Options defaultOptions(const QString &commonDefFilesPath, const QStringList &dataFileKeys)
{
    Options options;
    options.repositoryFile = commonDefFilesPath + QLatin1StringView("repository.xml");
    options.defaultAuthorEmailAddress = systemMailAccount();
    options.editorPath = defaultEditorPath();
    options.osClasses = allChecked(readListFile(commonDefFilesPath + QLatin1StringView("OSClasses.def")));
    options.deviceTypes = allChecked(readListFile(commonDefFilesPath + QLatin1StringView("DeviceTypes.def")));
    options.updateDataFiles = allChecked(dataFileKeys);
    const SystemProxy proxy = systemProxy(QStringLiteral("http"));
    options.useProxyServer = proxy.success && proxy.usesProxy;
    options.proxyAddress = proxy.host;
    options.proxyPort = QString::number(proxy.port);
    return options;
}

// Reads just this one value without loading the whole table, and falls back to the system mail
// account.
QString loadDefaultAuthorEmailAddress(const RegistrySettings &registry)
{
    return registry.valueOr(optionPath(fieldOf(&Options::defaultAuthorEmailAddress)), systemMailAccount());
}

Options loadOptionsFromRegistry(const RegistrySettings &registry, const Options &defaults)
{
    Options options = defaults;
    for (const OptionField &field : kOptionFields) {
        const QString path = optionPath(field);
        std::visit(
            [&](auto member) {
                auto &value = options.*member;
                using Value = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, QList<CheckListEntry>>) {
                    // A check list is replaced only when the registry holds one, and then it is
                    // sorted and de-duplicated.
                    if (const auto stored = registry.checkListEntries(path))
                        value = sortedCheckList(*stored);
                } else if constexpr (std::is_same_v<Value, int>) {
                    // Numbers are read as qint32 and clamped to the row's bounds. For example, a
                    // stored 250 for RecentlyUsedFileList loads as 100.
                    value = std::clamp(int(registry.valueOr(path, qint32(value))), field.minimum, field.maximum);
                } else {
                    value = registry.valueOr(path, value);
                }
            },
            field.member);
    }
    return options;
}

void saveOptionsToRegistry(RegistrySettings &registry, const Options &options)
{
    for (const OptionField &field : kOptionFields) {
        const QString path = optionPath(field);
        std::visit(
            [&](auto member) {
                const auto &value = options.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                // Ints are written as qint32 to match how they are read.
                if constexpr (std::is_same_v<Value, QList<CheckListEntry>>)
                    registry.setCheckListEntries(path, value);
                else if constexpr (std::is_same_v<Value, int>)
                    registry.setValue(path, qint32(value));
                else
                    registry.setValue(path, value);
            },
            field.member);
    }
}

// Returns an empty list when the file cannot be opened. CRLF and lone CR both become LF, and empty
// lines are dropped, but lines are not trimmed.
QStringList readListFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QString text = decodeText(file.readAll());
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n', Qt::SkipEmptyParts);
}

QList<CheckListEntry> allChecked(const QStringList &texts)
{
    QList<CheckListEntry> entries;
    for (const QString &text : texts)
        entries.append({text, true});
    return sortedCheckList(entries);
}

// Unlike sortedCheckList, this keeps duplicates. A line holding only a carriage return ends up
// empty and is skipped.
QList<CheckListEntry> checkListOfLines(const QString &text)
{
    QList<CheckListEntry> entries;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            entries.append({line.toString(), true});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const CheckListEntry &a, const CheckListEntry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

// The stable sort puts case-insensitive equals next to each other in input order, and unique keeps
// the first of each run. For example, "Linux" followed by "linux" keeps "Linux" together with its
// checked state.
QList<CheckListEntry> sortedCheckList(QList<CheckListEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const CheckListEntry &a, const CheckListEntry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    const auto duplicate =
        std::unique(entries.begin(), entries.end(), [](const CheckListEntry &a, const CheckListEntry &b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
        });
    entries.erase(duplicate, entries.end());
    return entries;
}

QString defaultCommonDefFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1StringView("/Orvane/Common Files/");
}

QString defaultDefFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1StringView("/Orvane/Tessaly/");
}

QString loadCommonDefFilesPath(const RegistrySettings &registry)
{
    return withTrailingSlash(registry.valueOr(QStringLiteral("CommonDefFilesPath"), defaultCommonDefFilesPath()));
}

// The port text is trimmed before parsing. A non-number, 0 or 65536 and above falls back to 80;
// for example, "8080 " gives 8080 and "70000" gives 80.
DownloadProxy downloadProxy(const Options &options)
{
    if (!options.useProxyServer)
        return DownloadProxy();
    bool ok = false;
    const uint port = options.proxyPort.trimmed().toUInt(&ok);
    return DownloadProxy(options.proxyAddress, ok && port > 0 && port < 65536 ? quint16(port) : quint16(80));
}

// The trailing slash lets callers append file names directly.
QString loadDefFilesPath(const RegistrySettings &registry)
{
    return withTrailingSlash(registry.valueOr(QStringLiteral("DefFilesPath"), defaultDefFilesPath()));
}
