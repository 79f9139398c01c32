#pragma once

#include "core/settings/registry_store.h"
#include "gui/window/main_window.h"
#include "support/memory_clipboard.h"
#include "support/recording_shell.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QAction>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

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
                                                       .shell = &shell},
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
    FixedClock clock{QDate(2026, 12, 12)};
    MemoryClipboard clipboard;
    ScriptedFileDialogs dialogs;
    ScriptedPrompts prompts;
    TestFolder folder;
    std::unique_ptr<MainWindow> window;
};
