/*
 * Implements the reference-data commands. convert picks a converter function from a table by its
 * kind name. lookup and vendor load a definition file into a FlatFile and print the value stored
 * under a key. Load problems go to the error stream in the same one-line form StderrPrompts uses,
 * and a missing key gives exit status 1 with nothing printed.
 */
#include "cli/cli.h"
#include "cli/stderr_prompts.h"
#include "core/platform/file_replace.h"
#include "core/refdata/flat_file.h"
#include "core/refdata/registry_converters.h"
#include "core/refdata/vendor_lookup.h"

#include <QFileInfo>

namespace {

using Converter = bool (*)(const QString &, const QString &, bool, UserPrompts &, const KeepWindowResponsiveHook &);

struct ConverterKind {
    const char *name;
    Converter convert;
};

// Searched in order by exact name; the same names are spelled out in the unknown-kind message
// below, which must be kept in step by hand.
const ConverterKind kConverters[] = {
    {"dhcp", convertDhcpParametersFile},
    {"icmp", convertIcmpParametersFile},
    {"oui", convertOuiFile},
    {"csv", convertRegistryCsvFile},
};

int convert(const CliArguments &arguments, CliContext &context)
{
    const QString &kind = arguments.positional[0];
    for (const ConverterKind &converter : kConverters) {
        if (kind != QLatin1StringView(converter.name))
            continue;
        StderrPrompts prompts(context.err);
        // Every kind gets the same arguments, including an empty hook; the converter reports
        // through prompts, and its boolean becomes the exit code.
        return converter.convert(arguments.positional[1], arguments.positional[2], true, prompts, {}) ? ExitOk
                                                                                                      : ExitFailed;
    }
    // An unknown kind is an argument mistake, so the status is 2 rather than 1.
    context.err << "tessaly-cli: convert: unknown registry kind " << kind << " (dhcp, icmp, oui or csv)\n";
    return ExitUsage;
}

// Loads a definition file; reports on the error stream when it is missing or unreadable.
bool loadDefinitionFile(FlatFile &file, const QString &fileName, CliContext &context)
{
    file.fileName = fileName;
    QString reason;
    // A path that is not a regular file is reported with notAFileReason without calling
    // initialize; otherwise initialize's own reason is used when it fails.
    if (!QFileInfo(fileName).isFile())
        reason = notAFileReason(fileName);
    else if (file.initialize(&reason))
        return true;
    // message turns the \r into a blank, so the path and the reason print on one line.
    context.err << StderrPrompts::message(QStringLiteral("Cannot read \"%1\".\r%2").arg(fileName, reason)) << '\n';
    return false;
}

int lookup(const CliArguments &arguments, CliContext &context)
{
    FlatFile file;
    if (!loadDefinitionFile(file, arguments.positional[0], context))
        return ExitFailed;
    const QString &key = arguments.positional[1];
    // A negative index means no row has the key, and the command exits without any message.
    if (file.indexOfValue(key) < 0)
        return ExitFailed;
    context.out << file.getValueData(key) << '\n';
    return ExitOk;
}

int vendor(const CliArguments &arguments, CliContext &context)
{
    FlatFile vendors;
    if (!loadDefinitionFile(vendors, arguments.positional[0], context))
        return ExitFailed;
    // The address is turned into the file's key form first; an empty key is treated the same as an
    // unknown vendor.
    const QString key = vendorKeyOfAddress(arguments.positional[1]);
    if (key.isEmpty() || vendors.indexOfValue(key) < 0)
        return ExitFailed;
    context.out << vendors.getValueData(key) << '\n';
    return ExitOk;
}

const CliCommand kRefdataCommands[] = {
    {"convert", "dhcp|icmp|oui|csv IN OUT", "convert a public registry file into a definition file",
     "Reads IN as published (dhcp: the IANA BOOTP/DHCP parameters text, icmp: the IANA ICMP\n"
     "parameters text, oui: the IEEE oui.txt, csv: an IEEE registry in CSV form) and replaces\n"
     "the definition file OUT with its rows, keeping the previous OUT as its backup.\n"
     "Exit status 1 when nothing was written.\n",
     3, 3, "", convert},
    {"lookup", "DEF_FILE KEY", "print the value of a key in a definition file",
     "Prints the value of the first row keyed KEY (exact, case-sensitive) in DEF_FILE.\n"
     "Exit status 1, printing nothing, when no row has that key.\n",
     2, 2, "", lookup},
    {"vendor", "VENDORS_DEF ADDRESS", "print the vendor of a hardware address",
     "Prints the organisation that owns the address block of ADDRESS (00:0c:29:aa:bb:cc,\n"
     "00-0c-29-aa-bb-cc, 000c.29aa.bbcc or 000c29aabbcc) in the vendors file VENDORS_DEF.\n"
     "Exit status 1, printing nothing, when the vendor is unknown.\n",
     2, 2, "", vendor},
};

} // namespace

std::span<const CliCommand> refdataCommands()
{
    return kRefdataCommands;
}
