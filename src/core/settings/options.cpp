#include "core/settings/options.h"

#include "core/platform/internet.h"
#include "core/text/text_decoding.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString optionPath(const char *name)
{
    return QStringLiteral("Options\\") + QLatin1StringView(name);
}

const QString kOSClasses = QStringLiteral("OS Classes");
const QString kDeviceTypes = QStringLiteral("Device Types");
const QString kUpdateDataFiles = QStringLiteral("Update Data Files");

QList<CheckListEntry> allChecked(const QStringList &texts)
{
    QList<CheckListEntry> entries;
    for (const QString &text : texts)
        entries.append({text, true});
    return sortedCheckList(entries);
}

QList<CheckListEntry> loadCheckList(const RegistrySettings &registry, const QString &subKey,
                                    const QList<CheckListEntry> &defaults)
{
    const auto stored = registry.getCheckListEntries(subKey);
    return stored ? sortedCheckList(*stored) : defaults;
}

QString withTrailingSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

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

Options defaultOptions(const QString &commonDefFilesPath, const QStringList &dataFileKeys)
{
    Options options;
    options.repositoryFile = commonDefFilesPath + QLatin1StringView("repository.xml");
    options.defaultAuthorEmailAddress = getSystemMailAccount();
    options.editorPath = defaultEditorPath();
    options.osClasses = allChecked(readListFile(commonDefFilesPath + QLatin1StringView("OSClasses.def")));
    options.deviceTypes = allChecked(readListFile(commonDefFilesPath + QLatin1StringView("DeviceTypes.def")));
    options.updateDataFiles = allChecked(dataFileKeys);
    const SystemProxy proxy = getSystemProxy(QStringLiteral("http"));
    options.useProxyServer = proxy.success && proxy.usesProxy;
    options.proxyAddress = proxy.host;
    options.proxyPort = QString::number(proxy.port);
    return options;
}

QString loadDefaultAuthorEmailAddress(const RegistrySettings &registry)
{
    return registry.getValueDefault(optionPath("DefaultAuthorEmailAddress"), getSystemMailAccount());
}

Options loadOptionsFromRegistry(const RegistrySettings &registry, const Options &defaults)
{
    Options o;
    const auto flag = [&](const char *name, bool fallback) {
        return registry.getValueDefault(optionPath(name), fallback);
    };
    const auto text = [&](const char *name, const QString &fallback) {
        return registry.getValueDefault(optionPath(name), fallback);
    };
    o.handleDoubleClicksAsPropertiesDisplay =
        flag("HandleDoubleClicksAsPropertiesDisplay", defaults.handleDoubleClicksAsPropertiesDisplay);
    o.promptBeforeOverwritingFiles = flag("PromptBeforeOverwritingFiles", defaults.promptBeforeOverwritingFiles);
    o.rememberColumnsSize = flag("RememberColumnsSize", defaults.rememberColumnsSize);
    o.openLastOpenedFileAtStartup = flag("OpenLastOpenedFileAtStartup", defaults.openLastOpenedFileAtStartup);
    // The count's up-down control allows 0 to 100.
    o.recentlyUsedFileList = std::clamp(
        registry.getValueDefault(optionPath("RecentlyUsedFileList"), qint32(defaults.recentlyUsedFileList)), 0, 100);
    o.repositoryFile = text("RepositoryFile", defaults.repositoryFile);
    o.enableRepositoryMode = flag("EnableRepositoryMode", defaults.enableRepositoryMode);
    o.defaultAuthorEmailAddress = text("DefaultAuthorEmailAddress", defaults.defaultAuthorEmailAddress);
    o.fingerprintsSubmissionEmailAddress =
        text("FingerprintsSubmissionEmailAddress", defaults.fingerprintsSubmissionEmailAddress);
    o.emailType = registry.getValueDefault(optionPath("EmailType"), qint32(defaults.emailType));
    o.editorPath = text("EditorPath", defaults.editorPath);
    o.osClasses = loadCheckList(registry, kOSClasses, defaults.osClasses);
    o.deviceTypes = loadCheckList(registry, kDeviceTypes, defaults.deviceTypes);
    o.updateDataFiles = loadCheckList(registry, kUpdateDataFiles, defaults.updateDataFiles);
    o.useProxyServer = flag("UseProxyServer", defaults.useProxyServer);
    o.proxyAddress = text("ProxyAddress", defaults.proxyAddress);
    o.proxyPort = text("ProxyPort", defaults.proxyPort);
    return o;
}

void saveOptionsToRegistry(RegistrySettings &registry, const Options &o)
{
    registry.setValue(optionPath("HandleDoubleClicksAsPropertiesDisplay"), o.handleDoubleClicksAsPropertiesDisplay);
    registry.setValue(optionPath("PromptBeforeOverwritingFiles"), o.promptBeforeOverwritingFiles);
    registry.setValue(optionPath("RememberColumnsSize"), o.rememberColumnsSize);
    registry.setValue(optionPath("OpenLastOpenedFileAtStartup"), o.openLastOpenedFileAtStartup);
    registry.setValue(optionPath("RecentlyUsedFileList"), qint32(o.recentlyUsedFileList));
    registry.setValue(optionPath("RepositoryFile"), o.repositoryFile);
    registry.setValue(optionPath("EnableRepositoryMode"), o.enableRepositoryMode);
    registry.setValue(optionPath("DefaultAuthorEmailAddress"), o.defaultAuthorEmailAddress);
    registry.setValue(optionPath("FingerprintsSubmissionEmailAddress"), o.fingerprintsSubmissionEmailAddress);
    registry.setValue(optionPath("EmailType"), qint32(o.emailType));
    registry.setValue(optionPath("EditorPath"), o.editorPath);
    registry.setCheckListEntries(kOSClasses, o.osClasses);
    registry.setCheckListEntries(kDeviceTypes, o.deviceTypes);
    registry.setCheckListEntries(kUpdateDataFiles, o.updateDataFiles);
    registry.setValue(optionPath("UseProxyServer"), o.useProxyServer);
    registry.setValue(optionPath("ProxyAddress"), o.proxyAddress);
    registry.setValue(optionPath("ProxyPort"), o.proxyPort);
}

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
    return withTrailingSeparator(
        registry.getValueDefault(QStringLiteral("CommonDefFilesPath"), defaultCommonDefFilesPath()));
}

QString loadDefFilesPath(const RegistrySettings &registry)
{
    return withTrailingSeparator(registry.getValueDefault(QStringLiteral("DefFilesPath"), defaultDefFilesPath()));
}
