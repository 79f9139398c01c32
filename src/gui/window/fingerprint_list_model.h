#pragma once

#include "core/lists/list_model.h"

#include <QByteArray>
#include <QHash>

#include <optional>

class FingerprintDocument;

// The fingerprint list: one row per fingerprint in document order, the eleven columns of a
// fingerprint. Sorting reorders the document itself, since the list order is the save order.
// Row colours: red without tests, the highlight colour for the user's own author address,
// else the view's text colour.
class FingerprintListModel final : public ReorderableTableModel, public ExactTextLookup {
    Q_OBJECT
public:
    explicit FingerprintListModel(FingerprintDocument *document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void applyRowOrder(const std::vector<int> &order) override;
    // Column 0 (the name) through a hash index built on first use; first row wins.
    std::optional<int> firstRowWithText(int column, const QString &text) const override;

    // The option "Default author e-mail address"; an empty address highlights nothing.
    void setDefaultAuthor(const QString &address);

private:
    void connectDocument();
    void rowChanged(int row, const QList<int> &roles = {});
    void invalidateNameIndex() { nameIndex_.reset(); }

    FingerprintDocument *document_;
    QByteArray defaultAuthor_; // UTF-8, compared with the stored text without converting it
    mutable std::optional<QHash<QString, int>> nameIndex_;
};
