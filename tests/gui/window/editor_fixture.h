#pragma once

#include "gui/platform/file_dialogs.h"
#include "gui/window/main_window.h"
#include "support/memory_clipboard.h"
#include "support/recording_shell.h"
#include "core/settings/registry_store.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QAction>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Chooses the files the test queued; a dialog nobody expected fails the test.
class ScriptedFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget *, const FileDialogRequest &request) override { return next(request); }
    QString saveFileName(QWidget *, const FileDialogRequest &request) override { return next(request); }

    QStringList answers; // an empty text cancels
    QList<FileDialogRequest> requests;

private:
    QString next(const FileDialogRequest &request)
    {
        requests.append(request);
        if (answers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
            return QString();
        }
        return answers.takeFirst();
    }
};

// A main window over fakes: registry in memory (it survives a "restart" of the window), no
// real shell, clipboard or dialogs.
class EditorTest : public ::testing::Test {
protected:
    MainWindow &startWindow(const QStringList &arguments = {})
    {
        window.reset();
        const MainWindow::Environment environment{.registry = &registry,
                                                  .shell = &shell,
                                                  .clock = &clock,
                                                  .clipboard = &clipboard,
                                                  .fileDialogs = &dialogs,
                                                  .prompts = &prompts,
                                                  .programFolder = folder.path(QString())};
        window = std::make_unique<MainWindow>(environment);
        window->openStartupFile(arguments);
        window->show();
        return *window;
    }

    void restartWindow() { startWindow(); }

    template <typename T = QAction>
    T *find(const char *name) const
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
