#pragma once

#include <QFlags>
#include <QString>

#include <functional>

class UserPrompts;

// Filled by the editor to tell the window system it is alive during a long conversion
// (without running user input); the converters call it once per input line.
using KeepWindowResponsiveHook = std::function<void()>;

// Each converter reads one published registry file and replaces the definition file
// output with its rows, keeping a backup copy of the previous output when backup is set.
// Problems are reported through prompts with the program's messages. Returns true when the
// output was written; the input is never changed.
bool convertDhcpParametersFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                               const KeepWindowResponsiveHook &keepWindowResponsive = {});
bool convertIcmpParametersFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                               const KeepWindowResponsiveHook &keepWindowResponsive = {});
bool convertOuiFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                    const KeepWindowResponsiveHook &keepWindowResponsive = {});
bool convertRegistryCsvFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                            const KeepWindowResponsiveHook &keepWindowResponsive = {});

enum class CleanOption {
    FoldLetters = 0x1,  // accented and look-alike letters become ASCII letters
    FoldQuotes = 0x2,   // typographic quotes become ' and "
    PlainAscii = 0x4,   // special spaces and dashes replaced, other non-ASCII, " and ? dropped
    SingleBlanks = 0x8, // runs of blanks become one
};
Q_DECLARE_FLAGS(CleanOptions, CleanOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(CleanOptions)

constexpr CleanOptions kAllCleanOptions = CleanOptions(CleanOption::FoldLetters) | CleanOption::FoldQuotes |
                                          CleanOption::PlainAscii | CleanOption::SingleBlanks;

// An organisation name of a registry made plain ASCII.
QString cleanRegistryText(const QString &text, CleanOptions options);

// The registry names of the IEEE CSV files (case-sensitive).
bool isKnownRegistry(const QString &name);

// A range of codes in the DHCP and ICMP registries never goes beyond one byte, and a
// registry never has more rows than this; a file that claims more is not a registry.
constexpr int kMaxRegistryCode = 255;
constexpr qsizetype kMaxCodeRows = 65536;
