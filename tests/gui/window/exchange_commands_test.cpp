/*
 * Drives the fingerprint list's popup menu on a running main window (copy, paste, export, mail and
 * paste from the repository) and checks what reaches the clipboard, the scripted dialogs and
 * prompts, the recording shell and the files on disk. ExchangeTest opens a two-fingerprint TCP
 * file, selects rows through the list's selection model, then fires the menu's aboutToShow so item
 * states are worked out again before an item is triggered. Tests that need an option write it to
 * the in-memory registry before the window starts.
 */
#include "core/model/fingerprint_text.h"
#include "core/platform/mail.h"
#include "core/settings/options.h"
#include "core/settings/registry_settings.h"
#include "editor_fixture.h"
#include "gui/widgets/list_view.h"

#include <QFileInfo>
#include <QMenu>

#include <vector>

namespace {

// The tests below treat row 0 as "alpha/1" and row 1 as "beta", although the file lists beta
// first. The escaped comments attribute and the slash in "alpha/1" are each checked later.
const QByteArray kFile = "<TCP created=\"2020-01-01\"><fingerprints>\n"
                         "<fingerprint name=\"beta\" comments=\"R&amp;D &lt;lab&gt;\"><tcp_tests>"
                         "<test weight=\"1\" tcpsig=\"s1\"/></tcp_tests></fingerprint>\n"
                         "<fingerprint name=\"alpha/1\"/>\n"
                         "</fingerprints></TCP>\n";

class ExchangeTest : public EditorTest {
protected:
    // Must run before selectRows or lines, because fingerprints stays null until the list view is
    // found here.
    void openFile()
    {
        startWindow({folder.write(QStringLiteral("tcp.xml"), kFile)});
        fingerprints = find<ListView>("ZulListView1");
    }
    // An empty vector leaves nothing selected. Each call ends by showing the menu, so item states
    // match the new selection.
    void selectRows(const std::vector<int> &rows)
    {
        fingerprints->clearSelection();
        for (int row : rows)
            fingerprints->selectionModel()->select(fingerprints->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        showMenu();
    }
    // The items' states are decided as the menu opens; a disabled item does not run.
    void showMenu() { QMetaObject::invokeMethod(find<QMenu>("PopupMenu1"), "aboutToShow"); }
    // Shows the menu again even with the selection unchanged, because Paste's state also depends
    // on the clipboard, which may have changed since the last showing.
    void choose(const char *item)
    {
        showMenu();
        trigger(item);
    }
    // The fingerprint's text lines joined with CRLF and no trailing break. Copy, the export body
    // and the mail body are all compared with this.
    QString lines(int row) const
    {
        return fingerprintAsLines(window->document().at(row), window->document().categoryInfo())
            .join(QStringLiteral("\r\n"));
    }

    ListView *fingerprints = nullptr;
};

} // namespace

// Copy, Export and Mail need exactly one selected row: none and two both disable them. Paste
// ignores the selection and waits for usable clipboard text. Hand-written text that merely starts
// like a fingerprint is not enough, while Copy's own output is.
TEST_F(ExchangeTest, ItemsFollowTheSelectionAndTheClipboard)
{
    openFile();
    const char *const single[] = {"CopyFingerprintItem", "ExportFingerprintItem", "MailFingerprintItem"};
    // Each case pairs the selected rows with the expected state: none, one, and two rows.
    const std::pair<std::vector<int>, bool> cases[] = {{{}, false}, {{1}, true}, {{0, 1}, false}};
    for (const auto &[rows, expected] : cases) {
        selectRows(rows);
        for (const char *item : single)
            EXPECT_EQ(enabled(item), expected) << item << " with " << rows.size() << " selected";
    }
    EXPECT_FALSE(enabled("PasteFingerprintItem"));
    clipboard.content = QStringLiteral("<fingerprint name os_name");
    selectRows({});
    EXPECT_FALSE(enabled("PasteFingerprintItem"));
    selectRows({1});
    // Copy fills the clipboard. Selecting nothing afterwards shows that Paste follows the
    // clipboard, not the selection.
    trigger("CopyFingerprintItem");
    selectRows({});
    EXPECT_TRUE(enabled("PasteFingerprintItem"));
}

// Pasting a name the document already has gives one error and adds nothing, yet it still enables
// Save.
TEST_F(ExchangeTest, CopyAndPasteIntoTheSameDocumentRefusesTheDuplicateButCountsAsAChange)
{
    openFile();
    selectRows({1});
    trigger("CopyFingerprintItem");
    EXPECT_EQ(clipboard.content, lines(1));
    EXPECT_FALSE(clipboard.content.endsWith(u'\n'));
    EXPECT_TRUE(clipboard.content.contains(QStringLiteral("comments=\"R&amp;D &lt;lab&gt;\"")));

    EXPECT_FALSE(enabled("SaveAction"));
    choose("PasteFingerprintItem");
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Duplicate fingerprint OS (\"beta\").")});
    EXPECT_EQ(window->document().count(), 2);
    EXPECT_TRUE(enabled("SaveAction"));

    // Another name merges, sorted in; text that is not ASCII and a mail link survive.
    clipboard.content.replace(QStringLiteral("\"beta\""), QStringLiteral("\"Caf\u00e9 <mailto:a@b.org>\""));
    // choose re-shows the menu so Paste sees the edited clipboard text.
    choose("PasteFingerprintItem");
    ASSERT_EQ(window->document().count(), 3);
    // The new row's name keeps the text before the angle-bracketed part, trailing space included,
    // and its one test comes along.
    EXPECT_EQ(window->document().at(2).name(), QStringLiteral("Caf\u00e9 "));
    EXPECT_EQ(window->document().at(2).tests().size(), 1U);
    // The status bar recounts after the paste.
    EXPECT_TRUE(statusText().contains(QStringLiteral("3 fingerprint(s)")));
}

