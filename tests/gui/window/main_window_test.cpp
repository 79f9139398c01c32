/*
 * Exercises the main window end to end: its state on start, opening from the command line, the
 * Open dialog and drops, merging fragments, and the save question and its outcomes. It also covers
 * Save and Save As, recent files, export, restored placement, launching an external editor,
 * release notes, and the New and Properties dialogs. Each test starts a window through the
 * fixture, whose dialogs, prompts and shell objects take queued answers before the action that
 * uses them and record requests and texts for the checks. kFile is a DNS document with two
 * fingerprints, and kFragment is a bare fingerprints block that shares the name a with it, so
 * merging reports one duplicate.
 */
#include "editor_fixture.h"
#include "gui/widgets/list_view.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Uses CRLF line ends and an XML declaration. Fingerprint b has one DNS test and a has none, so
// with no fingerprint shown the status bar reads 2 fingerprints and 0 tests.
const QByteArray kFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<DNS created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\">\r\n"
    "<fingerprints>\r\n"
    "<fingerprint name=\"b\"><dns_tests><test weight=\"1\" dns=\"x\"/></dns_tests></fingerprint>\r\n"
    "<fingerprint name=\"a\"/>\r\n"
    "</fingerprints></DNS>\r\n";
// Has no root element. Opened onto a loaded document it merges: c is added and the second a is
// rejected as a duplicate, taking the count from 2 to 3.
const QByteArray kFragment =
    "<fingerprints>\r\n<fingerprint name=\"c\"/>\r\n<fingerprint name=\"a\"/>\r\n</fingerprints>\r\n";
const QString kSaveQuestion = QStringLiteral("Do you want to save the current file?");

} // namespace

TEST_F(EditorTest, StartsWithTheEmptyDhcpDocument)
{
    MainWindow &editor = startWindow();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Tessaly"));
    EXPECT_EQ(editor.document().category(), Category::DHCP);
    // The created field is filled with the date the editor takes as today.
    EXPECT_EQ(editor.document().header().created, QStringLiteral("2026-12-12"));
    EXPECT_EQ(statusText(), QStringLiteral("0 fingerprint(s) - 0 test(s)"));
    // On start, Save, Export, Find and Edit are all off.
    for (const char *action : {"SaveAction", "ExportAction", "FindAction", "EditAction"})
        EXPECT_FALSE(enabled(action)) << action;
    // The Open tool button carries the recent-files menu that later tests trigger.
    EXPECT_TRUE(find<QToolButton>("OpenToolButton")->menu() != nullptr);
    EXPECT_TRUE(editor.close());
}

// Save As and Options once had smaller icons than the rest, their captions standing higher.
TEST_F(EditorTest, ToolbarIconsShareOneSize)
{
    startWindow();
    const auto *toolBar = find<QToolBar>("ToolBar1");
    const QList<QToolButton *> buttons = toolBar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    // Requiring at least twelve buttons stops an empty toolbar from passing the loop below.
    ASSERT_GE(buttons.size(), 12);
    for (const QToolButton *button : buttons) {
        if (button->objectName().startsWith(QLatin1StringView("qt_")))
            continue; // the toolbar's own extension button
        // actualSize returns the largest size the icon offers within the bound, so an icon with
        // only a smaller image fails the comparison.
        EXPECT_EQ(button->icon().actualSize(toolBar->iconSize()), toolBar->iconSize())
            << button->objectName().toStdString();
    }
}

