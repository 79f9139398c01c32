#pragma once

#include <QDialog>

class QComboBox;

// "ICMP Type and Code Picker": a type from the ICMP types file, then one of its codes.
class IcmpPicker : public QDialog {
    Q_OBJECT
public:
    explicit IcmpPicker(QWidget *parent = nullptr);

    // The type entries and the two fields' texts.
    void load(const QStringList &typeEntries, const QString &type, const QString &code);
    // The chosen codes; the type is empty when none is chosen.
    QString type() const;
    QString code() const;

private:
    void fillCodes();

    QComboBox *types_;
    QComboBox *codes_;
};
