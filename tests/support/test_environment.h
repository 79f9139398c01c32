#pragma once

#include "core/platform/clock.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate date = QDate(2026, 12, 12)) : date_(date) {}
    QDate today() const override { return date_; }

private:
    QDate date_;
};

// A fresh folder per test, removed afterwards.
class TestFolder {
public:
    TestFolder();
    QString path(const QString &name) const;
    // Writes a file, making the folders of a relative name such as "a/b.txt".
    QString write(const QString &name, const QByteArray &bytes) const;
    static QByteArray read(const QString &fileName);

private:
    QTemporaryDir dir_;
};

QString fixturePath(const QString &name);

// Test output of QString values.
void printTo(const QString &text, std::ostream *os);