TEST_F(EditorTest, OpenFromTheCommandLineThenMergeAFragment)
{
    const QString file = folder.write(QStringLiteral("my file.xml"), kFile);
    // An unquoted path with a blank arrives as two arguments.
    MainWindow &editor = startWindow(file.split(u' '));
    // Both fingerprints load, so the two arguments were taken as one path.
    EXPECT_EQ(editor.document().count(), 2);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("my file.xml - Tessaly"));
    EXPECT_EQ(statusText(), file + QStringLiteral(" - 2 fingerprint(s) - 0 test(s)"));
    // A freshly opened file is unmodified, so Save is off while Find, Export and Edit are on.
    EXPECT_FALSE(enabled("SaveAction"));
    EXPECT_TRUE(enabled("FindAction"));
    EXPECT_TRUE(enabled("ExportAction"));
    EXPECT_TRUE(enabled("EditAction"));
    EXPECT_EQ(editor.recentFiles(), QStringList{file});

    const QString fragment = folder.write(QStringLiteral("single.xml"), kFragment);
    // dialogs.answers is used in order, one entry per file dialog; here the Open dialog returns
    // the fragment.
    dialogs.answers = {fragment};
    trigger("OpenAction");
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Open"));
    // The merge reports the duplicate a once, and c is added, giving three fingerprints.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Duplicate fingerprint OS (\"a\").")});
    EXPECT_EQ(editor.document().count(), 3);
    EXPECT_TRUE(enabled("SaveAction"));
    // The title takes the merged file's name, while the recent list keeps only the original file.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("single.xml - Tessaly"));
    EXPECT_EQ(editor.recentFiles(), QStringList{file}); // a merge is no recent file

    // Closing asks about the merged changes; No keeps the files as they are.
    prompts.queueAnswer(UserPrompts::Answer::No);
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")), QStringList{kSaveQuestion});
    // The fragment on disk is unchanged because No declined the save.
    EXPECT_EQ(TestFolder::read(fragment), kFragment);
}

TEST_F(EditorTest, OpenDialogTakesOnlyExactXmlNames)
{
    MainWindow &editor = startWindow();
    const QString upper = folder.write(QStringLiteral("UPPER.XML"), kFile);
    // The first Open returns an upper-case .XML name, which the dialog path refuses; the empty
    // string is read as a cancelled dialog.
    dialogs.answers = {upper, QString()};
    trigger("OpenAction");
    EXPECT_EQ(editor.document().count(), 0);
    trigger("OpenAction"); // cancelled
    EXPECT_EQ(editor.document().count(), 0);

    // The same file dropped or named on the command line is opened.
    startWindow({upper});
    // Checked through window, the fixture's current window after the second start.
    EXPECT_EQ(window->document().count(), 2);
}

TEST_F(EditorTest, SaveQuestionPaths)
{
    const QString file = folder.write(QStringLiteral("fp.xml"), kFile);
    MainWindow &editor = startWindow({file});
    editor.document().setModified(true);

    // Yes saves before the new file is opened; the old content becomes the backup.
    const QString other = folder.write(QStringLiteral("other.xml"), kFile);
    // Yes to the save question writes fp.xml before other.xml is opened.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    dialogs.answers = {other};
    trigger("OpenAction");
    // Saving over an existing file first keeps its previous content as fp.~xml. Here that content
    // equals kFile, since the only edit was the modified flag.
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("fp.~xml"))), kFile);
    EXPECT_EQ(editor.document().fileName(), other);

    // No, then cancelling the dialog: the changes stay in memory, Save is disabled and
    // closing asks nothing more.
    editor.document().setModified(true);
    prompts.queueAnswer(UserPrompts::Answer::No);
    dialogs.answers = {QString()};
    trigger("OpenAction");
    EXPECT_FALSE(enabled("SaveAction"));
    EXPECT_TRUE(editor.close());
    // Two confirm texts in all, one for each Open, so close raised no third question.
    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")).size(), 2);
}

TEST_F(EditorTest, SaveAsWritesOnlyXmlAndSaveFollows)
{
    MainWindow &editor = startWindow();
    const QString target = folder.path(QStringLiteral("new.xml"));
    // The first Save As answer names a .txt file, which is refused without writing; the second is
    // the .xml target.
    dialogs.answers = {folder.path(QStringLiteral("new.txt")), target};
    trigger("SaveAsAction");
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("new.txt"))));
    trigger("SaveAsAction");
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Save As"));
    EXPECT_TRUE(dialogs.requests.last().confirmOverwrite);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(editor.document().fileName(), target);
    // Save As adds the target to the recent files, and Edit comes on once the document has a file
    // name.
    EXPECT_EQ(editor.recentFiles(), QStringList{target});
    EXPECT_TRUE(enabled("EditAction"));

    // Save on an existing file writes without a dialog.
    editor.document().setModified(true);
    trigger("SaveAction");
    EXPECT_FALSE(enabled("SaveAction"));
    // Still two dialog requests, so Save on a named file opened none.
    EXPECT_EQ(dialogs.requests.size(), 2);
}

