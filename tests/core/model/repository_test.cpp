/*
 * Tests folding dataset files into a repository file through `updateRepositoryFromXmlFile`. Each
 * fold reads one dataset, gives each of its fingerprints one reference test in the repository copy
 * with the same name, and writes the repository. With updateFile set, it also offers newer
 * repository copies that differ back to the dataset through prompts. The fixture fixes the clock
 * so stamped days are known. `read` opens a file as the editor does but with its own silent
 * prompts, so reading never adds to the messages the tests count.
 */
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/repository.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// In this dataset, A has a test plus its own comments and author, and B has neither. Header days
// differ from fingerprint days, so the tests can tell which day was copied where.
const QByteArray kDhcp = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<DHCP created=\"2020-01-01\" last_updated=\"2020-01-05\" author=\"a@x\" "
                         "last_edited_by=\"e@x\" last_edited_with=\"Tessaly\">\r\n<fingerprints>\r\n"
                         "<fingerprint name=\"A\" os_name=\"Linux\" comments=\"mine\" author=\"me\" "
                         "last_updated=\"2020-01-01\"><dhcp_tests><test weight=\"1\"/></dhcp_tests></fingerprint>\r\n"
                         "<fingerprint name=\"B\" os_name=\"BSD\" last_updated=\"2020-01-01\"/>\r\n"
                         "</fingerprints></DHCP>\r\n";
// A second category whose A shares the DHCP A's name, so folding both datasets gives A two
// references.
const QByteArray kTcp = "<TCP created=\"2019-01-01\" last_updated=\"2019-02-02\" author=\"t@x\"><fingerprints>"
                        "<fingerprint name=\"A\" os_name=\"Linux\" last_updated=\"2019-01-01\"/>"
                        "</fingerprints></TCP>";
// A starts with a comment; its A is newer and differs, its B is newer and the same.
const QByteArray kNewerRepository =
    "<!-- kept -->\n<REPOSITORY created=\"2018-01-01\" last_updated=\"2021-06-01\" author=\"r@x\" "
    "last_edited_by=\"re@x\" last_edited_with=\"Other\"><fingerprints>"
    "<fingerprint name=\"A\" os_name=\"Linux 5\" os_vendor=\"Tux\" comments=\"repo\" last_updated=\"2021-05-01\"/>"
    "<fingerprint name=\"B\" os_name=\"BSD\" last_updated=\"2021-05-01\"/>"
    "</fingerprints></REPOSITORY>";

class RepositoryTest : public ::testing::Test {
protected:
    RepositoryTest()
    {
        services.prompts = &prompts;
        services.clock = &clock;
    }

    // The repository path is read on each call, so a test that reassigns `repository` redirects
    // every later fold.
    RepositoryFold fold(const QString &dataset, bool updateFile)
    {
        return updateRepositoryFromXmlFile(dataset, repository, updateFile, services);
    }
    // The repository (or a dataset) as the editor reads it.
    std::unique_ptr<FingerprintDocument> read(const QString &fileName)
    {
        auto document = std::make_unique<FingerprintDocument>();
        ScriptedPrompts quiet;
        // The separate recorder keeps any prompts raised while reading out of the fixture's
        // `prompts`.
        EXPECT_TRUE(openXmlFile(*document, fileName, Services{.prompts = &quiet}).opened());
        return document;
    }

    ScriptedPrompts prompts;
    FixedClock clock{QDate(2026, 12, 12)};
    Services services;
    TestFolder folder;
    QString repository = folder.path(QStringLiteral("repository.xml"));
};

} // namespace

