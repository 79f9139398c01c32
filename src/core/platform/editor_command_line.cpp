/*
 * Splits the editor's arguments into an action and the start-up file's arguments, and supplies the
 * help text. Options are read from the front until "--", a lone "-" or the first argument without
 * a dash.
 */
#include "core/platform/editor_command_line.h"

EditorCommandLine parseEditorCommandLine(const QStringList &arguments)
{
    EditorCommandLine line;
    qsizetype i = 0;
    for (; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The "--" itself is dropped: ["--", "-x.xml"] leaves file ["-x.xml"].
        if (argument == QLatin1StringView("--")) {
            ++i;
            break;
        }
        // Help and version return at once, whatever follows them.
        if (argument == QLatin1StringView("--help") || argument == QLatin1StringView("-h")) {
            line.action = EditorCommandLine::Action::Help;
            return line;
        }
        if (argument == QLatin1StringView("--version")) {
            line.action = EditorCommandLine::Action::Version;
            return line;
        }
        // The argument that ends the options stays in the file: ["a", "--help"] gives file ["a",
        // "--help"], and no help is shown.
        if (!argument.startsWith(u'-') || argument == QLatin1StringView("-"))
            break;
        // Any other leading dash argument, such as "-v", stops parsing with a Usage message that
        // names it.
        line.action = EditorCommandLine::Action::Usage;
        line.problem =
            QStringLiteral("unrecognized option '%1'\nTry 'tessaly --help' for more information.").arg(argument);
        return line;
    }
    // With no arguments left the list is empty and the action stays Open.
    line.file = arguments.mid(i);
    return line;
}

QString editorHelpText()
{
    return QStringLiteral("Usage: tessaly [OPTION]... [--] [FILE.xml]\n"
                          "Edit XML files of network fingerprints.\n"
                          "\n"
                          "Opens FILE.xml at start-up; the arguments after the options are joined with blanks into\n"
                          "one path. Without FILE, the last opened file is opened when the option \"Open last\n"
                          "opened file at startup\" is on.\n"
                          "\n"
                          "  -h, --help     print this help and exit\n"
                          "      --version  print the version and exit\n"
                          "      --         end the options: what follows is the file, even if it starts with '-'\n"
                          "\n"
                          "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n"
                          "See also tessaly-cli(1) for working on fingerprint files from scripts.\n");
}
