/*
 * Turns responses into the texts that status rows show, stripping control characters from server
 * text. Each job also registers itself with its client for as long as it lives, which lets
 * abortAll() reach every live job.
 */
#include "core/net/http_client.h"

#include <QCoreApplication>

QString HttpResponse::failureReason() const
{
    switch (outcome) {
    case Outcome::HttpError:
        // "404" and "Not Found" give "404 Not Found"; an empty phrase leaves "404 " and trimmed()
        // drops the space.
        return withoutControlCharacters(QString::number(statusCode) + u' ' + reasonPhrase).trimmed();
    case Outcome::Failed:
        return withoutControlCharacters(error);
    case Outcome::Completed:
    case Outcome::Aborted:
        break;
    }
    return QString();
}

QString HttpResponse::failureText() const
{
    const QString reason = failureReason();
    // Completed and Aborted have no reason, so they show no text.
    return reason.isEmpty() ? QString() : failedText(reason);
}

QString failedText(const QString &reason)
{
    return QCoreApplication::translate("HttpClient", "Failed: ") + reason;
}

// "a\tb" becomes "a b", and an escape character (category Cc) is dropped outright.
QString withoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            clean += u' ';
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            clean += c;
    }
    return clean;
}

HttpJob::HttpJob(HttpClient &client) : client_(&client)
{
    // Added here and removed in the destructor, so the list holds only live jobs.
    client_->jobs_.append(this);
}

HttpJob::~HttpJob()
{
    client_->jobs_.removeOne(this);
}

void HttpClient::abortAll()
{
    // A handler of an abort may delete other jobs: abort what is still listed, one by one.
    const QList<HttpJob *> jobs = jobs_;
    for (HttpJob *job : jobs) {
        // The contains() check skips jobs deleted by an earlier abort's handler.
        if (jobs_.contains(job) && job->isRunning())
            job->abort();
    }
}
