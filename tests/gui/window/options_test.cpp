/*
 * Drives the editor's options window through its named child widgets. It checks what OK, Cancel
 * and the window's buttons leave in the stored settings, in the editor and on disk. Each test
 * stores values through a RegistrySettings on the fixture's registry before startWindow.
 * showOptions then queues a callback for the next dialog and triggers OptionsAction, so the
 * callback works inside the open window and OK or Cancel closes it. The helpers child and entries
 * report a missing widget by its object name and render check lists as comparable text.
 */
#include "core/settings/registry_settings.h"
#include "editor_fixture.h"
#include "gui/widgets/registry_widgets.h"
#include "support/scoped_environment.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// A DNS dataset with CRLF line ends. Its three fingerprints carry os_class values that differ only
// in case, or are empty, so learning OS classes from it has a duplicate and a blank to fold away.
const QByteArray kDataset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<DNS created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\">\r\n"
                            "<fingerprints>\r\n"
                            "<fingerprint name=\"a\" os_class=\"Linux\"/>\r\n"
                            "<fingerprint name=\"b\" os_class=\"linux\"/>\r\n"
                            "<fingerprint name=\"c\" os_class=\"\"/>\r\n"
                            "</fingerprints></DNS>\r\n";
// A file whose root element is REPOSITORY, the only kind the reset test expects to see deleted;
// kDataset has a DNS root and must survive.
const QByteArray kRepository = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<!-- kept -->\r\n"
                               "<REPOSITORY created=\"2020-01-01\">\r\n"
                               "<fingerprints/>\r\n"
                               "</REPOSITORY>\r\n";

// Finds a child of the dialog by type and object name. On a miss it records a non-fatal failure
// carrying the name and returns nullptr.
template <typename T> T *child(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Writes each check list entry as its text plus a mark, + when checked and - when not, so
// ("Linux", true) becomes "Linux+" and a whole list compares in one EXPECT_EQ.
QStringList entries(QDialog &dialog, const char *list)
{
    QStringList texts;
    for (const CheckListEntry &entry : checkListEntries(*child<QListWidget>(dialog, list)))
        texts.append(entry.text + (entry.checked ? QStringLiteral("+") : QStringLiteral("-")));
    return texts;
}

class OptionsTest : public EditorTest {
protected:
    // Uses the same registry key as the program, so values set before startWindow are what the
    // editor loads, and values read after OK are what it stored.
    RegistrySettings settings{registry, programRegistryKey()};

    void setOption(const char *name, const QString &value) { settings.setValue(optionPath(name), value); }
    void setOption(const char *name, bool value) { settings.setValue(optionPath(name), value); }
    // Options live under the Options subkey with a backslash separator; "RecentlyUsedFileList"
    // becomes "Options\RecentlyUsedFileList".
    static QString optionPath(const char *name) { return QStringLiteral("Options\\") + QLatin1StringView(name); }

    // Opens the window, lets the test work in it and closes it with OK or Cancel.
    void showOptions(std::function<void(QDialog &)> work, bool ok)
    {
        // The answer is queued before the trigger, because triggering opens the window and the
        // queued callback is what runs inside it.
        answerNextDialog(work, ok);
        trigger("OptionsAction");
    }
};

} // namespace

