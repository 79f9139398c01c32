#include "core/platform/mail.h"

#include "core/platform/clipboard.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"

#include <QCoreApplication>

namespace {

void AppendParameter(QString &url, const char *key, const QString &value)
{
    if (value.isEmpty())
        return;
    url += QLatin1StringView(key);
    url += URLEncode(value);
}

} // namespace

QString URLEncode(const QString &text, bool spaceAsPlus)
{
    QString encoded;
    encoded.reserve(text.size() * 3);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' && spaceAsPlus) {
            encoded += u'+';
        } else if (u == u'\'' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                   u == 0x92) {
            encoded += c;
        } else {
            encoded += u'%';
            encoded += QString::number(u, 16).toUpper().rightJustified(2, u'0');
        }
    }
    return encoded;
}

QString BuildMailtoURL(const MailMessage &message)
{
    QString url = QStringLiteral("mailto:") + URLEncode(message.to);
    AppendParameter(url, "?subject=", message.subject);
    AppendParameter(url, "&cc=", message.cc);
    AppendParameter(url, "&bcc=", message.bcc);
    AppendParameter(url, "&body=", message.body);
    return url;
}

QString BuildWebMailURL(const MailMessage &message)
{
    QString url = QStringLiteral("https://mail.google.com/mail?view=cm&tf=0");
    AppendParameter(url, "&to=", message.to);
    AppendParameter(url, "&cc=", message.cc);
    AppendParameter(url, "&bcc=", message.bcc);
    AppendParameter(url, "&su=", message.subject);
    AppendParameter(url, "&body=", message.body);
    return url;
}

bool SendMailThroughMAPI(Shell &shell, const QString &recipient, const QString &subject, const QString &body)
{
    return shell.composeMail(recipient, subject, body);
}

void ComposeMail(const MailMessage &message, int emailType, Shell &shell, UserPrompts &prompts, Clipboard &clipboard)
{
    QString url;
    if (emailType == EmailTypeDefaultMail)
        url = BuildMailtoURL(message);
    else if (emailType == EmailTypeGmail)
        url = BuildWebMailURL(message);

    if (!url.isEmpty() && url.size() <= kMaxMailURLLength) {
        ShellOpen(shell, url);
        return;
    }
    if (emailType == EmailTypeGmail) {
        prompts.information(QCoreApplication::translate(
            "ComposeMail", "E-mail body is too large to be passed directly in the Gmail URL. E-mail body will be "
                           "copied in the clipboard so it can be pasted in Gmail."));
        clipboard.setText(message.body);
        MailMessage withoutBody = message;
        withoutBody.body.clear();
        ShellOpen(shell, BuildWebMailURL(withoutBody));
        return;
    }
    SendMailThroughMAPI(shell, message.to, message.subject, message.body);
}