TEST_F(EditorTest, RecentFilesSurviveARestartAndMissingOnesAreRemoved)
{
    const QString first = folder.write(QStringLiteral("first.xml"), kFile);
    const QString second = folder.write(QStringLiteral("second.xml"), kFile);
    startWindow({first});
    window->close(); // closing stores the list
    startWindow({second});
    // The newest file comes first in the list.
    EXPECT_EQ(window->recentFiles(), (QStringList{second, first}));
    window->close();
    // restartWindow starts again and reads the stored list back.
    restartWindow();
    EXPECT_EQ(window->recentFiles(), (QStringList{second, first}));

    QFile::remove(first);
    QMenu *menu = find<QToolButton>("OpenToolButton")->menu();
    // There are two entries; index 1 is first.xml, which was removed from disk above.
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions().at(1)->trigger();
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Cannot open \"%1\".\rThe file has been deleted or moved.").arg(first)});
    // After the error, the missing file is dropped from the list.
    EXPECT_EQ(window->recentFiles(), QStringList{second});
}

TEST_F(EditorTest, ExportProposesTheDocumentNameAndReportsTheCount)
{
    const QString file = folder.write(QStringLiteral("data.xml"), kFile);
    startWindow({file});
    const QString csv = folder.path(QStringLiteral("data.csv"));
    dialogs.answers = {csv};
    trigger("ExportAction");
    const FileDialogRequest &request = dialogs.requests.last();
    EXPECT_EQ(request.title, QStringLiteral("Export"));
    // The proposed name is the document's base name with a .csv ending, in the document's own
    // folder.
    EXPECT_EQ(request.proposedName, QStringLiteral("data.csv"));
    EXPECT_EQ(request.folder, QFileInfo(file).absolutePath());
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("2 fingerprints have been exported.")});
    // The CSV begins with the quoted header of its first column.
    EXPECT_TRUE(TestFolder::read(csv).startsWith("\"Fingerprint Name\""));
}

TEST_F(EditorTest, PlacementAndSplitterComeBackAfterARestart)
{
    MainWindow &editor = startWindow();
    editor.move(40, 50);
    editor.resize(700, 600);
    find<QSplitter>("Splitter1")->setSizes({250, 300});
    editor.close();
    window.reset(); // destruction stores the placement
    restartWindow();
    EXPECT_EQ(window->size(), QSize(700, 600));
    EXPECT_EQ(find<QSplitter>("Splitter1")->sizes().value(0), 250);
}

TEST_F(EditorTest, EditStartsTheEditorWithTheFileAsOneArgument)
{
    const QString file = folder.write(QStringLiteral("edit me.xml"), kFile);
    // A minimal shell script serves as the configured editor; its path is what the launch request
    // must name.
    const QString editor = folder.write(QStringLiteral("my-editor"), "#!/bin/sh\n");
    RegistrySettings(registry, programRegistryKey()).setValue(QStringLiteral("Options\\EditorPath"), editor);
    startWindow({file});
    ASSERT_TRUE(enabled("EditAction"));
    trigger("EditAction");
    // Exactly one launch is recorded, with the configured path as its program.
    ASSERT_EQ(shell.launches.size(), 1);
    // No quotes and no splitting at the blank: the program gets the path as one argument.
    EXPECT_EQ(shell.launches[0].arguments, QStringList{file});
    EXPECT_EQ(shell.launches[0].program, editor);

    shell.accept = false; // a launcher failure shows nothing
    trigger("EditAction");
    EXPECT_TRUE(prompts.messages().isEmpty());
}

namespace {

void chooseDataset(QDialog &dialog, const char *key)
{
    // Checks the radio button named DatasetRadioButton followed by key, for example
    // DatasetRadioButtonSSH, so key must match an existing button.
    dialog.findChild<QRadioButton *>(QStringLiteral("DatasetRadioButton") + QLatin1StringView(key))->setChecked(true);
}

} // namespace

