/*
 * Presents the document's fingerprints to Qt views as a flat table, one row per fingerprint and
 * one column per field, reading every cell straight from the document. The document's own signals
 * drive the begin/end notifications, so every change reaches the views without the model keeping
 * rows of its own, including a sort that reorders the document. A name-to-row hash for exact
 * lookups in column 0 is built lazily and dropped before each structural or content change. Row
 * colours depend on each fingerprint's tests and on the default author set from the options.
 */
#include "gui/window/fingerprint_list_model.h"

#include "core/model/fingerprint_document.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace {

// The array type ties its length to the field count; headerData hands out entry i as the width of
// section i.
constexpr std::array<int, kFingerprintFieldCount> kColumnWidths{250, 200, 200, 200, 250, 200, 200, 250, 200, 150, 150};

} // namespace

FingerprintListModel::FingerprintListModel(FingerprintDocument *document, QObject *parent)
    : ReorderableTableModel(parent), document_(document)
{
    connectDocument();
}

void FingerprintListModel::connectDocument()
{
    FingerprintDocument *d = document_;
    // Each about-to signal drops the name index before the matching begin call, so a lookup made
    // during or after the change rebuilds from the document instead of answering with rows that
    // have moved.
    connect(d, &FingerprintDocument::aboutToReset, this, [this] {
        invalidateNameIndex();
        beginResetModel();
    });
    connect(d, &FingerprintDocument::resetDone, this, &FingerprintListModel::endResetModel);
    connect(d, &FingerprintDocument::fingerprintAboutToBeInserted, this, [this](int row) {
        invalidateNameIndex();
        beginInsertRows({}, row, row);
    });
    connect(d, &FingerprintDocument::fingerprintInserted, this, &FingerprintListModel::endInsertRows);
    connect(d, &FingerprintDocument::fingerprintsAboutToBeRemoved, this, [this](int first, int last) {
        invalidateNameIndex();
        beginRemoveRows({}, first, last);
    });
    connect(d, &FingerprintDocument::fingerprintsRemoved, this, &FingerprintListModel::endRemoveRows);
    connect(d, &FingerprintDocument::aboutToReorder, this, [this] {
        invalidateNameIndex();
        beginReorder();
    });
    connect(d, &FingerprintDocument::reordered, this, &FingerprintListModel::endReorder);
    connect(d, &FingerprintDocument::fingerprintChanged, this, [this](int row) {
        invalidateNameIndex();
        rowChanged(row);
    });
    // Whether a fingerprint has tests decides its colour.
    auto testsChanged = [this](int fingerprint) { rowChanged(fingerprint, {Qt::ForegroundRole}); };
    connect(d, &FingerprintDocument::testAppended, this, testsChanged);
    connect(d, &FingerprintDocument::testRemoved, this, testsChanged);
    connect(d, &FingerprintDocument::testsCleared, this, testsChanged);
}

void FingerprintListModel::rowChanged(int row, const QList<int> &roles)
{
    // Rows outside the table are ignored. An empty roles list tells views that every role of the
    // row may have changed.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, kFingerprintFieldCount - 1), roles);
}

int FingerprintListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : document_->count();
}

int FingerprintListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kFingerprintFieldCount;
}

QVariant FingerprintListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Read-only: a non-const access inside an edit would be kept for undo.
    const Fingerprint &fingerprint = std::as_const(*document_).at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return fingerprint.value(FingerprintField(index.column()));
    case RowDataRole:
        return index.row();
    case Qt::ForegroundRole:
        // The test check comes before the author check, so a fingerprint without tests stays red
        // even when the user wrote it.
        if (fingerprint.tests().empty())
            return QColor(Qt::red);
        // An empty default author skips the comparison; otherwise the stored UTF-8 text must match
        // byte for byte.
        if (!defaultAuthor_.isEmpty() && fingerprint.utf8(FingerprintField::Author) ==
                                             std::string_view(defaultAuthor_.constData(), defaultAuthor_.size()))
            return QGuiApplication::palette().color(QPalette::Highlight);
        return {};
    default:
        return {};
    }
}

QVariant FingerprintListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kFingerprintFieldCount)
        return {};
    if (role == Qt::DisplayRole)
        return tr(kFingerprintColumns[std::size_t(section)].caption);
    if (role == ColumnWidthRole)
        return kColumnWidths[std::size_t(section)];
    return {};
}

void FingerprintListModel::applyRowOrder(const std::vector<int> &order)
{
    document_->reorder(order); // announces itself; see connectDocument
}

std::optional<int> FingerprintListModel::firstRowWithText(int column, const QString &text) const
{
    if (column != 0)
        return std::nullopt;
    // The index is built on the first lookup and kept until the next change; nameIndex_ is mutable
    // so this const method can fill it. Example: names A, B, A in rows 0 to 2 are inserted as A→2,
    // B→1, A→0, which leaves A mapped to row 0.
    if (!nameIndex_) {
        QHash<QString, int> names;
        names.reserve(document_->count());
        // From the bottom up: insert() replaces, so the first row with a name wins.
        for (int row = document_->count() - 1; row >= 0; --row)
            names.insert(std::as_const(*document_).at(row).name(), row);
        nameIndex_ = std::move(names);
    }
    return nameIndex_->value(text, -1);
}

void FingerprintListModel::setDefaultAuthor(const QString &address)
{
    const QByteArray utf8 = address.toUtf8();
    // Setting the same address again emits nothing.
    if (utf8 == defaultAuthor_)
        return;
    defaultAuthor_ = utf8;
    // One dataChanged over the whole table, limited to ForegroundRole, repaints every row's colour
    // without re-reading its text. An empty table sends nothing.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kFingerprintFieldCount - 1), {Qt::ForegroundRole});
}