TEST_F(ExchangeTest, ExportWritesAFragmentOnlyUnderAnXmlName)
{
    // Written before the window starts, so the Save As request below carries confirmOverwrite
    // false.
    RegistrySettings(registry, programRegistryKey())
        .setValue(QStringLiteral("Options\\PromptBeforeOverwritingFiles"), false);
    openFile();
    selectRows({0}); // alpha/1
    const QString target = folder.path(QStringLiteral("one.xml"));
    dialogs.answers = {target, folder.path(QStringLiteral("two.XML")), QString()};
    trigger("ExportFingerprintItem");
    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest &request = dialogs.requests.first();
    EXPECT_EQ(request.title, QStringLiteral("Save As"));
    // The slash in "alpha/1" is dropped from the proposed file name.
    EXPECT_EQ(request.proposedName, QStringLiteral("TCP Fingerprint - alpha1.xml"));
    // The dialog starts in the folder of the opened file.
    EXPECT_EQ(request.folder, QFileInfo(window->document().fileName()).absolutePath());
    EXPECT_FALSE(request.confirmOverwrite);
    // The file is the copied text wrapped in a bare fingerprints element, every line ending in
    // CRLF.
    EXPECT_EQ(TestFolder::read(target), "<fingerprints>\r\n" + lines(0).toUtf8() + "\r\n</fingerprints>\r\n");

    // The second export is answered "two.XML" and the third with an empty name. Neither writes a
    // file or shows a message, and exporting never enables Save.
    trigger("ExportFingerprintItem");
    trigger("ExportFingerprintItem");
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("two.XML"))));
    EXPECT_FALSE(enabled("SaveAction"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Mail opens one mailto URL through the shell. It is built from the option's default address, a
// subject carrying the name, and the same text Copy produces.
TEST_F(ExchangeTest, MailGoesToTheSubmissionAddress)
{
    openFile();
    selectRows({1});
    trigger("MailFingerprintItem");
    MailMessage expected;
    expected.to = defaultFingerprintsSubmissionEmailAddress(); // the option's default
    expected.subject = QStringLiteral("TCP Fingerprint - beta");
    expected.body = lines(1);
    EXPECT_EQ(shell.opened, QStringList{buildMailtoUrl(expected)});
}

// With repository mode on, opening or saving a file merges its fingerprints into the repository
// file. The submenu then lists every name found there.
TEST_F(ExchangeTest, RepositoryModeFoldsOpenedAndSavedFilesAndOffersTheirFingerprints)
{
    const QString repository = folder.path(QStringLiteral("repository.xml"));
    RegistrySettings settings(registry, programRegistryKey());
    settings.setValue(QStringLiteral("Options\\EnableRepositoryMode"), true);
    settings.setValue(QStringLiteral("Options\\RepositoryFile"), repository);
    settings.setValue(QStringLiteral("Options\\DefaultAuthorEmailAddress"), QStringLiteral("me@x"));
    // gamma exists only in this DNS file, so it can reach the TCP document only through the
    // repository.
    const QString dns = folder.write(QStringLiteral("dns.xml"), "<DNS><fingerprints><fingerprint name=\"gamma\" "
                                                                "os_name=\"Printer OS\"/></fingerprints></DNS>");
    startWindow({dns});
    // Opening the file at startup already merged it into the repository.
    EXPECT_TRUE(TestFolder::read(repository).contains("name=\"gamma\""));

    // Restarts the window on tcp.xml, whose two fingerprints join gamma in the repository.
    openFile(); // folds tcp.xml too
    QMenu *fromRepository = find<QMenu>("PasteFromRepositoryMenu");
    showMenu();
    ASSERT_TRUE(fromRepository->isEnabled());
    QStringList entries;
    for (QAction *entry : fromRepository->actions())
        entries.append(entry->text());
    // Entries from both files appear in one list sorted by name.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("alpha/1"), QStringLiteral("beta"), QStringLiteral("gamma")}));

    // A fingerprint the document has: the question, and No changes nothing but Save.
    prompts.queueAnswer(UserPrompts::Answer::No);
    // Entry 1 is beta, which the document already has, so the question is asked. The queued No
    // leaves beta as it was but still enables Save.
    fromRepository->actions().at(1)->trigger();
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Do you want to update the \"beta\" fingerprint from repository?")});
    EXPECT_TRUE(enabled("SaveAction"));

    // One it lacks comes in with the default author and today.
    fromRepository->actions().at(2)->trigger();
    // gamma becomes row 2. Its OS name comes from the repository, its author from
    // DefaultAuthorEmailAddress, and its last-updated value from the fixed clock.
    ASSERT_EQ(window->document().count(), 3);
    const Fingerprint &gamma = window->document().at(2);
    EXPECT_EQ(gamma.name(), QStringLiteral("gamma"));
    EXPECT_EQ(gamma.value(FingerprintField::OSName), QStringLiteral("Printer OS"));
    EXPECT_EQ(gamma.value(FingerprintField::Author), QStringLiteral("me@x"));
    EXPECT_EQ(gamma.value(FingerprintField::LastUpdated), QStringLiteral("2026-12-12"));

    // Saving folds the file again: gamma now has a TCP reference beside its DNS one.
    trigger("SaveAction");
    // Three TCP references (alpha/1, beta and now gamma) stand beside gamma's single DNS
    // reference.
    const QByteArray folded = TestFolder::read(repository);
    EXPECT_EQ(folded.count("dataset=\"TCP\""), 3);
    EXPECT_EQ(folded.count("dataset=\"DNS\""), 1);
    // Saving and merging asked nothing beyond the earlier question.
    EXPECT_EQ(prompts.texts().size(), 1);
}
