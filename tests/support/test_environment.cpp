/*
 * Implements the temporary folder helpers that write and read test files, the lookup of fixture
 * paths under TESSALY_FIXTURES, and gtest printing of QString values in quotes.
 */
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

TestFolder::TestFolder()
{
    EXPECT_TRUE(dir_.isValid());
}

QString TestFolder::path(const QString &name) const
{
    return dir_.filePath(name);
}

QString TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString fileName = path(name);
    // Creates any missing parent folders so that a name like a/b.txt can be written.
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    file.write(bytes);
    return fileName;
}

QByteArray TestFolder::read(const QString &fileName)
{
    QFile file(fileName);
    // A missing or unreadable file reads as empty bytes rather than failing the test.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(TESSALY_FIXTURES "/") + name;
}

void printTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
