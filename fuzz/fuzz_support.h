#pragma once
// What every fuzz target shares: seams that answer nothing, a scratch folder, and a check
// that stops the run (so libFuzzer keeps the input) when a property does not hold.

#include "core/platform/clock.h"
#include "core/platform/user_prompts.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

class SilentPrompts final : public UserPrompts {
public:
    void error(const QString &) override {}
    void warning(const QString &) override {}
    void information(const QString &) override {}
    bool confirm(const QString &) override { return false; }
    Answer confirmAll(const QString &) override { return Answer::No; }
    void searchResults(const QString &) override {}
};

class FixedDate final : public Clock {
public:
    QDate today() const override { return QDate(2026, 1, 1); }
};

// A file in the run's scratch folder; the folder goes when the run ends.
inline QString scratchPath(const char *name)
{
    static QTemporaryDir folder;
    return folder.filePath(QString::fromLatin1(name));
}

// Writes the input to a scratch file and returns its name.
inline QString writeScratch(const char *name, const std::uint8_t *data, std::size_t size)
{
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write the scratch file\n");
        std::abort();
    }
    return path;
}

inline void fuzzCheck(bool holds, const QString &what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what.toUtf8().constData());
        std::abort();
    }
}
