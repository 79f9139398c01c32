#pragma once

#include "core/net/http_client.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QTimer>

#include <functional>

// Serves canned answers by URL and records every request. A URL it does not know fails as
// an unreachable host would. Jobs answer from the event loop, as real ones do: a GET's body
// comes in chunks, one per turn of the loop, each followed by progress().
class FakeHttpClient final : public HttpClient {
public:
    struct Answer {
        int statusCode = 200;
        QString reasonPhrase = QStringLiteral("OK");
        QByteArray body;
        bool announceLength = true;
        QString error;    // not empty: the transfer fails with this reason and no status
        QString getError; // not empty: HEAD answers, GET fails with this reason (the line dropped)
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
    // An answer with an HTTP error status.
    static Answer status(int code, const QString &phrase)
    {
        Answer answer;
        answer.statusCode = code;
        answer.reasonPhrase = phrase;
        return answer;
    }

    std::unique_ptr<HttpJob> head(const HttpRequest &request) override
    {
        return std::make_unique<Job>(*this, QStringLiteral("HEAD"), request, nullptr);
    }
    std::unique_ptr<HttpJob> get(const HttpRequest &request, QIODevice &body) override
    {
        return std::make_unique<Job>(*this, QStringLiteral("GET"), request, &body);
    }

    QList<Request> requests;
    int aborts = 0;
    qsizetype chunkSize = 4096;
    // Runs once, in the next GET, after its first chunk was delivered (a test presses Cancel
    // there, as a user would during a download).
    std::function<void()> duringGet;

private:
    class Job final : public HttpJob {
    public:
        Job(FakeHttpClient &client, QString method, HttpRequest request, QIODevice *body)
            : HttpJob(client), client_(client), method_(std::move(method)), request_(std::move(request)), body_(body)
        {
        }

        void start() override
        {
            if (isRunning())
                return;
            setRunning(true);
            aborted_ = false;
            client_.requests.append({method_, request_});
            response_ = client_.respond(request_.url);
            const Answer answer = client_.answers_.value(request_.url);
            if (!body_ && response_.outcome != HttpResponse::Outcome::Failed && answer.announceLength)
                response_.contentLength = answer.body.size();
            if (body_ && response_.completed() && !answer.getError.isEmpty()) {
                response_ = HttpResponse();
                response_.error = answer.getError;
            }
            data_ = body_ && response_.completed() ? answer.body : QByteArray();
            at_ = 0;
            emit started();
            QTimer::singleShot(0, this, &Job::step);
        }

        void abort() override
        {
            if (!isRunning() || aborted_)
                return;
            ++client_.aborts;
            aborted_ = true;
        }

    private:
        void step()
        {
            if (!aborted_ && at_ < data_.size()) {
                const QByteArray chunk = data_.mid(at_, client_.chunkSize);
                at_ += chunk.size();
                body_->write(chunk);
                response_.received += chunk.size();
                emit progress(response_.received);
                if (client_.duringGet)
                    std::exchange(client_.duringGet, {})();
                QTimer::singleShot(0, this, &Job::step);
                return;
            }
            if (aborted_)
                response_.outcome = HttpResponse::Outcome::Aborted;
            setRunning(false);
            emit finished(response_);
        }

        FakeHttpClient &client_;
        QString method_;
        HttpRequest request_;
        QIODevice *body_;
        HttpResponse response_;
        QByteArray data_;
        qsizetype at_ = 0;
        bool aborted_ = false;
    };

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
};
