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
    // The text as typed, one entry a line.
    QString text() const;

private:
    QPlainTextEdit *text_;
};
