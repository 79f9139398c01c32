/*
 * Tests how Options are built from defaults, saved to a registry-like store and loaded again,
 * along with the helpers around them. defaultOptions draws on environment variables and on the
 * common folder's OSClasses.def. loadOptionsFromRegistry lays stored values over a given default
 * set, and saveOptionsToRegistry writes them under the program key. The fixture clears the
 * environment variables these defaults read and writes an OSClasses.def, so every test starts from
 * the same state. Further tests cover the editor lookup, the folder settings, the command-line
 * tool's author, the String List Editor's line parsing and the download proxy.
 */
#include "core/settings/options.h"
#include "core/settings/registry_store.h"
#include "support/scoped_environment.h"
#include "support/test_environment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Registry key of the program; sub-keys such as "\Options" and "\OS Classes" are appended with a
// backslash.
const QString kProgram = QStringLiteral("Software\\Orvane\\Tessaly");

// Gives every text the same checked state, in the order given.
QList<CheckListEntry> checked(const QStringList &texts, bool checked = true)
{
    QList<CheckListEntry> entries;
    for (const QString &text : texts)
        entries.append({text, checked});
    return entries;
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"EMAIL", "VISUAL", "EDITOR", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
            environment.set(name, nullptr);
        common = folder.path(QString());
        // The common folder must end in a separator, since file names such as "repository.xml" are
        // appended to it directly.
        if (!common.endsWith(u'/'))
            common += u'/';
        // Holds an empty line and "linux" and "Linux", which differ only in case;
        // AFirstRunGivesTheDefaults shows what becomes of them.
        folder.write(QStringLiteral("OSClasses.def"), "Windows\r\nlinux\r\n\r\nBSD\r\nLinux\r\n");
    }

    ScopedEnvironment environment;
    TestFolder folder;
    QString common;
    // Names of the data lists offered for update, given out of order on purpose to check the
    // sorting.
    const QStringList dataFiles{QStringLiteral("Vendors"), QStringLiteral("ICMP types"),
                                QStringLiteral("DHCP options")};
};

TEST_F(OptionsTest, AFirstRunGivesTheDefaults)
{
    environment.set("EMAIL", "ana@example.org");
    environment.set("EDITOR", "/usr/local/bin/my-editor");
    environment.set("http_proxy", "http://proxy.lan:3128");
    InMemoryRegistryStore store;
    const RegistrySettings registry(store, kProgram);
    // The store is empty, so every value comes from the defaults built from the environment and
    // the folder.
    const Options o = loadOptionsFromRegistry(registry, defaultOptions(common, dataFiles));

    EXPECT_TRUE(o.handleDoubleClicksAsPropertiesDisplay);
    EXPECT_TRUE(o.promptBeforeOverwritingFiles);
    EXPECT_FALSE(o.rememberColumnsSize);
    EXPECT_FALSE(o.openLastOpenedFileAtStartup);
    EXPECT_EQ(o.recentlyUsedFileList, 10);
    EXPECT_EQ(o.repositoryFile, common + QStringLiteral("repository.xml"));
    EXPECT_FALSE(o.enableRepositoryMode);
    EXPECT_EQ(o.defaultAuthorEmailAddress, QStringLiteral("ana@example.org"));
    EXPECT_EQ(o.fingerprintsSubmissionEmailAddress, defaultFingerprintsSubmissionEmailAddress());
    EXPECT_EQ(o.emailType, 0);
    EXPECT_EQ(o.editorPath, QStringLiteral("/usr/local/bin/my-editor"));
    // Sorted ignoring case; entries that the registry would merge appear once.
    EXPECT_EQ(o.osClasses, checked({QStringLiteral("BSD"), QStringLiteral("linux"), QStringLiteral("Windows")}));
    EXPECT_TRUE(o.deviceTypes.isEmpty()); // "DeviceTypes.def" is missing
    EXPECT_EQ(o.updateDataFiles,
              checked({QStringLiteral("DHCP options"), QStringLiteral("ICMP types"), QStringLiteral("Vendors")}));
    EXPECT_TRUE(o.useProxyServer);
    EXPECT_EQ(o.proxyAddress, QStringLiteral("proxy.lan"));
    EXPECT_EQ(o.proxyPort, QStringLiteral("3128"));

    environment.set("http_proxy", nullptr);
    // Without http_proxy the port falls back to "80" and the proxy is off.
    EXPECT_EQ(defaultOptions(common, dataFiles).proxyPort, QStringLiteral("80"));
    EXPECT_FALSE(defaultOptions(common, dataFiles).useProxyServer);
}

