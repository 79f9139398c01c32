/*
 * Runs FileCommands over a plain document with scripted prompts and dialogs, recording progress
 * and a RecordingWindow. The window logs each callback as a short word, so a test can compare the
 * exact order of updates a command asks for. Further tests cover editFile handing a file to an
 * external editor, the notice for a file that is not all UTF-8, and the single error for settings
 * that cannot be written.
 */
#include "gui/window/file_commands.h"

#include "core/model/fingerprint_document.h"
#include "core/platform/services.h"
#include "core/settings/options.h"
#include "core/settings/registry_store.h"
#include "support/recording_progress.h"
#include "support/recording_shell.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A DNS file with a full header and one fingerprint, every line ending in CRLF.
const QByteArray kFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<DNS created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\">\r\n"
                         "<fingerprints>\r\n"
                         "<fingerprint name=\"a\"/>\r\n"
                         "</fingerprints></DNS>\r\n";

// Records what a command asked of the window, in order.
class RecordingWindow final : public WindowCallbacks {
public:
    void updateStatusBar() override { calls.append(QStringLiteral("status")); }
    void updateFindEnabled() override { calls.append(QStringLiteral("find")); }
    void rebuildTestPane() override { calls.append(QStringLiteral("tests")); }
    void showOpenedDocument() override { calls.append(QStringLiteral("show")); }
    // Recent-list entries carry the file name, so a test can tell which file was added or removed.
    void addRecentFile(const QString &fileName) override { calls.append(QStringLiteral("recent+ ") + fileName); }
    void removeRecentFile(const QString &fileName) override { calls.append(QStringLiteral("recent- ") + fileName); }
    void beginLongOperation(bool disableToolbar) override
    {
        calls.append(disableToolbar ? QStringLiteral("busy toolbar") : QStringLiteral("busy"));
    }
    void endLongOperation() override { calls.append(QStringLiteral("idle")); }

    // One entry per callback, in call order. Tests clear it between steps.
    QStringList calls;
};

// The file commands over a document and fakes, with no window.
class FileCommandsTest : public ::testing::Test {
protected:
    // Set before any command runs, so the start document's header can be compared with this
    // author.
    FileCommandsTest() { options.defaultAuthorEmailAddress = QStringLiteral("me@x"); }

    FingerprintDocument document;
    ScriptedPrompts prompts;
    FixedClock clock;
    RecordingProgress progress;
    ScriptedFileDialogs dialogs;
    // Only these four services are given. The last test copies this set and adds a registry.
    Services services{.prompts = &prompts, .clock = &clock, .progress = &progress, .fileDialogs = &dialogs};
    Options options;
    RecordingWindow window;
    // The Open dialog's start folder while the document has no file; it is compared exactly as
    // written.
    QString commonFolder = QStringLiteral("/common/");
    // Declared after everything it refers to, so the document, services, options, window and
    // folder are all constructed before it.
    FileCommands commands{CommandContext{document, services, options, window, commonFolder}, nullptr};
    TestFolder folder;
};

} // namespace

// With no arguments, a start document is built from the clock's day and the default author, and
// the window hears only "tests" then "status".
TEST_F(FileCommandsTest, StartupOpensTheNamedFileElseMakesTheStartDocument)
{
    commands.openAtStartup({}, {});
    EXPECT_EQ(document.header(), startDocumentHeader(clock.today(), QStringLiteral("me@x")));
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("tests"), QStringLiteral("status")}));
    EXPECT_TRUE(progress.finished);

    const QString file = folder.write(QStringLiteral("fp.xml"), kFile);
    window.calls.clear();
    commands.openAtStartup({file}, {});
    EXPECT_EQ(document.category(), Category::DNS);
    EXPECT_EQ(document.count(), 1);
    // A file opens inside busy/idle with the toolbar disabled. It enters the recent list before
    // the panes, find state, document view and status bar are refreshed.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("busy toolbar"), QStringLiteral("recent+ ") + file,
                                         QStringLiteral("tests"), QStringLiteral("find"), QStringLiteral("show"),
                                         QStringLiteral("status"), QStringLiteral("idle")}));
    // A well-formed UTF-8 file gives no message.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Open with no file starts in the common folder. Save As proposes the current file name, writes
