/*
 * Tests writing a FingerprintDocument to a CSV file: every field is quoted, rows end in CR LF
 * under a fixed header line, and list order is kept. An existing file is moved aside to a backup
 * first. Failures go through the Services prompts, which ScriptedPrompts records so the tests can
 * inspect them.
 */
#include "core/model/csv_export.h"
#include "support/document_builder.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// These are eleven quoted captions in the column order that each data row follows.
const QByteArray kHeaderLine = "\"Fingerprint Name\",\"OS Name\",\"OS Class\",\"OS Vendor\",\"OS URL\",\"Device Type\","
                               "\"Device Vendor\",\"Device URL\",\"Comments\",\"Author\",\"Last Updated\"\r\n";

} // namespace

TEST(CsvExport, WritesTheListInItsOrderWithBackup)
{
    FingerprintDocument document;
    document.append(makeFingerprint(QStringLiteral("Printer"), {{FingerprintField::OSName, QStringLiteral("HP-UX")}}));
    document.append(makeFingerprint(QStringLiteral("Caf\u00e9"),
                                    {{FingerprintField::Comments, QStringLiteral("a, \"quoted\" word")},
                                     {FingerprintField::LastUpdated, QStringLiteral("2024-01-31")}}));
    document.append(makeFingerprint(QStringLiteral("Alpha")));

    ScriptedPrompts prompts;
    Services services;
    services.prompts = &prompts;
    TestFolder folder;
    const QString fileName = folder.write(QStringLiteral("list.csv"), "old export");

    // The return value is the number of rows written. Rows follow append order, not name order. An
    // embedded quote is doubled, and a comma stays inside the quotes.
    EXPECT_EQ(exportFingerprintsToCsvFile(document, fileName, services), 3);
    EXPECT_EQ(
        TestFolder::read(fileName),
        kHeaderLine +
            "\"Printer\",\"HP-UX\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"Caf\xC3\xA9\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"a, \"\"quoted\"\" word\",\"\",\"2024-01-31\"\r\n"
            "\"Alpha\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    // The replaced file's old contents move to a name whose extension starts with ~, here
    // list.~csv.
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("list.~csv"))), QByteArray("old export"));
    EXPECT_EQ(exportedMessage(3), QStringLiteral("3 fingerprints have been exported."));
    // A successful export records no prompt.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(CsvExport, NothingToExportOrNowhereToWrite)
{
    ScriptedPrompts prompts;
    Services services;
    services.prompts = &prompts;
    TestFolder folder;
    FingerprintDocument document;
    // An empty document returns 0 and does not create the file.
    EXPECT_EQ(exportFingerprintsToCsvFile(document, folder.path(QStringLiteral("empty.csv")), services), 0);
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("empty.csv"))));

    document.append(makeFingerprint(QStringLiteral("x")));
    const QString unwritable = folder.path(QStringLiteral("missing/list.csv"));
    // A missing folder also returns 0 and records exactly one error prompt naming the path.
    EXPECT_EQ(exportFingerprintsToCsvFile(document, unwritable, services), 0);
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains(unwritable));
}
