#pragma once

#include "core/lists/picker_lists.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;

// The DHCP options, DHCPv6 options and TCP flags pickers: available entries on the left,
// the field's entries on the right, moved by the arrows, a double-click or drag and drop;
// every move rebuilds the field from the selected entries.
class ListPicker : public QDialog {
    Q_OBJECT
public:
    // name: "DHCPOptions", "DHCPv6Options" or "TCPFlags", for the controls' names; what: the
    // words of the labels ("DHCP options", "TCP flags").
    ListPicker(const QString &caption, const QString &name, const QString &what,
               std::function<QString(const QStringList &)> fieldOf, QWidget *parent = nullptr);

    void load(const PickerLists &lists, const QString &field);
    // The list field: the text the picker gives back on OK.
    QString field() const;

    void moveRight();
    void moveLeft();
    // Within the selected list: the entry at from goes to the place of the entry at to.
    void reorder(int from, int to);

private:
    void rebuildField();

    std::function<QString(const QStringList &)> fieldOf_;
    QLineEdit *field_;
    QListWidget *available_;
    QListWidget *selected_;
};
