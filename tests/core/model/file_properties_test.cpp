/*
 * Checks how header text becomes editable file properties and how edited properties go back into a
 * document. filePropertiesOf reads a header against a given current date and reports text that
 * does not parse as a date. applyFileProperties writes the dates and the author back. It changes
 * the category only when the document holds fingerprints and the prompt is answered Yes, and then
 * it empties those fingerprints' tests.
 */
#include "core/model/file_properties.h"
#include "support/document_builder.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace {

// Passed as the current date, so a blank created date resolves to it and the header later reads
// "2026-12-12".
const QDate kToday(2026, 12, 12);
// Compared word for word with the text that applyFileProperties puts to the confirm prompt.
const QString kQuestion =
    QStringLiteral("Changing the category will cause all tests do be deleted. Do you want to continue?");

// Replaces the whole header with a TCP one whose lastUpdated has no zero padding, and returns the
// document so the call can be nested in another.
FingerprintDocument &withHeader(FingerprintDocument &document, const QString &created)
{
    DocumentHeader header;
    header.category = Category::TCP;
    header.created = created;
    header.lastUpdated = QStringLiteral("2024-5-6");
    header.author = QStringLiteral("a@x");
    document.setHeader(header);
    return document;
}

} // namespace

TEST(FileProperties, ShowsTheHeaderAndBlankDates)
{
    FingerprintDocument document;
    FileProperties properties;
    QString error;
    ASSERT_TRUE(filePropertiesOf(withHeader(document, QString()).header(), kToday, &properties, &error));
    EXPECT_TRUE(properties.createdBlank);
    EXPECT_EQ(properties.created, kToday);
    EXPECT_FALSE(properties.lastUpdatedBlank);
    EXPECT_EQ(properties.lastUpdated, QDate(2024, 5, 6));
    EXPECT_EQ(properties.category, Category::TCP);

    // OK without a change: a blank date becomes the date it holds, and Save is enabled.
    ScriptedPrompts prompts;
    // Returns false because the category is unchanged, and the dates are written back zero-padded:
    // "2024-5-6" becomes "2024-05-06".
    EXPECT_FALSE(applyFileProperties(document, properties, prompts));
    EXPECT_EQ(document.header().created, QStringLiteral("2026-12-12"));
    EXPECT_EQ(document.header().lastUpdated, QStringLiteral("2024-05-06"));
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A text that does not parse as a date makes filePropertiesOf return false, and the error
    // quotes that text.
    withHeader(document, QStringLiteral("13/01/2024"));
    EXPECT_FALSE(filePropertiesOf(document.header(), kToday, &properties, &error));
    EXPECT_EQ(error, QStringLiteral("'13/01/2024' is not a valid date"));
}

TEST(FileProperties, CategoryChangesOnlyWithConsentAndFingerprints)
{
    FileProperties properties;
    properties.category = Category::DNS;
    properties.author = QStringLiteral("new@x");

    FingerprintDocument empty;
    ScriptedPrompts silent;
    // With no fingerprints there is no question, since the prompts hold no answer. The category
    // stays TCP and false is returned, yet the author still changes.
    EXPECT_FALSE(applyFileProperties(withHeader(empty, QString()), properties, silent));
    EXPECT_EQ(empty.category(), Category::TCP);
    EXPECT_EQ(empty.header().author, QStringLiteral("new@x"));

    // Each answer gets a fresh document with one fingerprint holding one TCP test, so both
    // outcomes start alike.
    for (const auto answer : {UserPrompts::Answer::No, UserPrompts::Answer::Yes}) {
        FingerprintDocument document;
        withHeader(document, QString());
        Fingerprint fingerprint = makeFingerprint(QStringLiteral("f"));
        fingerprint.tests().push_back(TestData(Category::TCP));
        document.append(fingerprint);
        ScriptedPrompts prompts;
        prompts.queueAnswer(answer);
        const bool yes = answer == UserPrompts::Answer::Yes;
        EXPECT_EQ(applyFileProperties(document, properties, prompts), yes);
        EXPECT_EQ(prompts.texts(QStringLiteral("confirm")), QStringList{kQuestion});
        EXPECT_EQ(document.category(), yes ? Category::DNS : Category::TCP);
        EXPECT_EQ(document.count(), 1);
        // Yes keeps the fingerprint but removes its tests, while No leaves the category and tests
        // alone; the author is applied either way.
        EXPECT_EQ(document.at(0).tests().size(), yes ? 0u : 1u);
        EXPECT_EQ(document.header().author, QStringLiteral("new@x"));
    }
}
