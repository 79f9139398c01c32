#pragma once

#include "core/settings/options.h"

#include <QString>

#include <functional>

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

// HEAD and GET over HTTP and HTTPS. A request blocks its caller until it is complete, but the
// caller's event loop keeps running meanwhile, so labels, timers and a Cancel button stay
// live; abort() from such an event stops the request promptly. One request at a time.
class HttpClient {
public:
    using DataHandler = std::function<void(qint64 received)>;

    virtual ~HttpClient() = default;
    virtual HttpResponse head(const HttpRequest &request) = 0;
    // Writes the body to the caller's open device (nothing for an HTTP error). onData runs on
    // the caller's thread after body data was written, with the body bytes so far.
    virtual HttpResponse get(const HttpRequest &request, QIODevice &body, const DataHandler &onData) = 0;
    // Stops the running request, which then returns Aborted; nothing when idle.
    virtual void abort() = 0;
};
