#pragma once

#include "core/refdata/flat_file.h"

#include <QString>
#include <QStringList>

// The definition files the editor keeps open: the data-file list, loaded at start-up, and
// the four shared files of the common folder, loaded when first read.
struct DefinitionFiles {
    FlatFile dataFileList; // "Tessaly.def"
    FlatFile dhcpOptions;
    FlatFile dhcpv6Options;
    FlatFile icmpTypes;
    FlatFile vendors;
    QString shippedFolder;

    // Names the files and loads the data-file list: from defFilesPath when it is there, else
    // the shipped one. The shipped files missing in the common folder are copied there first
    // (the user's own files are never overwritten).
    void locate(const QString &commonDefFilesPath, const QString &defFilesPath, const QString &programFolder);

    // The keys of the data-file list: the files the updater offers.
    QStringList dataFileKeys() const { return dataFileList.stringList(); }
};
