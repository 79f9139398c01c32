#pragma once

#include <QString>
#include <QStringList>

class FlatFile;

// The lists of the test dialogs' pickers. An entry is "code = description"; its code is the
// text before the first " = " (all of it when there is none).
QString codeOfEntry(const QString &entry);

struct PickerLists {
    QStringList available;
    QStringList selected;
};

// DHCP and DHCPv6 options: every row of the definition file is available (its description
// up to the first "|"); the field's codes, split at ",", are selected in their order even
// when the file does not know them, and leave the available list.
PickerLists optionsPickerLists(const FlatFile &options, const QString &field);
// TCP flags: the eight flags; every character of the field is one selected code.
PickerLists tcpFlagsPickerLists(const QString &field);

// The field rebuilt from the selected entries' codes: options joined by "," without empty or
// repeated codes, flags written one after the other.
QString optionsFieldOf(const QStringList &selected);
QString tcpFlagsFieldOf(const QStringList &selected);

// The ICMP picker: a type entry per row of the types file; the code entries of a type
// (compared as text, exactly), "0 = No Code" for any other.
QStringList icmpTypeEntries(const FlatFile &types);
QStringList icmpCodeEntries(const QString &typeCode);
