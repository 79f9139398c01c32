#pragma once

#include <QString>

// True when the file's root element is the REPOSITORY category's. Only the start of the file
// is read, so a large repository costs nothing to recognise.
bool isRepositoryFile(const QString &fileName);

// What resetting the repository did with the named file.
struct RepositoryReset {
    enum class Outcome { Deleted, Missing, NotRepository, Failed };
    Outcome outcome = Outcome::Missing;
    QString reason; // why a delete failed

    // The file is still there afterwards.
    bool fileRemains() const { return outcome == Outcome::NotRepository || outcome == Outcome::Failed; }
};

// The message for a reset that left the file in place; empty when nothing is to be said.
QString repositoryKeptMessage(const QString &fileName, const RepositoryReset &reset);

// Deletes the repository file. A file that is not a repository (a dataset named by mistake,
// a file that is no XML) is never deleted: losing it would be losing the user's data.
RepositoryReset resetRepositoryFile(const QString &fileName);
