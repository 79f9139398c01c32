/*
 * Dispatches a tessaly-cli command line. The first argument picks a command from the subsystems'
 * tables, and the rest is split into positionals and options by that command's option lists. The
 * command's run function then gets them together with the context. Help requests, --version,
 * unknown commands and wrong argument counts are answered here: help goes to standard output, and
 * mistakes go to standard error followed by the relevant help. The command list is rebuilt from
 * the four tables on each call.
 */
#include "cli/cli.h"

#include "core/platform/program_info.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Concatenates the tables in document, version-control, refdata, update order, which is both the
// overview's order and the search order, so if two commands shared a name the earlier table would
// win.
std::vector<CliCommand> allCommands()
{
    std::vector<CliCommand> commands;
    for (const auto group : {documentCommands(), versionControlCommands(), refdataCommands(), updateCommands()})
        commands.insert(commands.end(), group.begin(), group.end());
    return commands;
}

bool isHelpOption(const QString &argument)
{
    return argument == QLatin1StringView("--help") || argument == QLatin1StringView("-h");
}

// Linear search returning a pointer into commands, valid only while that vector lives.
const CliCommand *findCommand(const std::vector<CliCommand> &commands, const QString &name)
{
    for (const CliCommand &command : commands) {
        if (name == QLatin1StringView(command.name))
            return &command;
    }
    return nullptr;
}

// Splits the arguments after the command name; returns false with *problem set when an
// option is unknown or lacks its value. After "--" every argument is positional.
bool parseArguments(const QStringList &arguments, const CliCommand &command, CliArguments *parsed, bool *help,
                    QString *problem)
{
    // Option names come from blank-separated strings in the command's table entry; an empty string
    // gives an empty list, so every such argument is then either unknown or positional.
    const QStringList valueOptions = QString::fromLatin1(command.valueOptions).split(u' ', Qt::SkipEmptyParts);
    const QStringList flagOptions = QString::fromLatin1(command.flagOptions).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1StringView("--")) {
            parsed->positional.append(arguments.mid(i + 1));
            break;
        }
        // A help option only sets the flag and parsing continues, so a later unknown option still
        // makes the whole call fail.
        if (isHelpOption(argument)) {
            *help = true;
        } else if (valueOptions.contains(argument)) {
            if (i + 1 >= arguments.size()) {
                *problem = QStringLiteral("missing value for %1").arg(argument);
                return false;
            }
            // ++i consumes the next argument whatever it is, so "--author --help" takes "--help"
            // as the author; insert replaces an earlier value, so the last repeat of an option
            // wins.
            parsed->options.insert(argument, arguments[++i]);
        } else if (flagOptions.contains(argument)) {
            parsed->options.insert(argument, QString());
        } else if (argument.startsWith(QLatin1StringView("--")) && argument.size() > 2) {
            *problem = QStringLiteral("unknown option %1").arg(argument);
            return false;
        } else {
            parsed->positional.append(argument);
        }
    }
    return true;
}

void printOverview(QTextStream &stream)
{
    stream << "Usage: tessaly-cli COMMAND [ARGUMENTS]\n\n"
              "Works on Tessaly fingerprint and definition files without the editor.\n\nCommands:\n";
    const std::vector<CliCommand> commands = allCommands();
    // The column is the longest name plus two, e.g. "export-fingerprint" with 18 characters gives
    // 20, so every summary starts in the same column.
    int width = 0;
    for (const CliCommand &command : commands)
        width = std::max(width, int(std::strlen(command.name)) + 2);
    for (const CliCommand &command : commands)
        stream << "  " << qSetFieldWidth(width) << Qt::left << command.name << qSetFieldWidth(0) << command.summary
               << '\n';
    stream << "\nOptions:\n"
              "  -h, --help   print this help and exit\n"
              "  --version    print the version and exit\n"
              "\nRun 'tessaly-cli help COMMAND' or 'tessaly-cli COMMAND --help' for the arguments of a\n"
              "command; '--' ends its options.\n"
              "Exit status: 0 done, 1 failed (messages on standard error), 2 wrong arguments;\n"
              "'diff' and 'merge' tell theirs in their help.\n";
}

void printCommandHelp(QTextStream &stream, const CliCommand &command)
{
    stream << "Usage: tessaly-cli " << command.name << ' ' << command.usage << "\n\n" << command.help;
}

} // namespace

int runCli(const QStringList &arguments, CliContext &context)
{
    if (arguments.isEmpty()) {
        context.err << "tessaly-cli: missing command\n\n";
        printOverview(context.err);
        return ExitUsage;
    }
    const std::vector<CliCommand> commands = allCommands();
    const QString &name = arguments.first();
    // "help" alone acts like --help; "help X Y" falls to the branch below and is reported as a
    // wrong number of arguments.
    if (isHelpOption(name) || (name == QLatin1StringView("help") && arguments.size() == 1)) {
        printOverview(context.out);
        return ExitOk;
    }
    if (name == QLatin1StringView("--version")) {
        context.out << versionText(QStringLiteral("tessaly-cli"));
        return ExitOk;
    }
    if (name == QLatin1StringView("help")) {
        // "help COMMAND" is "COMMAND --help".
        const CliCommand *command = arguments.size() == 2 ? findCommand(commands, arguments[1]) : nullptr;
        if (command) {
            printCommandHelp(context.out, *command);
            return ExitOk;
        }
        context.err << "tessaly-cli: help: "
                    << (arguments.size() == 2 ? QStringLiteral("unknown command: ") + arguments[1]
                                              : QStringLiteral("wrong number of arguments"))
                    << "\n\n";
        printOverview(context.err);
        return ExitUsage;
    }
    const CliCommand *command = findCommand(commands, name);
    if (!command) {
        context.err << "tessaly-cli: unknown command: " << name << "\n\n";
        printOverview(context.err);
        return ExitUsage;
    }
    CliArguments parsed;
    bool help = false;
    QString problem;
    // mid(1) drops the command name, so the parser sees only what follows it.
    const bool understood = parseArguments(arguments.mid(1), *command, &parsed, &help, &problem);
    // Help is printed only when parsing succeeded; a parse problem is reported even if --help was
    // also given.
    if (understood && help) {
        printCommandHelp(context.out, *command);
        return ExitOk;
    }
    const auto count = parsed.positional.size();
    // The count is judged only after a clean parse so it cannot hide the parser's message; e.g.
    // "lookup FILE" has one positional, below the minimum of two, and exits with 2.
    if (understood && (count < command->minPositional || count > command->maxPositional))
        problem = QStringLiteral("wrong number of arguments");
    if (!problem.isEmpty()) {
        context.err << "tessaly-cli: " << command->name << ": " << problem << '\n';
        printCommandHelp(context.err, *command);
        return ExitUsage;
    }
    // The command's own return value becomes the process's exit status.
    return command->run(parsed, context);
}
