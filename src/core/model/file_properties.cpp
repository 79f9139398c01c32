/*
 * Converts between a document header's stored dates and texts and the values the File Properties
 * dialog edits, and writes them back. filePropertiesOf() parses both dates, turning a blank one
 * into today plus a blank flag; applyFileProperties() applies the values inside one undo step,
 * asking before a category change that deletes tests; applyNewDocument() empties the document and
 * gives it a fresh header and history.
 */
#include "core/model/file_properties.h"

#include "core/model/fingerprint_document.h"
#include "core/platform/user_prompts.h"
#include "core/text/program_dates.h"

#include <QCoreApplication>

namespace {

bool readDate(const QString &text, const QDate &today, QDate *date, bool *blank, QString *error)
{
    *blank = text.isEmpty();
    // An empty stored date is reported blank and given today, so the picker always holds a valid
    // date.
    if (*blank) {
        *date = today;
        return true;
    }
    const std::optional<QDate> parsed = parseProgramDate(text);
    if (!parsed) {
        *error = notADateMessage(text);
        return false;
    }
    *date = *parsed;
    return true;
}

void takeTexts(DocumentHeader &header, const FileProperties &properties)
{
    header.created = isoDate(properties.created);
    header.lastUpdated = isoDate(properties.lastUpdated);
    header.author = properties.author;
    header.lastEditedBy = properties.lastEditedBy;
    header.lastEditedWith = properties.lastEditedWith;
}

} // namespace

bool filePropertiesOf(const DocumentHeader &header, const QDate &today, FileProperties *properties, QString *error)
{
    FileProperties result;
    // The || short-circuits: a bad created date is reported without parsing the other one, and
    // *properties is left untouched on any failure.
    if (!readDate(header.created, today, &result.created, &result.createdBlank, error) ||
        !readDate(header.lastUpdated, today, &result.lastUpdated, &result.lastUpdatedBlank, error))
        return false;
    result.author = header.author;
    result.lastEditedBy = header.lastEditedBy;
    result.lastEditedWith = header.lastEditedWith;
    result.category = header.category;
    *properties = result;
    return true;
}

bool applyFileProperties(FingerprintDocument &document, const FileProperties &properties, UserPrompts &prompts)
{
    EditScope edit(document, QCoreApplication::translate("EditHistory", "Change File Properties"));
    DocumentHeader header = document.header();
    bool categoryChanged = false;
    // The category is taken only when one was given, it differs, the document has fingerprints and
    // the user confirms; in every other case the header keeps its category while the texts below
    // are still taken.
    if (properties.category && *properties.category != header.category && !document.isEmpty() &&
        prompts.confirm(QCoreApplication::translate(
            "FileProperties", "Changing the category will cause all tests do be deleted. Do you want to continue?"))) {
        header.category = *properties.category;
        document.clearTestDataLists();
        categoryChanged = true;
    }
    takeTexts(header, properties);
    document.setHeader(header);
    document.setModified(true);
    return categoryChanged;
}

void applyNewDocument(FingerprintDocument &document, const FileProperties &properties)
{
    DocumentHeader header;
    // With no category chosen the new document is DHCP.
    header.category = properties.category.value_or(Category::DHCP);
    takeTexts(header, properties);
    document.beginReset();
    document.clearFingerprints();
    document.endReset();
    document.setHeader(header);
    document.setFileName(QString());
    document.setModified(true);
    // The history is reset after setModified(true), so the new history has no clean state to
    // return to.
    document.resetHistory();
}
