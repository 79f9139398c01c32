#pragma once

#include "core/platform/services.h"

#include <QString>
#include <QStringList>

class FingerprintDocument;

struct RepositoryFold {
    enum class Status {
        Folded,  // the repository took the dataset's fingerprints
        Skipped, // no such file, a repository, or a root that is not a dataset key: nothing changed
        Failed,  // a file could not be read or written; the error was shown
    };
    Status status = Status::Skipped;
    int updatedFingerprints = 0; // taken from newer repository copies into the dataset file
};

// Folds a dataset file into the repository: one fingerprint element per name with one
// reference per dataset. With updateFile, fingerprints whose repository copy is newer and
// differs are offered for update ("Yes", "No", "No to All", "Yes to All"), and the dataset
// file is written back when one was taken. Both files are replaced atomically. Needs
// services.prompts and services.clock; services.progress shows the status text when set.
RepositoryFold updateRepositoryFromXmlFile(const QString &fileName, const QString &repositoryFileName, bool updateFile,
                                           const Services &services);

// The names of every fingerprint of the repository in document order, sorted ignoring case
// in the user's locale; empty when the file is missing or unreadable.
QStringList repositoryFingerprintNames(const QString &repositoryFileName);

// The editor's "Paste Fingerprint From Repository": takes the seven OS and device texts of
// the repository's fingerprint named name into the document's fingerprint of that name
// after a question, or appends a new fingerprint by defaultAuthor. False when the repository
// has no such fingerprint. The document counts as changed either way when one was found.
// Needs services.prompts and services.clock.
bool pasteFromRepository(FingerprintDocument &document, const QString &name, const QString &repositoryFileName,
                         const QString &defaultAuthor, const Services &services);
