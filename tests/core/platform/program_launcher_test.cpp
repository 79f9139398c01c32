#include "core/platform/program_launcher.h"
#include "core/platform/shell_link.h"
#include "support/recording_shell.h"
#include "support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(ProgramLauncher, ExePathDropsATrailingSeparatorOnlyBeyondThreeCharacters)
{
    RecordingShell shell;
    ProgramLauncher exec(shell);
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Tools\\", "C:\\Tools"}, {"C:\\", "C:\\"}, {"/opt/tools/", "/opt/tools"}, {"/", "/"}, {"", ""}};
    for (const auto &[path, stored] : cases) {
        exec.setExePath(QString::fromLatin1(path));
        EXPECT_EQ(exec.exePath(), QString::fromLatin1(stored)) << path;
    }
}

TEST(ProgramLauncher, StartsTheProgramInItsFolderWithOneArgumentPerParameter)
{
    TestFolder folder;
    const QString editor = folder.write(QStringLiteral("editor"), "#!/bin/sh\n");
    RecordingShell shell;
    ProgramLauncher exec(shell);
    exec.clear();
    exec.exeName = QStringLiteral("editor");
    exec.setExePath(QFileInfo(editor).absolutePath() + u'/');
    // As the editor passes the file: a path with a blank in double quotes.
    exec.exeParams = {QStringLiteral("\"/data/My Files/a.xml\""), QStringLiteral("say \"hi\""),
                      QStringLiteral("; rm -rf ~")};
    exec.execute();

    ASSERT_EQ(shell.launches.size(), 1);
    const ProgramLaunch &launch = shell.launches[0];
    EXPECT_EQ(launch.program, editor);
    EXPECT_EQ(launch.arguments, (QStringList{QStringLiteral("/data/My Files/a.xml"), QStringLiteral("say \"hi\""),
                                             QStringLiteral("; rm -rf ~")}));
    EXPECT_EQ(launch.workingDirectory, QFileInfo(editor).absolutePath());
    EXPECT_EQ(exec.errNo, 32);
    EXPECT_EQ(exec.errorString(), QStringLiteral("No error"));
}

TEST(ProgramLauncher, LeavesOutParametersBeyondTheCommandLineLimit)
{
    RecordingShell shell;
    ProgramLauncher exec(shell);
    exec.changeDir = false;
    exec.exeName = QStringLiteral("prog"); // 4 characters
    // 4 + (1 + 8000) fits; the next one would pass 8191, and so would everything after it.
    exec.exeParams = {QString(8000, u'a'), QString(200, u'b'), QStringLiteral("c")};
    exec.execute();
    ASSERT_EQ(shell.launches.size(), 1);
    EXPECT_EQ(shell.launches[0].arguments, QStringList{QString(8000, u'a')});
    EXPECT_TRUE(shell.launches[0].workingDirectory.isEmpty());
}

TEST(ProgramLauncher, FailuresRaiseTheirExceptions)
{
    RecordingShell shell;
    ProgramLauncher exec(shell);
    exec.exeName = QStringLiteral("editor");
    exec.setExePath(QStringLiteral("/nonexistent/folder"));
    EXPECT_THROW(exec.execute(), WorkingFolderError);
    EXPECT_TRUE(shell.launches.isEmpty());

    shell.accept = false;
    exec.setExePath(QString());
    exec.exeName = QStringLiteral("/nonexistent/folder/editor");
    try {
        exec.execute();
        FAIL() << "no exception";
    } catch (const ProgramStartError &error) {
        EXPECT_EQ(exec.errNo, 3);
        EXPECT_EQ(error.message(), QStringLiteral("Path was not found"));
    }
}

TEST(ProgramLauncher, ErrorStrings)
{
    EXPECT_EQ(appExecErrorString(2), QStringLiteral("File was not found"));
    EXPECT_EQ(appExecErrorString(21), QStringLiteral("Application requires 32-bit extensions"));
    EXPECT_EQ(appExecErrorString(40), QStringLiteral("No error"));
    EXPECT_EQ(appExecErrorString(1), QString());
    EXPECT_EQ(appExecErrorString(-1), QString());
}