TEST_F(OptionsTest, OkAppliesAndStoresCancelReloads)
{
    // Ten recent files are stored first, so lowering the count later has entries to cut.
    QStringList recent;
    for (int i = 0; i < 10; ++i)
        recent.append(folder.path(QStringLiteral("f%1.xml").arg(i)));
    settings.setMenuEntries(QStringLiteral("History Lists\\Open"), recent);
    MainWindow &editor = startWindow();
    EXPECT_TRUE(enabled("OptionsAction"));

    // Preferences come first; their Default sets only the count.
    showOptions(
        [](QDialog &dialog) {
            // Leaves the window on page 3 so the next opening can show that it starts back on page
            // 0.
            child<QTabWidget>(dialog, "PageControl")->setCurrentIndex(3);
            auto *prompt = child<QCheckBox>(dialog, "PromptBeforeOverwritingCheckBox");
            prompt->setChecked(false);
            child<QSpinBox>(dialog, "RecentlyUsedFileListSpinEdit")->setValue(55);
            child<QPushButton>(dialog, "PreferencesDefaultButton")->click();
            // The 55 just typed goes back to 10 while the unchecked prompt box stays unchecked.
            EXPECT_EQ(child<QSpinBox>(dialog, "RecentlyUsedFileListSpinEdit")->value(), 10);
            EXPECT_FALSE(prompt->isChecked());
            // This final 3 is the value OK applies.
            child<QSpinBox>(dialog, "RecentlyUsedFileListSpinEdit")->setValue(3);
        },
        true);
    // Applying the count trims the editor's list to the first three stored paths.
    EXPECT_EQ(editor.recentFiles(), recent.mid(0, 3));
    // The fallback 0 covers a missing key, so reading 3 shows that OK wrote the value.
    EXPECT_EQ(settings.valueOr(optionPath("RecentlyUsedFileList"), qint32(0)), 3);
    // With the fallback true, a missing key fails this check; only a stored false passes.
    EXPECT_FALSE(settings.valueOr(optionPath("PromptBeforeOverwritingFiles"), true));

    // Cancel brings back what is stored, also in the window's controls.
    showOptions(
        [](QDialog &dialog) {
            EXPECT_EQ(child<QTabWidget>(dialog, "PageControl")->currentIndex(), 0);
            child<QSpinBox>(dialog, "RecentlyUsedFileListSpinEdit")->setValue(1);
        },
        false);
    // The 1 typed before Cancel never reaches the editor, which keeps three files.
    EXPECT_EQ(editor.recentFiles().size(), 3);
    // A third opening, also closed with Cancel, reads the spin box to see the stored 3.
    showOptions([](QDialog &dialog) { EXPECT_EQ(child<QSpinBox>(dialog, "RecentlyUsedFileListSpinEdit")->value(), 3); },
                false);
    // None of the steps above may have raised any prompt.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(OptionsTest, ListsLearnFromTheFileAndTakeEditedLines)
{
    ScopedEnvironment environment;
    // Unsets the proxy variables in both lower and upper case, so no proxy can come from the
    // environment when IEButton is clicked.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        environment.set(name, nullptr);
    // A proxy is switched on beforehand, giving the later click something to turn off and clear.
    settings.setValue(optionPath("UseProxyServer"), true);
    settings.setValue(optionPath("ProxyAddress"), QStringLiteral("proxy.example"));
    // The window opens on kDataset so Learn has OS classes to collect.
    startWindow({folder.write(QStringLiteral("dns.xml"), kDataset)});

    showOptions(
        [](QDialog &dialog) {
            // Linux, linux and an empty cell make one entry.
            auto *learn = child<QPushButton>(dialog, "OSClassesLearnButton");
            // An ASSERT inside the lambda returns from the lambda only; the checks after it in
            // this callback are skipped.
            ASSERT_TRUE(learn->isEnabled());
            learn->click();
            // Three cells collapse to one checked entry: the case-only duplicate and the empty
            // cell drop out, and the kept spelling is Linux.
            EXPECT_EQ(entries(dialog, "OSClassesCheckListBox"), QStringList{QStringLiteral("Linux+")});

            // Edit...: one entry a line, sorted, every entry checked.
            setCheckListEntries(*child<QListWidget>(dialog, "DeviceTypesCheckListBox"),
                                {{QStringLiteral("Router"), false}});
            // Queued from inside the options callback, since Edit... opens a second modal dialog
            // that this answer handles.
            answerNextDialog(
                [](QDialog &editor) {
                    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Device Types Editor"));
                    auto *text = child<QPlainTextEdit>(editor, "StringListMemo");
                    EXPECT_EQ(text->toPlainText(), QStringLiteral("Router"));
                    // Two new entries go in together with a blank line and a lowercase copy of
                    // Router.
                    text->setPlainText(QStringLiteral("Switch\nRouter\n\nAccess Point\nrouter"));
                },
                true);
            child<QPushButton>(dialog, "DeviceTypesEditButton")->click();
            // Entries that differ only in case both stay.
            EXPECT_EQ(entries(dialog, "DeviceTypesCheckListBox"),
                      (QStringList{QStringLiteral("Access Point+"), QStringLiteral("Router+"),
                                   QStringLiteral("router+"), QStringLiteral("Switch+")}));

            // The system's proxy when there is none: the box and its fields follow.
            auto *address = child<QLineEdit>(dialog, "ProxyAddressEdit");
            // Enabled at first because UseProxyServer was stored as true.
            EXPECT_TRUE(address->isEnabled());
            // With no proxy found, the click unchecks the box, empties the address and sets the
            // port to 80.
            child<QPushButton>(dialog, "IEButton")->click();
            EXPECT_FALSE(child<QCheckBox>(dialog, "UseProxyServerCheckBox")->isChecked());
            EXPECT_EQ(address->text(), QString());
            EXPECT_EQ(child<QLineEdit>(dialog, "ProxyPortEdit")->text(), QStringLiteral("80"));
            EXPECT_FALSE(address->isEnabled());
            EXPECT_FALSE(child<QLineEdit>(dialog, "ProxyPortEdit")->isEnabled());
        },
        true);
    // OK stored the learned list under "OS Classes" along with its checked state.
    EXPECT_EQ(settings.checkListEntries(QStringLiteral("OS Classes")),
              (QList<CheckListEntry>{{QStringLiteral("Linux"), true}}));
    // The cleared proxy choice was stored too; the fallback true makes a missing key fail here.
    EXPECT_FALSE(settings.valueOr(optionPath("UseProxyServer"), true));
}

// Only a file whose root is REPOSITORY is ever deleted; any other stays and is named once.
TEST_F(OptionsTest, ResetDeletesOnlyARepository)
{
    // Both files sit in the test folder; the setting first points at the dataset, which has to be
    // kept.
    const QString dataset = folder.write(QStringLiteral("dataset.xml"), kDataset);
    const QString repository = folder.write(QStringLiteral("repository.xml"), kRepository);
    setOption("RepositoryFile", dataset);
    setOption("EnableRepositoryMode", true);
    startWindow();

    // A dataset: Reset and then repository mode off on closing keep it, with one message.
    showOptions(
        [](QDialog &dialog) {
            auto *reset = child<QPushButton>(dialog, "ResetButton");
            ASSERT_TRUE(reset->isEnabled());
            reset->click();
            // After a refused deletion Reset stays enabled, unlike after the real deletion further
            // down.
            EXPECT_TRUE(reset->isEnabled());
            // Turning the mode off and then pressing OK is a second point where the file could go,
            // and it must stay here too.
            child<QCheckBox>(dialog, "EnableRepositoryModeCheckBox")->setChecked(false);
        },
        true);
    EXPECT_TRUE(QFile::exists(dataset));
    // The message joins its two sentences with a carriage return and names the full path.
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{QStringLiteral("Cannot delete \"%1\".\rThe file is not a repository.").arg(dataset)});

    // Cancel after unchecking the mode keeps it on, and the repository with it; Reset
    // deletes a real repository.
    setOption("RepositoryFile", repository);
    setOption("EnableRepositoryMode", true);
    // Restarts so the editor reads the new path and the mode before the window opens.
    restartWindow();
    showOptions([](QDialog &dialog) { child<QCheckBox>(dialog, "EnableRepositoryModeCheckBox")->setChecked(false); },
                false);
    // Cancel dropped the unchecked mode, so no deletion ran.
    EXPECT_TRUE(QFile::exists(repository));
    showOptions(
        [](QDialog &dialog) {
            auto *reset = child<QPushButton>(dialog, "ResetButton");
            ASSERT_TRUE(reset->isEnabled());
            reset->click();
            // After a real deletion the button turns disabled.
            EXPECT_FALSE(reset->isEnabled());
        },
        false);
    // Reset deletes at once, even though this dialog is then closed with Cancel.
    EXPECT_FALSE(QFile::exists(repository));

    // With the mode off, a repository put back by hand goes at the next start.
    folder.write(QStringLiteral("repository.xml"), kRepository);
    setOption("EnableRepositoryMode", false);
    restartWindow();
    // The startup with the mode off removed the file before any window work.
    EXPECT_FALSE(QFile::exists(repository));
    // The one message is the dataset refusal; the repository deletions raised none.
    EXPECT_EQ(prompts.messages().size(), 1);
}
