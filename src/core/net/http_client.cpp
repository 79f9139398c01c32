#include "core/net/http_client.h"

#include <QCoreApplication>

QString HttpResponse::failureText() const
{
    const QString failed = QCoreApplication::translate("HttpClient", "Failed: ");
    switch (outcome) {
    case Outcome::HttpError:
        return failed + QString::number(statusCode) + u' ' + reasonPhrase;
    case Outcome::Failed:
        return failed + error;
    case Outcome::Completed:
    case Outcome::Aborted:
        break;
    }
    return QString();
}
