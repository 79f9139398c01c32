/*
 * Checks how editor arguments become an action and a file. Options count only before the first
 * other argument; after it, every argument, option-like or not, is a part of the file. An unknown
 * option asks for usage with a problem text naming it.
 */
#include "core/platform/editor_command_line.h"

#include <gtest/gtest.h>

TEST(EditorCommandLine, OptionsOnlyBeforeTheFile)
{
    using Action = EditorCommandLine::Action;
    struct Case {
        QStringList arguments;
        Action action;
        QStringList file;
    };
    // "--" ends the options without becoming a part of the file, a lone "-" is a file, and a help
    // option wins even when a file follows.
    const Case cases[] = {
        {{}, Action::Open, {}},
        {{QStringLiteral("--help")}, Action::Help, {}},
        {{QStringLiteral("-h"), QStringLiteral("a.xml")}, Action::Help, {}},
        {{QStringLiteral("--version")}, Action::Version, {}},
        {{QStringLiteral("--bogus"), QStringLiteral("a.xml")}, Action::Usage, {}},
        // An unquoted path with blanks keeps every part, option-like or not.
        {{QStringLiteral("/tmp/My"), QStringLiteral("--help.xml")},
         Action::Open,
         {QStringLiteral("/tmp/My"), QStringLiteral("--help.xml")}},
        {{QStringLiteral("--"), QStringLiteral("--version.xml")}, Action::Open, {QStringLiteral("--version.xml")}},
        {{QStringLiteral("-")}, Action::Open, {QStringLiteral("-")}},
    };
    for (const Case &c : cases) {
        const EditorCommandLine line = parseEditorCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.file, c.file) << c.arguments.join(u' ').toStdString();
    }
    EXPECT_TRUE(parseEditorCommandLine({QStringLiteral("--bogus")})
                    .problem.startsWith(QStringLiteral("unrecognized option '--bogus'")));
}
