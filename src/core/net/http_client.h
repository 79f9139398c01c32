#pragma once

#include "core/settings/options.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QIODevice;

// One request to one absolute URL.
struct HttpRequest {
    QString url;
    DownloadProxy proxy;
};

struct HttpResponse {
    enum class Outcome {
        Completed, // a 1xx-3xx final status; a GET wrote the whole body
        HttpError, // the server answered with status 400 or above
        Failed,    // no answer: no such host, refused, timeout, TLS, too many redirects...
        Aborted,   // abort() stopped it
    };
    Outcome outcome = Outcome::Failed;
    int statusCode = 0; // of the last response (after redirects)
    QString reasonPhrase;
    qint64 contentLength = -1; // the announced body length; negative when none was announced
    qint64 received = 0;       // body bytes written to the caller's device
    QString error;             // why a Failed transfer failed

    bool completed() const { return outcome == Outcome::Completed; }
    // Why it failed: "404 Not Found" for an HTTP error, the transfer's reason for one that got
    // no answer; empty otherwise.
    QString failureReason() const;
    // What a status line shows after a failure: "Failed: " and the reason; empty otherwise.
    QString failureText() const;
};

// "Failed: " and the reason, as every transfer status row shows a failure.
QString failedText(const QString &reason);

// Server texts (reason phrases, curl's details quoting them) reach terminals and labels:
// control characters, escape sequences among them, become nothing, tabs and breaks a space.
QString withoutControlCharacters(const QString &text);

class HttpClient;

// One HEAD or GET. start() returns at once, having emitted started(); progress() and
// finished() come later, on the thread that made the job, from its event loop: finished()
// exactly once per start(), never from inside start() or abort(). A GET writes the body to
// the caller's open device (nothing for an HTTP error), possibly from another thread: the
// device belongs to the job until finished(), and handlers should show the count progress()
// hands them instead. Deleting a running job stops it without a finished().
class HttpJob : public QObject {
    Q_OBJECT
public:
    ~HttpJob() override;
    HttpJob(const HttpJob &) = delete;
    HttpJob &operator=(const HttpJob &) = delete;

    virtual void start() = 0;
    // Stops the transfer: finished() follows promptly with Aborted. Nothing when not running.
    virtual void abort() = 0;
    bool isRunning() const { return running_; }

signals:
    void started();
    // The body bytes written so far; not more often than a few dozen times a second.
    void progress(qint64 received);
    void finished(const HttpResponse &response);

protected:
    explicit HttpJob(HttpClient &client);
    void setRunning(bool running) { running_ = running; }

private:
    HttpClient *client_;
    bool running_ = false;
};

// Makes the transfers over HTTP and HTTPS. Jobs must not outlive their client.
class HttpClient {
public:
    HttpClient() = default;
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    virtual std::unique_ptr<HttpJob> head(const HttpRequest &request) = 0;
    virtual std::unique_ptr<HttpJob> get(const HttpRequest &request, QIODevice &body) = 0;
    // Aborts every running job of this client (the program is closing).
    void abortAll();

private:
    friend class HttpJob;
    QList<HttpJob *> jobs_;
};