TEST_F(EditorTest, NewAsksForTheHeaderAndPropertiesChangeTheCategory)
{
    const QString file = folder.write(QStringLiteral("dns.xml"), kFile);
    MainWindow &editor = startWindow({file});

    // New: today, the default author and DHCP are proposed; Cancel changes nothing.
    answerNextDialog(
        [](QDialog &dialog) {
            EXPECT_EQ(dialog.findChild<QDateEdit *>(QStringLiteral("CreatedDateTimePicker"))->date(),
                      QDate(2026, 12, 12));
            EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("DatasetRadioButtonDHCP"))->isChecked());
        },
        false);
    trigger("NewAction");
    EXPECT_EQ(editor.document().count(), 2);

    // Properties: another category for a document with fingerprints asks first.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    answerNextDialog([](QDialog &dialog) { chooseDataset(dialog, "REPOSITORY"); }, true);
    trigger("PropertiesAction");
    EXPECT_EQ(editor.document().category(), Category::REPOSITORY);
    EXPECT_TRUE(enabled("SaveAction"));
    // The REPOSITORY category counts references rather than tests, and the pane's first column
    // becomes Dataset.
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 2 fingerprint(s) - 0 reference(s)")));
    EXPECT_EQ(find<ListView>("ZulListView2")->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Dataset"));

    // New with OK: an empty document of the chosen category, no file name, Save enabled.
    prompts.queueAnswer(UserPrompts::Answer::No); // the save question
    answerNextDialog([](QDialog &dialog) { chooseDataset(dialog, "SSH"); }, true);
    trigger("NewAction");
    // OK after declining the save replaces the document. With no fingerprints and no file name,
    // the title is the program name alone and Edit is off.
    EXPECT_EQ(editor.document().count(), 0);
    EXPECT_EQ(editor.document().category(), Category::SSH);
    EXPECT_TRUE(editor.document().fileName().isEmpty());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Tessaly"));
    EXPECT_TRUE(enabled("SaveAction"));
    EXPECT_FALSE(enabled("EditAction"));
    // The cleared progress bar is empty and still, not Qt's busy indicator.
    const auto *bar = find<QProgressBar>("ProgressBar1");
    // A minimum below the maximum with the value at the minimum gives an empty determinate bar; in
    // Qt, equal minimum and maximum would draw the busy indicator.
    EXPECT_LT(bar->minimum(), bar->maximum());
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(EditorTest, DroppedFilesOpenOneAfterTheOther)
{
    MainWindow &editor = startWindow();
    const QString first = folder.write(QStringLiteral("first.xml"), kFile);
    const QString fragment = folder.write(QStringLiteral("fragment.XML"), kFragment);
    const QString link = folder.path(QStringLiteral("link-to-fragment"));
    // The link's name has no .xml ending, yet the drop still opens the fragment it points to, as
    // the count below shows.
    ASSERT_TRUE(QFile::link(fragment, link));
    // notes.txt is dropped between the two files, yet the only error recorded is the duplicate
    // message.
    folder.write(QStringLiteral("notes.txt"), "not a fingerprint file");

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(folder.path(QStringLiteral("notes.txt"))),
                  QUrl::fromLocalFile(link)});
    const QPoint overTheList =
        editor.findChild<QWidget *>(QStringLiteral("ZulListView1"))->mapTo(&editor, QPoint(20, 40));
    QDragEnterEvent enter(overTheList, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes first, in the same order as a real drag.
    QApplication::sendEvent(&editor, &enter);
    QDropEvent drop(QPointF(overTheList), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &drop);

    EXPECT_EQ(editor.document().count(), 3); // the fragment merged into the first file
    // The document takes the file name of the last file dropped, the fragment.
    EXPECT_EQ(editor.document().fileName(), fragment);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")), QStringList{QStringLiteral("Duplicate fingerprint OS (\"a\").")});
}

TEST_F(EditorTest, ReleaseNotesOpenWhenThereAreAny)
{
    startWindow();
    trigger("ReleaseNotesAction");
    // Without the notes file, nothing is opened.
    EXPECT_TRUE(shell.opened.isEmpty());
    const QString notes = folder.write(QStringLiteral("tessaly.txt"), "notes");
    trigger("ReleaseNotesAction");
    // Once the notes file exists, exactly one open request is recorded, ending in its name, and no
    // message is shown.
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened.value(0).endsWith(QStringLiteral("tessaly.txt")));
    EXPECT_TRUE(prompts.messages().isEmpty());

    shell.accept = false; // no program for the file: said, not swallowed
    trigger("ReleaseNotesAction");
    // The error names the path from the last open request.
    EXPECT_EQ(
        prompts.texts(QStringLiteral("error")),
        QStringList{
            QStringLiteral("Cannot open \"%1\".\rNo program is set up to open this file.").arg(shell.opened.last())});
}

