#pragma once

#include "core/settings/registry_store.h"
#include "gui/window/main_window.h"
#include "support/fake_http_client.h"
#include "support/memory_clipboard.h"
#include "support/recording_shell.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Answers the next modal dialog: lets the test change it, then presses OK or Cancel. The
// dialog may come after a few turns of the event loop (a transfer before it, say).
inline void answerNextDialog(std::function<void(QDialog &)> change, bool accept, int turnsLeft = 1000)
{
    QTimer::singleShot(turnsLeft == 1000 ? 0 : 5, [change, accept, turnsLeft] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog && turnsLeft > 0) {
            answerNextDialog(change, accept, turnsLeft - 1);
            return;
        }
        ASSERT_NE(dialog, nullptr);
        change(*dialog);
        accept ? dialog->accept() : dialog->reject();
    });
}

// A main window over fakes: registry in memory (it survives a "restart" of the window), no
// real shell, clipboard or dialogs.
class EditorTest : public ::testing::Test {
protected:
    MainWindow &startWindow(const QStringList &arguments = {})
    {
        window.reset();
        window = std::make_unique<MainWindow>(Services{.prompts = &prompts,
                                                       .clock = &clock,
                                                       .clipboard = &clipboard,
                                                       .fileDialogs = &dialogs,
                                                       .registry = &registry,
                                                       .shell = &shell,
                                                       .http = httpClient},
                                              folder.path(QString()));
        window->openStartupFile(arguments);
        window->show();
        return *window;
    }

    void restartWindow() { startWindow(); }

    template <typename T = QAction> T *find(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void trigger(const char *actionName) { find<QAction>(actionName)->trigger(); }
    bool enabled(const char *actionName) const { return find<QAction>(actionName)->isEnabled(); }
    QString statusText() const { return find<QLabel>("StatusBar1")->text(); }

    InMemoryRegistryStore registry;
    RecordingShell shell;
    FakeHttpClient http;
    FixedClock clock{QDate(2026, 12, 12)};
    MemoryClipboard clipboard;
    ScriptedFileDialogs dialogs;
    ScriptedPrompts prompts;
    HttpClient *httpClient = &http; // null: a window without a network client
    TestFolder folder;
    std::unique_ptr<MainWindow> window;
};
