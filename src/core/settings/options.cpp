#include "core/settings/options.h"

#include "core/platform/internet.h"
#include "core/text/text_decoding.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString OptionPath(const char *name)
{
    return QStringLiteral("Options\\") + QLatin1StringView(name);
}

const QString kOSClasses = QStringLiteral("OS Classes");
const QString kDeviceTypes = QStringLiteral("Device Types");
const QString kUpdateDataFiles = QStringLiteral("Update Data Files");

QList<CheckListEntry> AllChecked(const QStringList &texts)
{
    QList<CheckListEntry> entries;
    for (const QString &text : texts)
        entries.append({text, true});
    return SortedCheckList(entries);
}

QList<CheckListEntry> LoadCheckList(const TZulRegistryEnhanced &registry, const QString &subKey,
                                    const QList<CheckListEntry> &defaults)
{
    const auto stored = registry.GetCheckListEntries(subKey);
    return stored ? SortedCheckList(*stored) : defaults;
}

QString WithTrailingSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString DefaultEditorPath()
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

Options DefaultOptions(const QString &commonDefFilesPath, const QStringList &dataFileKeys)
{
    Options options;
    options.repositoryFile = commonDefFilesPath + QLatin1StringView("repository.xml");
    options.defaultAuthorEmailAddress = GetSystemMailAccount();
    options.editorPath = DefaultEditorPath();
    options.osClasses = AllChecked(ReadListFile(commonDefFilesPath + QLatin1StringView("OSClasses.def")));
    options.deviceTypes = AllChecked(ReadListFile(commonDefFilesPath + QLatin1StringView("DeviceTypes.def")));
    options.updateDataFiles = AllChecked(dataFileKeys);
    const SystemProxy proxy = GetSystemProxy(QStringLiteral("http"));
    options.useProxyServer = proxy.success && proxy.usesProxy;
    options.proxyAddress = proxy.host;
    options.proxyPort = QString::number(proxy.port);
    return options;
}

QString LoadDefaultAuthorEmailAddress(const TZulRegistryEnhanced &registry)
{
    return registry.GetValueDefault(OptionPath("DefaultAuthorEmailAddress"), GetSystemMailAccount());
}

Options LoadOptionsFromRegistry(const TZulRegistryEnhanced &registry, const Options &defaults)
{
    Options o;
    const auto flag = [&](const char *name, bool fallback) {
        return registry.GetValueDefault(OptionPath(name), fallback);
    };
    const auto text = [&](const char *name, const QString &fallback) {
        return registry.GetValueDefault(OptionPath(name), fallback);
    };
    o.handleDoubleClicksAsPropertiesDisplay =
        flag("HandleDoubleClicksAsPropertiesDisplay", defaults.handleDoubleClicksAsPropertiesDisplay);
    o.promptBeforeOverwritingFiles = flag("PromptBeforeOverwritingFiles", defaults.promptBeforeOverwritingFiles);
    o.rememberColumnsSize = flag("RememberColumnsSize", defaults.rememberColumnsSize);
    o.openLastOpenedFileAtStartup = flag("OpenLastOpenedFileAtStartup", defaults.openLastOpenedFileAtStartup);
    // The count's up-down control allows 0 to 100.
    o.recentlyUsedFileList = std::clamp(
        registry.GetValueDefault(OptionPath("RecentlyUsedFileList"), qint32(defaults.recentlyUsedFileList)), 0, 100);
    o.repositoryFile = text("RepositoryFile", defaults.repositoryFile);
    o.enableRepositoryMode = flag("EnableRepositoryMode", defaults.enableRepositoryMode);
    o.defaultAuthorEmailAddress = text("DefaultAuthorEmailAddress", defaults.defaultAuthorEmailAddress);
    o.fingerprintsSubmissionEmailAddress =
        text("FingerprintsSubmissionEmailAddress", defaults.fingerprintsSubmissionEmailAddress);
    o.emailType = registry.GetValueDefault(OptionPath("EmailType"), qint32(defaults.emailType));
    o.editorPath = text("EditorPath", defaults.editorPath);
    o.osClasses = LoadCheckList(registry, kOSClasses, defaults.osClasses);
    o.deviceTypes = LoadCheckList(registry, kDeviceTypes, defaults.deviceTypes);
    o.updateDataFiles = LoadCheckList(registry, kUpdateDataFiles, defaults.updateDataFiles);
    o.useProxyServer = flag("UseProxyServer", defaults.useProxyServer);
    o.proxyAddress = text("ProxyAddress", defaults.proxyAddress);
    o.proxyPort = text("ProxyPort", defaults.proxyPort);
    return o;
}

void SaveOptionsToRegistry(TZulRegistryEnhanced &registry, const Options &o)
{
    registry.SetValue(OptionPath("HandleDoubleClicksAsPropertiesDisplay"), o.handleDoubleClicksAsPropertiesDisplay);
    registry.SetValue(OptionPath("PromptBeforeOverwritingFiles"), o.promptBeforeOverwritingFiles);
    registry.SetValue(OptionPath("RememberColumnsSize"), o.rememberColumnsSize);
    registry.SetValue(OptionPath("OpenLastOpenedFileAtStartup"), o.openLastOpenedFileAtStartup);
    registry.SetValue(OptionPath("RecentlyUsedFileList"), qint32(o.recentlyUsedFileList));
    registry.SetValue(OptionPath("RepositoryFile"), o.repositoryFile);
    registry.SetValue(OptionPath("EnableRepositoryMode"), o.enableRepositoryMode);
    registry.SetValue(OptionPath("DefaultAuthorEmailAddress"), o.defaultAuthorEmailAddress);
    registry.SetValue(OptionPath("FingerprintsSubmissionEmailAddress"), o.fingerprintsSubmissionEmailAddress);
    registry.SetValue(OptionPath("EmailType"), qint32(o.emailType));
    registry.SetValue(OptionPath("EditorPath"), o.editorPath);
    registry.SetCheckListEntries(kOSClasses, o.osClasses);
    registry.SetCheckListEntries(kDeviceTypes, o.deviceTypes);
    registry.SetCheckListEntries(kUpdateDataFiles, o.updateDataFiles);
    registry.SetValue(OptionPath("UseProxyServer"), o.useProxyServer);
    registry.SetValue(OptionPath("ProxyAddress"), o.proxyAddress);
    registry.SetValue(OptionPath("ProxyPort"), o.proxyPort);
}

QStringList ReadListFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QString text = DecodeText(file.readAll());
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n', Qt::SkipEmptyParts);
}

QList<CheckListEntry> SortedCheckList(QList<CheckListEntry> entries)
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

QString DefaultCommonDefFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1StringView("/Orvane/Common Files/");
}

QString DefaultDefFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1StringView("/Orvane/Tessaly/");
}

QString LoadCommonDefFilesPath(const TZulRegistryEnhanced &registry)
{
    return WithTrailingSeparator(
        registry.GetValueDefault(QStringLiteral("CommonDefFilesPath"), DefaultCommonDefFilesPath()));
}

QString LoadDefFilesPath(const TZulRegistryEnhanced &registry)
{
    return WithTrailingSeparator(registry.GetValueDefault(QStringLiteral("DefFilesPath"), DefaultDefFilesPath()));
}
