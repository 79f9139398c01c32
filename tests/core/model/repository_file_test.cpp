/*
 * Tests that a file is judged to be a repository by its root element alone: a BOM, declaration,
 * comments and doctype before REPOSITORY are skipped. `resetRepositoryFile` deletes only such a
 * file and reports the outcome, and `repositoryKeptMessage` explains a refusal.
 */
#include "core/model/repository_file.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(RepositoryFile, RecognisedByItsRootElementOnly)
{
    TestFolder folder;
    // A REPOSITORY nested inside another root does not count, nor does a longer element name or an
    // attribute value. Plain text, an empty file and a missing file are not repositories either.
    const struct {
        const char *head;
        bool repository;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<REPOSITORY created=\"x\">", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <DNS> -->\n<!DOCTYPE x>\n<REPOSITORY/>", true},
        {"<REPOSITORY>", true},
        {"<?xml version=\"1.0\"?>\r\n<DNS><REPOSITORY/></DNS>", false},
        {"<REPOSITORYX>", false},
        {"<fingerprints><fingerprint name=\"REPOSITORY\"/></fingerprints>", false},
        {"REPOSITORY", false},
        {"", false},
    };
    for (const auto &c : cases) {
        const QString file = folder.write(QStringLiteral("f.xml"), c.head);
        EXPECT_EQ(isRepositoryFile(file), c.repository) << c.head;
    }
    EXPECT_FALSE(isRepositoryFile(folder.path(QStringLiteral("missing.xml"))));
}

TEST(RepositoryFile, ResetKeepsWhatIsNoRepository)
{
    TestFolder folder;
    const QString dataset = folder.write(QStringLiteral("dataset.xml"), "<DNS/>");
    // A file that is not a repository is kept, and the outcome carries the reason the message
    // gives. A deleted file gives an empty message.
    RepositoryReset reset = resetRepositoryFile(dataset);
    EXPECT_EQ(reset.outcome, RepositoryReset::Outcome::NotRepository);
    EXPECT_TRUE(QFile::exists(dataset));
    EXPECT_EQ(repositoryKeptMessage(dataset, reset),
              QStringLiteral("Cannot delete \"%1\".\rThe file is not a repository.").arg(dataset));

    const QString repository = folder.write(QStringLiteral("repository.xml"), "<REPOSITORY/>");
    reset = resetRepositoryFile(repository);
    EXPECT_EQ(reset.outcome, RepositoryReset::Outcome::Deleted);
    EXPECT_FALSE(QFile::exists(repository));
    EXPECT_EQ(repositoryKeptMessage(repository, reset), QString());
    // A second reset, or an empty path, reports Missing rather than failing.
    EXPECT_EQ(resetRepositoryFile(repository).outcome, RepositoryReset::Outcome::Missing);
    EXPECT_EQ(resetRepositoryFile(QString()).outcome, RepositoryReset::Outcome::Missing);
}