TEST_F(RepositoryTest, EachDatasetGivesOneReferencePerFingerprint)
{
    const QString dhcp = folder.write(QStringLiteral("dhcp.xml"), kDhcp);
    const QString tcp = folder.write(QStringLiteral("tcp.xml"), kTcp);
    // Folding the same dataset again refreshes its references instead of adding new ones. With
    // updateFile false the dataset file is never rewritten.
    EXPECT_EQ(fold(dhcp, false).status, RepositoryFold::Status::Folded);
    EXPECT_EQ(fold(tcp, false).status, RepositoryFold::Status::Folded);
    EXPECT_EQ(fold(dhcp, false).status, RepositoryFold::Status::Folded); // refreshes, adds nothing
    EXPECT_EQ(TestFolder::read(dhcp), kDhcp);
    EXPECT_TRUE(prompts.messages().isEmpty());

    const QByteArray written = TestFolder::read(repository);
    // A new repository takes its header from the first dataset folded. It is written with LF line
    // ends and no byte order mark, unlike a dataset save.
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REPOSITORY created=\"2020-01-01\" "
                                   "last_updated=\"2020-01-05\" author=\"a@x\""));
    EXPECT_TRUE(written.contains("\n    <fingerprints>\n        <fingerprint name=\"A\""));
    const auto document = read(repository);
    EXPECT_EQ(document->category(), Category::REPOSITORY);
    ASSERT_EQ(document->count(), 2);
    const Fingerprint &a = document->at(0);
    EXPECT_EQ(a.value(FingerprintField::OSName), QStringLiteral("Linux"));
    // A new repository fingerprint copies os_name but not the dataset's comments or author.
    EXPECT_EQ(a.value(FingerprintField::Comments), QString());
    EXPECT_EQ(a.value(FingerprintField::Author), QString());
    EXPECT_EQ(a.value(FingerprintField::LastUpdated), QStringLiteral("2020-01-01")); // the last fold's
    ASSERT_EQ(a.tests().size(), 2U);
    // References follow the order of folding, DHCP then TCP. Each carries its dataset's header
    // fields and the fingerprint's own last_updated.
    EXPECT_EQ(a.tests()[0].value(TestField::Dataset), QStringLiteral("DHCP"));
    EXPECT_EQ(a.tests()[0].value(TestField::LastEditedBy), QStringLiteral("e@x"));
    EXPECT_EQ(a.tests()[1].value(TestField::Dataset), QStringLiteral("TCP"));
    EXPECT_EQ(a.tests()[1].value(TestField::Created), QStringLiteral("2019-01-01"));
    EXPECT_EQ(a.tests()[1].value(TestField::FingerprintLastUpdated), QStringLiteral("2019-01-01"));
    // B appears only in the DHCP dataset, so it has one reference.
    EXPECT_EQ(document->at(1).tests().size(), 1U);
    EXPECT_EQ(repositoryFingerprintNames(repository), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// The repository's A is newer than the dataset's and differs in os_name and os_vendor; only that
// difference leads to a question.
TEST_F(RepositoryTest, NewerCopiesThatDifferAreOfferedToTheDataset)
{
    const QString dhcp = folder.write(QStringLiteral("dhcp.xml"), kDhcp);
    folder.write(QStringLiteral("repository.xml"), kNewerRepository);
    // One Yes is queued for the one question, and `updatedFingerprints` counts the accepted
    // updates.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    const RepositoryFold result = fold(dhcp, true);
    EXPECT_EQ(result.status, RepositoryFold::Status::Folded);
    EXPECT_EQ(result.updatedFingerprints, 1);
    // B is newer but the same: not asked.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Do you want to update the \"A\" fingerprint from repository?")});

    const auto dataset = read(dhcp);
    // Accepting copies the repository header's last_updated and last_edited_by into the dataset,
    // but the dataset keeps its own created day.
    EXPECT_EQ(dataset->header().lastUpdated, QStringLiteral("2021-06-01"));
    EXPECT_EQ(dataset->header().lastEditedBy, QStringLiteral("re@x"));
    EXPECT_EQ(dataset->header().created, QStringLiteral("2020-01-01"));
    const Fingerprint &a = dataset->at(0);
    // The update brings the repository's descriptive fields, keeps the dataset's own comments and
    // its single test, and stamps the clock's day on the fingerprint.
    EXPECT_EQ(a.value(FingerprintField::OSName), QStringLiteral("Linux 5"));
    EXPECT_EQ(a.value(FingerprintField::OSVendor), QStringLiteral("Tux"));
    EXPECT_EQ(a.value(FingerprintField::Comments), QStringLiteral("mine"));
    EXPECT_EQ(a.value(FingerprintField::LastUpdated), QStringLiteral("2026-12-12"));
    EXPECT_EQ(a.tests().size(), 1U);

    // The repository's copies keep their texts; their references are refreshed.
    const auto repositoryDocument = read(repository);
    EXPECT_EQ(repositoryDocument->commentLines(), QStringList{QStringLiteral("<!-- kept -->")});
    EXPECT_EQ(repositoryDocument->header().lastUpdated, QStringLiteral("2021-06-01"));
    EXPECT_EQ(repositoryDocument->at(0).value(FingerprintField::Comments), QStringLiteral("repo"));
    // A's reference now records the day stamped on the updated dataset fingerprint, while B's
    // reference keeps the dataset's unchanged day.
    EXPECT_EQ(repositoryDocument->at(0).tests().at(0).value(TestField::FingerprintLastUpdated),
              QStringLiteral("2026-12-12"));
    EXPECT_EQ(repositoryDocument->at(1).tests().at(0).value(TestField::FingerprintLastUpdated),
              QStringLiteral("2020-01-01"));
}

// Both A and B differ here. NoToAll at the first question ends questions for the rest of that fold
// only, so each round asks exactly once and the next fold asks again.
TEST_F(RepositoryTest, NoToAllSilencesOneUpdate)
{
    QByteArray twoNewer = kNewerRepository;
    twoNewer.replace("name=\"B\" os_name=\"BSD\"", "name=\"B\" os_name=\"BSD 14\"");
    const QString dhcp = folder.write(QStringLiteral("dhcp.xml"), kDhcp);
    for (int round = 0; round < 2; ++round) {
        folder.write(QStringLiteral("repository.xml"), twoNewer);
        prompts.queueAnswer(UserPrompts::Answer::NoToAll);
        EXPECT_EQ(fold(dhcp, true).updatedFingerprints, 0);
        EXPECT_EQ(prompts.texts().size(), round + 1);
    }
    // No update was accepted, so the dataset keeps its bytes.
    EXPECT_EQ(TestFolder::read(dhcp), kDhcp);
    // Saving never asks.
    EXPECT_EQ(fold(dhcp, false).status, RepositoryFold::Status::Folded);
    EXPECT_EQ(prompts.texts().size(), 2);
}

// A fragment without a category root and a missing file are both skipped without creating a
// repository.
TEST_F(RepositoryTest, WhatIsNoDatasetLeavesTheRepositoryAlone)
{
    const QString fragment =
        folder.write(QStringLiteral("fragment.xml"), "<fingerprints><fingerprint name=\"A\"/></fingerprints>");
    EXPECT_EQ(fold(fragment, false).status, RepositoryFold::Status::Skipped);
    EXPECT_FALSE(QFileInfo::exists(repository));
    EXPECT_EQ(fold(folder.path(QStringLiteral("absent.xml")), false).status, RepositoryFold::Status::Skipped);

    folder.write(QStringLiteral("repository.xml"), kNewerRepository);
    // Folding the repository into itself is skipped, even with updateFile set. A truncated dataset
    // fails with exactly one error, and the repository keeps its bytes throughout.
    EXPECT_EQ(fold(repository, true).status, RepositoryFold::Status::Skipped);
    const QString broken = folder.write(QStringLiteral("broken.xml"), "<DHCP><fingerprints>");
    EXPECT_EQ(fold(broken, false).status, RepositoryFold::Status::Failed);
    EXPECT_EQ(TestFolder::read(repository), kNewerRepository);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);

    // A repository that cannot be written is reported by name; the dataset stays as it was.
    repository = folder.path(QStringLiteral("no/such/folder/repository.xml"));
    // The fold fails because the repository's folder does not exist.
    EXPECT_EQ(fold(folder.write(QStringLiteral("dhcp.xml"), kDhcp), true).status, RepositoryFold::Status::Failed);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).last().contains(repository));

    // A dataset named as the repository is never folded into.
    const QString dhcp = folder.path(QStringLiteral("dhcp.xml"));
    const QString tcp = folder.write(QStringLiteral("tcp.xml"), kTcp);
    // Pointing the repository path at an existing dataset makes the fold fail and leaves that file
    // byte for byte as it was.
    repository = dhcp;
    EXPECT_EQ(fold(tcp, false).status, RepositoryFold::Status::Failed);
    EXPECT_EQ(TestFolder::read(dhcp), kDhcp);
}
