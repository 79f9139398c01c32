/*
 * Gives every test a fresh set of folders under one temporary root. When the owning object is
 * built, it appends a gtest listener. Before each test, that listener makes a numbered subfolder
 * and points TMPDIR, HOME and the XDG variables into it. The listener holds a reference to the
 * root, so the object must outlive the test run.
 */
#include "support/isolated_folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct FolderVariable {
    const char *name;
    const char *folder;
};

// HOME covers Qt's test-mode folders (~/.qttest) too.
constexpr FolderVariable kFolderVariables[] = {
    {"TMPDIR", "tmp"},
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_STATE_HOME", "state"},
    {"XDG_RUNTIME_DIR", "runtime"},
};

} // namespace

class IsolatedTestFolders::Listener final : public ::testing::EmptyTestEventListener {
public:
    explicit Listener(const QTemporaryDir &root) : root_(root) {}

    void OnTestStart(const ::testing::TestInfo &) override
    {
        // Tests are numbered from 1 in the order they start, so the first gets root/1 and the
        // second root/2, and no folder is reused.
        const QString folder = root_.filePath(QString::number(++count_));
        for (const FolderVariable &variable : kFolderVariables) {
            const QString path = folder + u'/' + QLatin1StringView(variable.folder);
            if (!QDir().mkpath(path))
                qFatal("Cannot make %s", qPrintable(path));
            qputenv(variable.name, QFile::encodeName(path));
        }
        // Qt ignores a runtime folder that others may read.
        QFile::setPermissions(folder + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    const QTemporaryDir &root_;
    int count_ = 0;
};

// Made in the folder the run started with, before any test points TMPDIR elsewhere.
IsolatedTestFolders::IsolatedTestFolders()
    : root_(QDir::tempPath() + QStringLiteral("/tessaly-test-XXXXXX")), listener_(new Listener(root_))
{
    if (!root_.isValid())
        qFatal("Cannot make a folder for the tests in %s", qPrintable(QDir::tempPath()));
    ::testing::UnitTest::GetInstance()->listeners().Append(listener_);
}

IsolatedTestFolders::~IsolatedTestFolders()
{
    // Release takes ownership back from gtest's listener list, so the listener is freed here while
    // root_ still exists.
    delete ::testing::UnitTest::GetInstance()->listeners().Release(listener_);
}
