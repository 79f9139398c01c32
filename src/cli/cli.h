#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <span>

class Clock;
class HttpClient;
class RegistrySettings;

// What a command of the tool may use besides its arguments.
struct CliContext {
    QTextStream &out;
    QTextStream &err;
    const Clock &clock;
    QString defaultAuthor;                      // the "Default author e-mail address" option
    const RegistrySettings *registry = nullptr; // the editor's settings; null: the defaults
    HttpClient *http = nullptr;                 // null: no command can fetch
};

enum CliExit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// A command's arguments: positionals in order and "--name value" options.
struct CliArguments {
    QStringList positional;
    QHash<QString, QString> options; // "--author" -> value; a flag maps to an empty value

    QString option(const char *name, const QString &fallback = QString()) const
    {
        return options.value(QString::fromLatin1(name), fallback);
    }
    bool has(const char *name) const { return options.contains(QString::fromLatin1(name)); }
};

struct CliCommand {
    const char *name;
    const char *usage;   // the arguments after the command name
    const char *summary; // one line for the overview
    const char *help;    // the rest of the command's help text
    int minPositional;
    int maxPositional;
    const char *valueOptions; // blank-separated options that take a value, e.g. "--author"
    int (*run)(const CliArguments &arguments, CliContext &context);
    const char *flagOptions = ""; // blank-separated options without a value, e.g. "--stamps"
};

// The commands of each subsystem, in the order the overview lists them.
std::span<const CliCommand> documentCommands();
std::span<const CliCommand> versionControlCommands();
std::span<const CliCommand> refdataCommands();
std::span<const CliCommand> updateCommands();

// Runs one command line (arguments without the program name); returns the exit code.
int runCli(const QStringList &arguments, CliContext &context);
