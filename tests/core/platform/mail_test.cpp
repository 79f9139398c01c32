#include "core/platform/mail.h"
#include "support/memory_clipboard.h"
#include "support/recording_shell.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(URLEncode, KeepsOnlyLettersDigitsApostropheAndEncodesCodeUnits)
{
    struct Case {
        QString text;
        bool spaceAsPlus;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("a-b c.9"), false, QStringLiteral("a%2Db%20c%2E9")},
        {QStringLiteral("a b"), true, QStringLiteral("a+b")},
        {QStringLiteral("it's"), false, QStringLiteral("it's")},
        {QStringLiteral("\r\n@&="), false, QStringLiteral("%0D%0A%40%26%3D")},
        {QString(QChar(0xE9)), false, QStringLiteral("%E9")},
        {QString(QChar(0x20AC)), false, QStringLiteral("%20AC")},
        {QString(QChar(0x92)), false, QString(QChar(0x92))},
        // Each UTF-16 code unit on its own, surrogates included.
        {QString::fromUcs4(U"\U0001F600"), false, QStringLiteral("%D83D%DE00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(urlEncode(c.text, c.spaceAsPlus), c.expected) << c.text.toStdString();
}

TEST(BuildMailURLs, AddKeysOnlyForNonEmptyValuesInOrder)
{
    const MailMessage full{QStringLiteral("a@b.org"), QStringLiteral("c"), QStringLiteral("d"),
                           QStringLiteral("Hi there"), QStringLiteral("x\r\ny")};
    EXPECT_EQ(buildMailtoUrl(full), QStringLiteral("mailto:a%40b%2Eorg?subject=Hi%20there&cc=c&bcc=d&body=x%0D%0Ay"));
    EXPECT_EQ(buildWebMailUrl(full),
              QStringLiteral("https://mail.google.com/mail?view=cm&tf=0&to=a%40b%2Eorg&cc=c&bcc=d"
                             "&su=Hi%20there&body=x%0D%0Ay"));

    const MailMessage subjectOnly{QString(), QString(), QString(), QStringLiteral("S"), QString()};
    EXPECT_EQ(buildMailtoUrl(subjectOnly), QStringLiteral("mailto:?subject=S"));
    EXPECT_EQ(buildWebMailUrl(subjectOnly), QStringLiteral("https://mail.google.com/mail?view=cm&tf=0&su=S"));
}

class ComposeMailTest : public ::testing::Test {
protected:
    // A message whose mailto URL is exactly `length` characters long.
    static MailMessage messageOfMailtoLength(qsizetype length)
    {
        MailMessage message{QStringLiteral("a"), QString(), QString(), QStringLiteral("S"), QString()};
        const qsizetype base = buildMailtoUrl(message).size() + QLatin1StringView("&body=").size();
        message.body = QString(length - base, u'x');
        return message;
    }

    RecordingShell shell;
    ScriptedPrompts prompts;
    MemoryClipboard clipboard;
};

TEST_F(ComposeMailTest, MailtoUpTo2083CharactersIsOpenedLongerGoesToTheMailProgram)
{
    const MailMessage fits = messageOfMailtoLength(2083);
    ASSERT_EQ(buildMailtoUrl(fits).size(), 2083);
    composeMail(fits, EmailTypeDefaultMail, shell, prompts, clipboard);
    EXPECT_EQ(shell.opened, QStringList{buildMailtoUrl(fits)});
    EXPECT_TRUE(shell.mails.isEmpty());

    shell.opened.clear();
    const MailMessage tooLong = messageOfMailtoLength(2084);
    composeMail(tooLong, EmailTypeDefaultMail, shell, prompts, clipboard);
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(shell.mails.size(), 1);
    EXPECT_EQ(shell.mails[0].to, QStringLiteral("a"));
    EXPECT_EQ(shell.mails[0].subject, QStringLiteral("S"));
    EXPECT_EQ(shell.mails[0].body, tooLong.body);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ComposeMailTest, LongWebMailPutsTheBodyOnTheClipboardAndOpensWithoutBody)
{
    const MailMessage message{QStringLiteral("a@b"), QString(), QString(), QStringLiteral("S"), QString(3000, u'y')};
    composeMail(message, EmailTypeGmail, shell, prompts, clipboard);
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("E-mail body is too large to be passed directly in the Gmail URL. E-mail body "
                                         "will be copied in the clipboard so it can be pasted in Gmail.")});
    EXPECT_EQ(clipboard.text(), message.body);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_FALSE(shell.opened[0].contains(QLatin1StringView("&body=")));
    EXPECT_TRUE(shell.mails.isEmpty());
}

TEST_F(ComposeMailTest, OtherTypesGoStraightToTheMailProgram)
{
    const MailMessage message{QStringLiteral("a@b"), QString(), QString(), QStringLiteral("S"),
                              QStringLiteral("short")};
    composeMail(message, 2, shell, prompts, clipboard);
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(shell.mails.size(), 1);
    EXPECT_EQ(shell.mails[0].body, QStringLiteral("short"));
}

} // namespace