TEST_F(OptionsTest, SavedOptionsComeBackInAFreshStoreWithTheirKinds)
{
    Options o = defaultOptions(common, dataFiles);
    o.handleDoubleClicksAsPropertiesDisplay = false;
    o.rememberColumnsSize = true;
    o.recentlyUsedFileList = 0;
    o.repositoryFile = QStringLiteral("/data/repo.xml");
    o.enableRepositoryMode = true;
    o.defaultAuthorEmailAddress = QStringLiteral("me@example.org");
    o.emailType = 1;
    o.editorPath = QStringLiteral("/usr/bin/kate");
    // After sorting, entry 1 is "linux", which is why "\OS Classes" stores it as 0 below.
    o.osClasses[1].checked = false;
    o.deviceTypes = checked({QStringLiteral("Printer/Scanner"), QStringLiteral("Router")});
    o.updateDataFiles[0].checked = false;
    o.proxyAddress = QStringLiteral("p");
    o.proxyPort = QStringLiteral("8080");

    const QString file = folder.path(QStringLiteral("registry.conf"));
    {
        FileRegistryStore store(file);
        RegistrySettings registry(store, kProgram);
        saveOptionsToRegistry(registry, o);
    }
    FileRegistryStore fresh(file);
    const RegistrySettings registry(fresh, kProgram);
    // These defaults differ from what was saved, so equality shows that every field came from the
    // file.
    Options otherDefaults; // nothing from the defaults may leak through
    otherDefaults.osClasses = checked({QStringLiteral("Other")});
    EXPECT_EQ(loadOptionsFromRegistry(registry, otherDefaults), o);

    const QString options = kProgram + QStringLiteral("\\Options");
    // Flags and counts are stored as 32-bit integers and the port as a string, the kinds the file
    // keeps.
    EXPECT_EQ(fresh.value(options, QStringLiteral("RememberColumnsSize")), RegistryValue(qint32(1)));
    EXPECT_EQ(fresh.value(options, QStringLiteral("EmailType")), RegistryValue(qint32(1)));
    EXPECT_EQ(fresh.value(options, QStringLiteral("ProxyPort")), RegistryValue(QStringLiteral("8080")));
    EXPECT_EQ(fresh.value(kProgram + QStringLiteral("\\OS Classes"), QStringLiteral("linux")),
              RegistryValue(qint32(0)));
}

TEST_F(OptionsTest, AStoredListKeepsTheUsersSelectionWhenTheDefaultsGrow)
{
    InMemoryRegistryStore store;
    RegistrySettings registry(store, kProgram);
    Options o = defaultOptions(common, dataFiles);
    // The user's list holds two of the three defaults, one of them unchecked.
    o.updateDataFiles = {{QStringLiteral("Vendors"), false}, {QStringLiteral("DHCP options"), true}};
    saveOptionsToRegistry(registry, o);

    const Options loaded =
        loadOptionsFromRegistry(registry, defaultOptions(common, dataFiles + QStringList{QStringLiteral("New list")}));
    // The list grown with "New list" does not add it to the stored list, and the stored entries
    // come back sorted with their checks.
    EXPECT_EQ(loaded.updateDataFiles,
              (QList<CheckListEntry>{{QStringLiteral("DHCP options"), true}, {QStringLiteral("Vendors"), false}}));
}

TEST_F(OptionsTest, UnreadableValuesGiveDefaultsAndTheCountStaysInRange)
{
    InMemoryRegistryStore store;
    const RegistrySettings registry(store, kProgram);
    const QString options = kProgram + QStringLiteral("\\Options");
    // A string where a flag is expected and an empty EmailType give the defaults, a stored 0 is
    // taken as false, and 500 is capped at 100.
    store.setValue(options, QStringLiteral("EnableRepositoryMode"), QStringLiteral("yes"));
    store.setValue(options, QStringLiteral("EmailType"), QStringLiteral(""));
    store.setValue(options, QStringLiteral("PromptBeforeOverwritingFiles"), qint32(0));
    store.setValue(options, QStringLiteral("RecentlyUsedFileList"), qint32(500));
    const Options o = loadOptionsFromRegistry(registry, defaultOptions(common, dataFiles));
    EXPECT_FALSE(o.enableRepositoryMode);
    EXPECT_EQ(o.emailType, 0);
    EXPECT_FALSE(o.promptBeforeOverwritingFiles);
    EXPECT_EQ(o.recentlyUsedFileList, 100);
}

TEST_F(OptionsTest, TheEditorIsTheUsersOwn)
{
    environment.set("EDITOR", "/opt/ed");
    environment.set("VISUAL", "/opt/visual");
    // VISUAL takes precedence over EDITOR when both are set.
    EXPECT_EQ(defaultEditorPath(), QStringLiteral("/opt/visual"));
    environment.set("VISUAL", nullptr);
    EXPECT_EQ(defaultEditorPath(), QStringLiteral("/opt/ed"));
    // A bare name is resolved through the executable search path, giving the same result as
    // QStandardPaths::findExecutable.
    environment.set("EDITOR", "sh"); // a bare name is looked up so the launcher gets a folder
    EXPECT_EQ(defaultEditorPath(), QStandardPaths::findExecutable(QStringLiteral("sh")));
    environment.set("EDITOR", nullptr);
    // With neither variable set, the editor falls back to xdg-open.
    EXPECT_TRUE(defaultEditorPath().endsWith(QLatin1StringView("xdg-open")));
}

