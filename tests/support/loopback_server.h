#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <utility>

// An HTTP or HTTPS server on 127.0.0.1 (an ephemeral port, a thread of its own) for tests of
// the HTTP client and of the windows that download. It serves one connection at a time and
// closes each after its answer, as HTTP/1.0 does. A request is served by its path, also in the
// absolute form a client sends to a proxy ("GET http://updates.invalid/file HTTP/1.0"), so
// pointing a client's proxy at the server proves the proxy is used; CONNECT opens a TLS tunnel
// to the server itself. Unknown paths get 404 Not Found.
//
//     LoopbackServer server;
//     server.serve("/file", "contents");
//     server.serve("/old", {.status = 301, .reasonPhrase = "Moved", .location = "/file"});
//     client.get({.url = server.url("/old")}, buffer, {});
//     server.lastRequest().requestLine; // "GET /file HTTP/1.0"
//
// HTTPS: LoopbackServer server(LoopbackServer::Kind::Https) presents a certificate for
// 127.0.0.1 and localhost signed by a test authority made at run time; clients trust it with
// SSL_CERT_FILE set to trustedCaFile(). Kind::HttpsUntrusted presents one nobody trusts.
class LoopbackServer {
public:
    enum class Kind { Http, Https, HttpsUntrusted };

    struct Route {
        int status = 200;
        QByteArray reasonPhrase = "OK";
        QByteArray body{};
        bool announceLength = true;              // Content-Length; without it the end of the body is the close
        QByteArray location{};                   // sent as Location: a redirect's target
        qsizetype chunkSize = 0;                 // > 0: the body goes out in pieces of this size,
        std::chrono::milliseconds chunkDelay{0}; // each after this pause (a slow download)
        qsizetype closeAfter = -1;               // >= 0: announces the whole body, sends this many bytes, closes
        qint64 announcedLength = -1;             // >= 0: the Content-Length sent, whatever the body's size
        int getStatus = 0;                       // > 0: HEAD answers as above, GET with this status and
        QByteArray getReasonPhrase{};            // phrase, without a body
        std::chrono::milliseconds holdOpen{0};   // after the body, before closing the connection
    };

    struct Request {
        QByteArray requestLine; // "GET /file HTTP/1.0"
        QList<std::pair<QByteArray, QByteArray>> headers;
        // The first header of that name, compared without case; empty when there is none.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
    };

    explicit LoopbackServer(Kind kind = Kind::Http);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    void serve(const QByteArray &path, const Route &route);
    void serve(const QByteArray &path, const QByteArray &body) { serve(path, Route{.body = body}); }

    quint16 port() const;
    // "http://127.0.0.1:<port><path>" (https for the TLS kinds).
    QString url(const QByteArray &path) const;
    // Every request received so far, in order; a tunnel's CONNECT and the request inside it
    // are two entries.
    QList<Request> requests() const;
    // The latest of them; an empty request when none came.
    Request lastRequest() const;

    // The PEM file of the authority behind Kind::Https, for SSL_CERT_FILE.
    static QByteArray trustedCaFile();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
