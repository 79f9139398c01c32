#pragma once

#include "core/model/category.h"

#include <QDate>
#include <QString>

#include <optional>

struct DocumentHeader;
class FingerprintDocument;
class UserPrompts;

// What the "File Properties" dialog shows and returns. A date the document does not have is
// shown blank while the picker holds today.
struct FileProperties {
    QDate created;
    bool createdBlank = false;
    QDate lastUpdated;
    bool lastUpdatedBlank = false;
    QString author;
    QString lastEditedBy;
    QString lastEditedWith;
    std::optional<Category> category;
};

// The dialog's values for a document's header. Fails with the error text when a stored date
// is no valid date.
bool filePropertiesOf(const DocumentHeader &header, const QDate &today, FileProperties *properties, QString *error);

// OK in the dialog: a changed category of a document with fingerprints is taken only after
// the question (and then every test is deleted); the dates (a blank one as the date the
// picker holds) and texts are always taken; the document becomes modified. Returns true when
// the category changed.
bool applyFileProperties(FingerprintDocument &document, const FileProperties &properties, UserPrompts &prompts);

// New: the header of a new, empty document.
void applyNewDocument(FingerprintDocument &document, const FileProperties &properties);