namespace {

// The two ways a Yes to the save question can end without a written file.
enum class SaveOutcome { Fails, Cancelled };

} // namespace

// Yes to the save question that does not end in a written file stops the command: the
// window stays open and the document keeps its edits and its modified mark.
TEST_F(EditorTest, AFailedOrCancelledSaveKeepsTheEdits)
{
    // Sends a drag-enter then a drop of one file at a fixed window point, the same sequence as the
    // drop test.
    const auto drop = [](MainWindow &editor, const QString &file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint point(10, 10);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&editor, &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&editor, &drop);
    };
    using Command = std::function<void(MainWindow &, const QString &other)>;
    // Each command would close or replace the document after the save question, and close must
    // return false here. "recent" triggers menu entry 1, which is other.xml, because opening
    // fp.xml put that file first.
    const QList<std::pair<const char *, Command>> commands = {
        {"close", [](MainWindow &editor, const QString &) { EXPECT_FALSE(editor.close()); }},
        {"new", [this](MainWindow &, const QString &) { trigger("NewAction"); }},
        {"open",
         [this](MainWindow &, const QString &other) {
             dialogs.answers.append(other);
             trigger("OpenAction");
         }},
        {"recent",
         [this](MainWindow &, const QString &) {
             find<QToolButton>("OpenToolButton")->menu()->actions().at(1)->trigger();
         }},
        {"drop", drop},
    };
    for (const auto &[name, command] : commands) {
        for (const SaveOutcome outcome : {SaveOutcome::Fails, SaveOutcome::Cancelled}) {
            SCOPED_TRACE(std::string(name) + (outcome == SaveOutcome::Fails ? " fails" : " cancelled"));
            // Both files are rewritten each round, so every case starts from kFile.
            const QString other = folder.write(QStringLiteral("other.xml"), kFile);
            const QString file = folder.write(QStringLiteral("fp.xml"), kFile);
            // The window starts on other.xml and then opens fp.xml, so fp.xml is the current file.
            MainWindow &editor = startWindow({other});
            dialogs.answers = {file};
            trigger("OpenAction");
            // Removing one of the two fingerprints makes the unsaved edit that the count of 1
            // checks later.
            editor.document().removeFingerprints({0});
            editor.document().setModified(true);
            if (outcome == SaveOutcome::Fails) {
                // Owner read-only, so the write on Save fails and reports one error.
                QFile(file).setPermissions(QFile::ReadOwner);
            } else {
                QFile::remove(file); // Save goes through Save As
                // With the file gone, Save goes through Save As, and the empty answer cancels that
                // dialog.
                dialogs.answers = {QString()};
            }
            // The error count is taken before the command, so only the errors it adds are
            // compared.
            const qsizetype errors = prompts.texts(QStringLiteral("error")).size();
            prompts.queueAnswer(UserPrompts::Answer::Yes);
            // New would show File Properties; OK there would replace the document.
            bool dialogShown = false;
            // Fires inside any modal loop the command opens. Accepting File Properties there would
            // let New replace the document, so dialogShown records whether it appeared at all.
            QTimer::singleShot(0, [&dialogShown] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    dialogShown = true;
                    dialog->accept();
                }
            });
            command(editor, other);
            // Lets the timer fire when the command ran no modal loop.
            QApplication::processEvents();

            EXPECT_FALSE(dialogShown);
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.document().count(), 1);
            EXPECT_EQ(editor.document().fileName(), file);
            EXPECT_TRUE(editor.document().isModified());
            EXPECT_TRUE(enabled("SaveAction"));
            // A failed write adds exactly one error; a cancelled Save As adds none.
            EXPECT_EQ(prompts.texts(QStringLiteral("error")).size() - errors, outcome == SaveOutcome::Fails ? 1 : 0);
            if (outcome == SaveOutcome::Cancelled) {
                EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Save As"));
            }

            // No declines the save so the window can close, and answers is cleared so no leftover
            // path feeds a dialog.
            dialogs.answers.clear();
            prompts.queueAnswer(UserPrompts::Answer::No);
            EXPECT_TRUE(editor.close());
            // Write permission is restored so the next round can rewrite fp.xml.
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}