// the copy, makes it the document's file and adds it to the recent list.
TEST_F(FileCommandsTest, OpenAndSaveAsGoThroughTheDialogs)
{
    // No file yet: the Open dialog starts in the common folder; a cancel opens nothing.
    dialogs.answers = {QString()};
    commands.open();
    EXPECT_EQ(dialogs.requests.last().folder, commonFolder);
    EXPECT_EQ(document.fileName(), QString());

    const QString file = folder.write(QStringLiteral("fp.xml"), kFile);
    // Opens directly, with no dialog.
    commands.openFile(file);
    // With the prompt off, the Save As request asks for no overwrite confirmation.
    options.promptBeforeOverwritingFiles = false;
    const QString copy = folder.path(QStringLiteral("copy.xml"));
    dialogs.answers = {copy};
    commands.saveAs();
    EXPECT_EQ(dialogs.requests.last().proposedName, QStringLiteral("fp.xml"));
    EXPECT_FALSE(dialogs.requests.last().confirmOverwrite);
    EXPECT_EQ(document.fileName(), copy);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("recent+ ") + copy));
    EXPECT_TRUE(TestFolder::read(copy).contains("<fingerprint name=\"a\""));
}

// editFile hands the name to the shell as a single argument, with quotes, spaces and a very long
// name left untouched. It returns false when the shell refuses the launch.
TEST(EditFile, PassesTheFileNameAsOneArgumentUnchanged)
{
    const QString names[] = {
        QStringLiteral("/data/my \"quoted\" file.xml"),
        QStringLiteral("\"/data/in quotes.xml\""),
        QStringLiteral("/data/") + QString(9000, u'x') + QStringLiteral(".xml"),
    };
    for (const QString &name : names) {
        // A new shell per name keeps exactly one launch to check.
        RecordingShell shell;
        EXPECT_TRUE(editFile(shell, QStringLiteral("editor"), name));
        ASSERT_EQ(shell.launches.size(), 1);
        EXPECT_EQ(shell.launches[0].arguments, QStringList{name});
    }
    // This shell declines every launch.
    RecordingShell refusing;
    refusing.accept = false;
    EXPECT_FALSE(editFile(refusing, QStringLiteral("editor"), names[0]));
}

// What changes behind the user's back is named to them once: a file that is not all UTF-8
// when it is opened, and settings that cannot be saved.
TEST_F(FileCommandsTest, AMixedFileAndSettingsThatCannotBeSavedAreNamedOnce)
{
    // The fixture is copied into the test folder, so the message quotes a path the test knows.
    const QString mixed = folder.write(QStringLiteral("mixed.xml"),
                                       TestFolder::read(fixturePath(QStringLiteral("integrity/stray-utf8-byte.xml"))));
    commands.openFile(mixed);
    // The notice names the file, the count of bytes that were not UTF-8, and the line of the first
    // one.
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("\"%1\" is not all UTF-8: bytes that are not were read as Windows-1252 "
                                         "characters (1 of them, the first on line 2).")
                              .arg(mixed)});
    // Despite the notice, both fingerprints load.
    EXPECT_EQ(document.count(), 2);

    FileRegistryStore registry(folder.path(QStringLiteral("registry.conf")));
    // A directory at the lock path makes every write fail, as the two false returns below show.
    ASSERT_TRUE(QDir().mkpath(registry.fileName() + QStringLiteral(".lock")));
    ScriptedPrompts settingsPrompts;
    Services withRegistry = services;
    withRegistry.prompts = &settingsPrompts;
    withRegistry.registry = &registry;
    // Creating commands over this registry is all that happens before the writes. Two failures
    // then give one error in settingsPrompts, not two.
    FileCommands withSettings{CommandContext{document, withRegistry, options, window, commonFolder}, nullptr};
    EXPECT_FALSE(registry.setValue(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_FALSE(registry.setValue(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("2")));
    ASSERT_EQ(settingsPrompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(settingsPrompts.texts().first().startsWith(QStringLiteral("The settings could not be saved")));
}
