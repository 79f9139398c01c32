#pragma once

#include "core/model/fingerprint.h"
#include "core/model/fingerprint_document.h"
#include "gui/widgets/test_menu.h"

#include <QDialog>

#include <array>
#include <functional>

class DatePicker;
class ListView;
class QComboBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class TestCommands;
class QPushButton;
class TestListModel;
struct DefinitionFiles;
struct Options;
struct Services;

// "Fingerprint Properties", "Modify Fingerprint", "Add Fingerprint": a fingerprint's eleven
// values and its tests. The dialog works on a copy; the caller applies the result on OK.
class FingerprintDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { View, Modify, Add };

    // definitions: what the test dialogs' pickers list; may be null.
    FingerprintDialog(const Services &services, const Options &options, DefinitionFiles *definitions,
                      QWidget *parent = nullptr);
    ~FingerprintDialog() override;

    // Fills every field and the test pane from the fingerprint. A last-updated text that is
    // not a date stops the opening: false, with the message shown.
    bool load(Mode mode, const Fingerprint &fingerprint, Category category);
    // Add mode: whether a fingerprint already has this name exactly.
    void setNameTaken(std::function<bool(const QString &)> nameTaken) { nameTaken_ = std::move(nameTaken); }

    // The edited fingerprint: the texts in column order and the tests of the pane.
    Fingerprint fingerprint() const;
    // Any field or the pane changed since the dialog was filled.
    bool changed() const { return changed_; }
    // The picker's date as today's (the answer to the last-updated question).
    void setLastUpdatedToday();
    bool lastUpdatedIsToday() const;

protected:
    void accept() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditable(bool editable);
    void updateLinkCursors();
    void followLink(QLineEdit *field);
    void updateCountLabel();
    void createPaneMenu();
    void updatePaneMenu();
    void openPaneRow();
    void deletePaneRows();

    const Services &services_;
    const Options &options_;
    Mode mode_ = Mode::View;
    bool changed_ = false;
    std::function<bool(const QString &)> nameTaken_;

    std::array<QWidget *, kFingerprintFieldCount> fields_{};
    QComboBox *osClass_ = nullptr;
    QComboBox *deviceType_ = nullptr;
    QLineEdit *osUrl_ = nullptr;
    QLineEdit *deviceUrl_ = nullptr;
    QLineEdit *author_ = nullptr;
    DatePicker *lastUpdated_ = nullptr;
    QLabel *paneLabel_ = nullptr;
    QLabel *count_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    // The pane shows the tests of the one fingerprint of this private document.
    FingerprintDocument copy_;
    ListView *pane_ = nullptr;
    TestListModel *paneModel_ = nullptr;
    TestCommands *paneCommands_ = nullptr;
    TestMenu paneMenu_;
};
