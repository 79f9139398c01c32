#pragma once

#include <QString>

class Shell;
class UserPrompts;
class Clipboard;

// The longest URL handed to the shell; longer messages take another way.
constexpr qsizetype kMaxMailURLLength = 2083;

// The "E-mail Type" option.
enum EmailType { EmailTypeDefaultMail = 0, EmailTypeGmail = 1 };

struct MailMessage {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
};

// Percent-encodes UTF-16 code units: the apostrophe, digits, ASCII letters and U+0092 pass;
// everything else becomes "%" and at least two upper-case hexadecimal digits.
QString urlEncode(const QString &text, bool spaceAsPlus = false);

QString buildMailtoUrl(const MailMessage &message);
// The Gmail compose page.
QString buildWebMailUrl(const MailMessage &message);

// The desktop's mail program with its compose window (xdg-email); true when it accepted.
bool sendMailThroughMapi(Shell &shell, const QString &recipient, const QString &subject, const QString &body);

// Hands the message to the user's mail program or web mail. Uses shell, prompts and
// clipboard; failures of the shell are not reported.
void composeMail(const MailMessage &message, int emailType, Shell &shell, UserPrompts &prompts, Clipboard &clipboard);