TEST(ProcessShell, PassesFileNamesWithBlanksAndQuotesUnparsed)
{
    TestFolder folder;
    const QString marker = folder.path(QStringLiteral("a b \"c\" $(x).txt"));
    ProcessShell shell;
    ProgramLaunch launch;
    launch.program = QStringLiteral("touch");
    launch.arguments = {marker};
    launch.wait = true;
    const LaunchResult result = shell.startProgram(launch);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files).size(), 1);
}

TEST(ShellOpen, HandsURLsOverAsTheyAreAndFilesAsFileURLs)
{
    EXPECT_EQ(shellTarget(QStringLiteral("https://example.org/a?b=c")),
              QUrl(QStringLiteral("https://example.org/a?b=c")));
    EXPECT_EQ(shellTarget(QStringLiteral("mailto:a%40b?subject=S")).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(shellTarget(QStringLiteral("/data/My Files/notes #1.txt")),
              QUrl::fromLocalFile(QStringLiteral("/data/My Files/notes #1.txt")));
    EXPECT_TRUE(shellTarget(QStringLiteral("C:/Tools/readme.txt")).isLocalFile());
    // A built link reaches xdg-open as written: QUrl would decode %2E, %2D, %5F and %7E.
    const QString mailto = QStringLiteral("mailto:ana%2Ekim%5F1%40mail%2Dhost%2Eorg?subject=it's%20v1%2E2%7E%E9");
    EXPECT_EQ(shellArgument(mailto), mailto);
    EXPECT_EQ(shellArgument(QStringLiteral("/data/My Files/notes #1.txt")),
              QStringLiteral("file:///data/My%20Files/notes%20%231.txt"));

    RecordingShell shell;
    EXPECT_FALSE(shellOpen(shell, QString()));
    EXPECT_TRUE(shellOpen(shell, QStringLiteral("Tessaly.txt")));
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("Tessaly.txt")});
}

TEST(ShellLink, FollowsSymbolicLinksAndDesktopLinks)
{
    TestFolder folder;
    const QString target = folder.write(QStringLiteral("fp.xml"), "<?xml?>");
    const QString symlink = folder.path(QStringLiteral("fp link"));
    ASSERT_TRUE(QFile::link(target, symlink));
    ShellLink link;
    link.fileName = symlink;
    link.read();
    EXPECT_EQ(link.target, QFileInfo(target).canonicalFilePath());

    link.fileName = folder.write(QStringLiteral("fp.desktop"),
                                 "[Desktop Entry]\nType=Link\nName=Fingerprints\nURL=file://" +
                                     QFile::encodeName(target) + "\n[Other]\nURL=file:///elsewhere\n");
    link.read();
    EXPECT_EQ(link.target, target);
    EXPECT_EQ(link.description, QStringLiteral("Fingerprints"));

    link.fileName = folder.write(QStringLiteral("ed.desktop"),
                                 "[Desktop Entry]\nType=Application\nExec=\"/opt/my editor/ed\" %f\nPath=/tmp\n");
    link.read();
    EXPECT_EQ(link.target, QStringLiteral("/opt/my editor/ed"));
    EXPECT_EQ(link.arguments, QStringLiteral("%f"));
    EXPECT_EQ(link.workingDir, QStringLiteral("/tmp"));
}

TEST(ShellLink, MissingLinksAndOtherFilesRaise)
{
    TestFolder folder;
    const QString dangling = folder.path(QStringLiteral("gone"));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("vanished.xml")), dangling));
    const std::pair<QString, const char *> cases[] = {
        {folder.path(QStringLiteral("none.desktop")), "Link not found."},
        {dangling, "Link not found."},
        {folder.write(QStringLiteral("plain.txt"), "text"), "Read error."},
        {folder.write(QStringLiteral("empty.desktop"), "[Desktop Entry]\nType=Link\n"), "Read error."},
    };
    for (const auto &[fileName, text] : cases) {
        ShellLink link;
        link.fileName = fileName;
        try {
            link.read();
            ADD_FAILURE() << "no exception for " << fileName.toStdString();
        } catch (const ShellLinkError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(text)) << fileName.toStdString();
        }
    }
}

} // namespace
