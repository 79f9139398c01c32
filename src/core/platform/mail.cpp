#include "core/platform/mail.h"

#include "core/platform/clipboard.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"

#include <QCoreApplication>

namespace {

void appendParameter(QString &url, const char *key, const QString &value)
{
    if (value.isEmpty())
        return;
    url += QLatin1StringView(key);
    url += urlEncode(value);
}

} // namespace

QString urlEncode(const QString &text, bool spaceAsPlus)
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

QString buildMailtoUrl(const MailMessage &message)
{
    QString url = QStringLiteral("mailto:") + urlEncode(message.to);
    appendParameter(url, "?subject=", message.subject);
    appendParameter(url, "&cc=", message.cc);
    appendParameter(url, "&bcc=", message.bcc);
    appendParameter(url, "&body=", message.body);
    return url;
}

QString buildWebMailUrl(const MailMessage &message)
{
    QString url = QStringLiteral("https://mail.google.com/mail?view=cm&tf=0");
    appendParameter(url, "&to=", message.to);
    appendParameter(url, "&cc=", message.cc);
    appendParameter(url, "&bcc=", message.bcc);
    appendParameter(url, "&su=", message.subject);
    appendParameter(url, "&body=", message.body);
    return url;
}

bool sendMailThroughMapi(Shell &shell, const QString &recipient, const QString &subject, const QString &body)
{
    return shell.composeMail(recipient, subject, body);
}

void composeMail(const MailMessage &message, int emailType, Shell &shell, UserPrompts &prompts, Clipboard &clipboard)
{
    QString url;
    if (emailType == EmailTypeDefaultMail)
        url = buildMailtoUrl(message);
    else if (emailType == EmailTypeGmail)
        url = buildWebMailUrl(message);

    if (!url.isEmpty() && url.size() <= kMaxMailURLLength) {
        shellOpen(shell, url);
        return;
    }
    if (emailType == EmailTypeGmail) {
        prompts.information(QCoreApplication::translate(
            "ComposeMail", "E-mail body is too large to be passed directly in the Gmail URL. E-mail body will be "
                           "copied in the clipboard so it can be pasted in Gmail."));
        clipboard.setText(message.body);
        MailMessage withoutBody = message;
        withoutBody.body.clear();
        shellOpen(shell, buildWebMailUrl(withoutBody));
        return;
    }
    sendMailThroughMapi(shell, message.to, message.subject, message.body);
}
