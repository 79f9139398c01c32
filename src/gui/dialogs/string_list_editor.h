#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// A list edited as plain text, one entry per line; the caller sets the caption.
class StringListEditor : public QDialog {
    Q_OBJECT
public:
    explicit StringListEditor(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    // The non-empty lines of the text, in their order.
    QStringList lines() const;

private:
    QPlainTextEdit *text_;
};
