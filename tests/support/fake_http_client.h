#pragma once

#include "core/net/http_client.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>

#include <functional>

// Serves canned answers by URL and records every request. A URL it does not know fails as
// an unreachable host would.
class FakeHttpClient final : public HttpClient {
public:
    struct Answer {
        int statusCode = 200;
        QString reasonPhrase = QStringLiteral("OK");
        QByteArray body;
        bool announceLength = true;
        QString error; // not empty: the transfer fails with this reason and no status
    };
    struct Request {
        QString method; // "HEAD" or "GET"
        HttpRequest request;
    };

    void serve(const QString &url, const Answer &answer) { answers_.insert(url, answer); }
    void serve(const QString &url, const QByteArray &body)
    {
        Answer answer;
        answer.body = body;
        serve(url, answer);
    }

    HttpResponse head(const HttpRequest &request) override
    {
        requests.append({QStringLiteral("HEAD"), request});
        HttpResponse response = respond(request.url);
        if (response.outcome != HttpResponse::Outcome::Failed && answers_.value(request.url).announceLength)
            response.contentLength = answers_.value(request.url).body.size();
        return response;
    }

    HttpResponse get(const HttpRequest &request, QIODevice &body, const DataHandler &onData) override
    {
        requests.append({QStringLiteral("GET"), request});
        aborted_ = false;
        HttpResponse response = respond(request.url);
        if (response.outcome != HttpResponse::Outcome::Completed)
            return response;
        const QByteArray data = answers_.value(request.url).body;
        for (qsizetype at = 0; at < data.size(); at += chunkSize) {
            const QByteArray chunk = data.mid(at, chunkSize);
            body.write(chunk);
            response.received += chunk.size();
            if (onData)
                onData(response.received);
            if (duringGet) {
                const auto action = std::exchange(duringGet, {});
                action();
            }
            if (aborted_) {
                response.outcome = HttpResponse::Outcome::Aborted;
                return response;
            }
        }
        return response;
    }

    void abort() override
    {
        aborted_ = true;
        ++aborts;
    }

    QList<Request> requests;
    int aborts = 0;
    qsizetype chunkSize = 4096;
    // Runs once, inside the next GET, after its first chunk was delivered (a test presses
    // Cancel there, as a user would during a download).
    std::function<void()> duringGet;

private:
    HttpResponse respond(const QString &url) const
    {
        HttpResponse response;
        const auto found = answers_.constFind(url);
        if (found == answers_.cend()) {
            response.error = QStringLiteral("Could not resolve host");
            return response;
        }
        if (!found->error.isEmpty()) {
            response.error = found->error;
            return response;
        }
        response.statusCode = found->statusCode;
        response.reasonPhrase = found->reasonPhrase;
        response.outcome =
            found->statusCode >= 400 ? HttpResponse::Outcome::HttpError : HttpResponse::Outcome::Completed;
        return response;
    }

    QHash<QString, Answer> answers_;
    bool aborted_ = false;
};