TEST_F(OptionsTest, FolderSettingsCarryATrailingSeparator)
{
    InMemoryRegistryStore store;
    RegistrySettings registry(store, kProgram);
    // With an empty store, both folders are defaults that end in a separator.
    EXPECT_TRUE(loadCommonDefFilesPath(registry).endsWith(QLatin1StringView("/Orvane/Common Files/")));
    EXPECT_TRUE(loadDefFilesPath(registry).endsWith(QLatin1StringView("/Orvane/Tessaly/")));
    registry.setValue(QStringLiteral("CommonDefFilesPath"), QStringLiteral("/srv/defs"));
    // A stored folder without a trailing separator comes back with one added.
    EXPECT_EQ(loadCommonDefFilesPath(registry), QStringLiteral("/srv/defs/"));
}

TEST(CliDefaultAuthor, ComesFromTheEditorsSettingsFile)
{
    TestFolder folder;
    const QString config = folder.path(QStringLiteral("config"));
    // The settings file is placed under the folder that XDG_CONFIG_HOME points to in the child
    // process below.
    FileRegistryStore store(config + QStringLiteral("/Orvane/Tessaly/registry.conf"));
    ASSERT_TRUE(store.setValue(kProgram + QStringLiteral("\\Options"), QStringLiteral("DefaultAuthorEmailAddress"),
                               QStringLiteral("ana@example.org")));
    const QString input = folder.write(QStringLiteral("in.xml"),
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<DHCP created=\"2020-01-01\" last_updated=\"2020-01-01\" author=\"x\" "
                                       "last_edited_by=\"x\" last_edited_with=\"x\">\n    <fingerprints/>\n</DHCP>\n");
    const QString output = folder.path(QStringLiteral("out.xml"));

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // EMAIL names another address, so the result shows that the stored setting wins over the
    // environment.
    environment.insert(QStringLiteral("EMAIL"), QStringLiteral("not-this@example.org"));
    cli.setProcessEnvironment(environment);
    // TESSALY_CLI is the tool's path, given at compile time; "resave" reads the input and writes
    // it to the output.
    cli.start(QStringLiteral(TESSALY_CLI), {QStringLiteral("resave"), input, output});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // The stored address must appear as last_edited_by in the resaved file.
    EXPECT_TRUE(TestFolder::read(output).contains("last_edited_by=\"ana@example.org\""));
}

} // namespace

// The String List Editor: each non-empty line an entry as typed, checked, sorted ignoring
// case; only empty lines go.
TEST(CheckListOfLines, KeepsEveryNonEmptyLineAsTyped)
{
    // Mixes CR LF and LF line ends, a line with blanks around it, and entries that differ only in
    // case or are repeated.
    const QList<CheckListEntry> entries =
        checkListOfLines(QStringLiteral("linux\r\nAIX\n\n aix \naix\r\n\r\nLinux\nlinux\n"));
    QStringList texts;
    for (const CheckListEntry &entry : entries) {
        EXPECT_TRUE(entry.checked);
        texts.append(entry.text);
    }
    // Every non-empty line is kept as typed, duplicates included, and sorted ignoring case with
    // equal lines in input order; " aix " sorts first because of its leading blank.
    EXPECT_EQ(texts, (QStringList{QStringLiteral(" aix "), QStringLiteral("AIX"), QStringLiteral("aix"),
                                  QStringLiteral("linux"), QStringLiteral("Linux"), QStringLiteral("linux")}));
    // Input holding only line ends gives no entries.
    EXPECT_TRUE(checkListOfLines(QStringLiteral("\n\r\n")).isEmpty());
}

TEST(DownloadProxyOfOptions, NoneUnlessCheckedWithAnAddressAndANumericPort)
{
    struct Case {
        bool use;
        const char *address;
        const char *port;
        DownloadProxy proxy;
    };
    // Unchecked or blank-address cases give no proxy, while an empty port or one above 65535 gives
    // port 80.
    for (const Case &c : {Case{false, "proxy.lan", "3128", DownloadProxy()},
                          Case{true, "proxy.lan", "3128", DownloadProxy(QStringLiteral("proxy.lan"), 3128)},
                          Case{true, " ", "3128", DownloadProxy()},
                          Case{true, "proxy.lan", "", DownloadProxy(QStringLiteral("proxy.lan"), 80)},
                          Case{true, "proxy.lan", "99999", DownloadProxy(QStringLiteral("proxy.lan"), 80)}}) {
        Options options;
        options.useProxyServer = c.use;
        options.proxyAddress = QString::fromLatin1(c.address);
        options.proxyPort = QString::fromLatin1(c.port);
        EXPECT_EQ(downloadProxy(options), c.proxy) << c.address << ':' << c.port;
    }
    EXPECT_TRUE(DownloadProxy().isNone());
    // A default-constructed DownloadProxy means no proxy, and its port is 0.
    EXPECT_EQ(DownloadProxy().port(), 0);
}
