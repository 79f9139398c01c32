#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class FlatFile;

// Registry downloads and definition files are a few megabytes; anything far larger is not
// one of them and is refused instead of filling memory.
constexpr qint64 kMaxReferenceFileSize = qint64(64) * 1024 * 1024;

// Reads a whole reference file of at most kMaxReferenceFileSize bytes; false with the
// reason in *error otherwise.
bool readReferenceFile(const QString &fileName, QByteArray *bytes, QString *error);

// The definition files shipped with the program, by their file names.
QStringList shippedDefinitionFileNames();

// Copies every shipped definition file that is missing in commonDefFilesPath there (the
// folder is made when needed); existing files, the user's own, are never overwritten.
// Returns false with the reason in *error when a copy fails.
bool provideSharedDefinitionFiles(const QString &shippedFolder, const QString &commonDefFilesPath,
                                  QString *error = nullptr);

// Where the data-file list is read: defFilesPath when it holds the file, else the shipped
// data folder.
QString dataFileListPath(const QString &defFilesPath, const QString &shippedFolder);

// Loads a definition file component before it is first read (a count below zero): when its
// file is missing, the shipped file of the same name is copied there first. False with the
// reason in *error when the copy or the read fails; the component is loaded (maybe empty)
// all the same.
bool loadOnFirstUse(FlatFile &file, const QString &shippedFolder, QString *error = nullptr);
