// Opens a fingerprint file in the editor's main window (model filled, sorted, shown), then
// sorts by a text column, runs a find that hits the last row, clears the list and undoes and
// redoes that:
// window_bench FILE [COLUMN_TEXT_OUT]. COLUMN_TEXT_OUT receives the "OS Class" column, one a
// line, for a side-by-side run of `LC_ALL=C sort -f`.
#include "bench_support.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/settings/registry_store.h"
#include "gui/widgets/list_view.h"
#include "gui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

#include <cstdio>

namespace {

class NoDialogs final : public FileDialogs {
public:
    QString openFileName(const FileDialogRequest &) override { return {}; }
    QString saveFileName(const FileDialogRequest &) override { return {}; }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: window_bench FILE [COLUMN_TEXT_OUT [TEST_TEXT]]\n");
        return 2;
    }
    InMemoryRegistryStore registry;
    NoShell shell;
    SystemClock clock;
    NoClipboard clipboard;
    NoDialogs dialogs;
    StderrOnlyPrompts prompts;
    MainWindow window(Services{.prompts = &prompts,
                               .clock = &clock,
                               .clipboard = &clipboard,
                               .fileDialogs = &dialogs,
                               .registry = &registry,
                               .shell = &shell},
                      QString());
    window.show();
    QApplication::processEvents();

    const double openMs = millis([&] {
        window.openStartupFile({arguments[1]});
        QApplication::processEvents();
    });
    auto *list = window.findChild<ListView *>(QStringLiteral("ZulListView1"));
    const int rows = list->model()->rowCount();
    std::printf("window open               %8.1f ms (%d rows)\n", openMs, rows);

    constexpr int kOsClass = 2;
    if (arguments.size() > 2) {
        QFile out(arguments[2]);
        if (out.open(QIODevice::WriteOnly)) {
            for (int row = 0; row < rows; ++row)
                out.write(list->model()->index(row, kOsClass).data().toString().toUtf8() + '\n');
        }
    }
    std::printf("sort by OS Class (text)   %8.1f ms\n", millis([&] { list->sort(kOsClass, true); }));
    const QString last = list->model()->index(rows - 1, 0).data().toString();
    std::printf("find hitting the last row %8.1f ms\n", millis([&] { list->findText(last); }));
    bool found = list->firstSelectedRow() == rows - 1;
    // A text that only a test of the last fingerprint holds: every test is searched.
    if (arguments.size() > 3) {
        list->clearSelection();
        list->sort(0, true);
        std::printf("find hitting a last test   %8.1f ms\n", millis([&] { list->findText(arguments[3]); }));
        found = found && list->firstSelectedRow() == rows - 1;
    }
    // Clear from the list's menu, then Undo and Redo from the Edit menu, as the user does.
    QMetaObject::invokeMethod(window.findChild<QMenu *>(QStringLiteral("PopupMenu1")), "aboutToShow");
    const auto action = [&window](const char *name) { return window.findChild<QAction *>(QLatin1StringView(name)); };
    std::printf("clear                      %8.1f ms\n", millis([&] { action("FingerprintClearItem")->trigger(); }));
    std::printf("undo clear (all selected)  %8.1f ms\n", millis([&] { action("UndoAction")->trigger(); }));
    found = found && list->model()->rowCount() == rows;
    std::printf("redo clear                 %8.1f ms\n", millis([&] { action("RedoAction")->trigger(); }));
    std::printf("undo clear again           %8.1f ms\n", millis([&] { action("UndoAction")->trigger(); }));
    found = found && list->model()->rowCount() == rows;
    return found ? 0 : 1;
}
