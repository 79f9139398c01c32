#pragma once

#include "core/settings/registry_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

// The default of "FingerprintsSubmissionEmailAddress".
inline QString defaultFingerprintsSubmissionEmailAddress()
{
    return QStringLiteral("fingerprints@orvane.example");
}

// The user's preferences, loaded once at start-up and stored when the Options window closes
// with OK. Check lists are sorted alphabetically, ignoring case.
struct Options {
    bool handleDoubleClicksAsPropertiesDisplay = true;
    bool promptBeforeOverwritingFiles = true;
    bool rememberColumnsSize = false;
    bool openLastOpenedFileAtStartup = false;
    int recentlyUsedFileList = 10; // 0 to 100
    QString repositoryFile;
    bool enableRepositoryMode = false;
    QString defaultAuthorEmailAddress;
    QString fingerprintsSubmissionEmailAddress = defaultFingerprintsSubmissionEmailAddress();
    int emailType = 0;
    QString editorPath;
    QList<CheckListEntry> osClasses;
    QList<CheckListEntry> deviceTypes;
    QList<CheckListEntry> updateDataFiles;
    bool useProxyServer = false;
    QString proxyAddress;
    QString proxyPort = QStringLiteral("80");

    friend bool operator==(const Options &, const Options &) = default;
};

// The proxy downloads go through, or none: a direct connection.
class DownloadProxy {
public:
    DownloadProxy() = default; // none
    DownloadProxy(const QString &host, quint16 port) : host_(host.trimmed()), port_(host_.isEmpty() ? 0 : port) {}

    bool isNone() const { return host_.isEmpty(); }
    QString host() const { return host_; }
    quint16 port() const { return port_; } // 0 for none

    friend bool operator==(const DownloadProxy &, const DownloadProxy &) = default;

private:
    QString host_;
    quint16 port_ = 0;
};

// The options' proxy when "Use proxy server for web update" is checked and an address is
// given, else none. A port that is no number from 1 to 65535 is 80.
DownloadProxy downloadProxy(const Options &options);

// The values a first run starts with. The system's defaults come from the environment (mail
// account, editor, proxy); the OS class and device type lists are the lines of
// "OSClasses.def" and "DeviceTypes.def" in commonDefFilesPath (empty when missing); the update
// list is the keys of the data-file list. All list entries are checked.
Options defaultOptions(const QString &commonDefFilesPath, const QStringList &dataFileKeys);

// The user's text editor: $VISUAL, $EDITOR, else xdg-open; a bare program name is looked up
// on the PATH so the launcher gets its folder.
QString defaultEditorPath();

// Every value from the registry; a missing or unreadable one keeps its value in defaults.
Options loadOptionsFromRegistry(const RegistrySettings &registry, const Options &defaults);
void saveOptionsToRegistry(RegistrySettings &registry, const Options &options);

// "Default author e-mail address" alone, for tools that need no other option.
QString loadDefaultAuthorEmailAddress(const RegistrySettings &registry);

// The non-empty lines of a plain list file, decoded as the program's text files are.
QStringList readListFile(const QString &fileName);

// Every text as a checked entry, sorted as sortedCheckList sorts.
QList<CheckListEntry> allChecked(const QStringList &texts);
// A list edited as text (the String List Editor): every non-empty line is a checked entry as
// typed, sorted ignoring case; lines equal but for case, or equal, all stay.
QList<CheckListEntry> checkListOfLines(const QString &text);

// Sorted alphabetically ignoring case, entries equal but for case merged (the registry keeps
// one value for them).
QList<CheckListEntry> sortedCheckList(QList<CheckListEntry> entries);

// The folders of the definition files with a trailing separator: the registry values
// "CommonDefFilesPath" and "DefFilesPath", else <generic data folder>/Orvane/Common Files/ and
// <generic data folder>/Orvane/Tessaly/.
QString defaultCommonDefFilesPath();
QString defaultDefFilesPath();
QString loadCommonDefFilesPath(const RegistrySettings &registry);
QString loadDefFilesPath(const RegistrySettings &registry);
