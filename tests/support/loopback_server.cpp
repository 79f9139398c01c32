/*
 * Runs a small HTTP/1.0 test server on a loopback socket, with one background thread that accepts,
 * serves and closes one connection at a time. run accepts; serve may start TLS, reads the request
 * head and, for a plain CONNECT, opens a TLS tunnel; answer then writes status, headers and body
 * from the route table. Certificates come from one lazily built TestCertificates: a trusted
 * authority with its server certificate, and an untrusted pair. The mutex guards the routes, the
 * request log, stopping and the current connection, which the destructor shuts down to wake the
 * thread before joining it.
 */
#include "support/loopback_server.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Deleter overloaded per OpenSSL type, so one unique_ptr alias covers keys, certificates, contexts
// and connections.
struct OpenSslFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
    void operator()(SSL_CTX *context) const { SSL_CTX_free(context); }
    void operator()(SSL *ssl) const { SSL_free(ssl); }
};
template <typename T> using OpenSslPtr = std::unique_ptr<T, OpenSslFree>;

// A request head is refused once more than this many bytes have come without its blank line.
constexpr qsizetype kMaxRequestHead = 64 * 1024;
// Size of each write of a body when the route sets no chunkSize.
constexpr qsizetype kSendBlock = 1024 * 1024;
// Receive and send timeout put on each accepted socket.
constexpr int kSocketTimeoutSeconds = 10;
// How long finish waits for more client bytes before each read while draining.
constexpr int kDrainMs = 2000;

// Turns a failed setup step into a std::runtime_error carrying what.
void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

OpenSslPtr<EVP_PKEY> makeKey()
{
    // A fresh P-256 EC key on every call.
    OpenSslPtr<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    check(key != nullptr, "EC key generation failed");
    return key;
}

void addExtension(X509 *certificate, X509V3_CTX &context, int nid, const char *value)
{
    // The extension is parsed from its config-style text against context, which must already name
    // issuer and subject; the local one is freed after being added.
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "certificate extension refused");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// An authority when issuer is null (self-signed), else a server certificate for 127.0.0.1
// and localhost signed by it.
OpenSslPtr<X509> makeCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer, EVP_PKEY *issuerKey)
{
    // Serials start at 1 and rise across every certificate the program makes, so none share one.
    static std::atomic<long> serial{1};
    OpenSslPtr<X509> certificate(X509_new());
    X509 *cert = certificate.get();
    // Version value 2 means X.509 v3, which the extensions below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Valid from one day back to thirty days ahead, so a small clock difference does not make it
    // not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                               0);
    // A self-signed authority is its own issuer.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer named here is where the authority key identifier is taken from; without one, the
    // certificate stands as its own issuer.
    X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    addExtension(cert, context, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(cert, context, NID_authority_key_identifier, "keyid:always");
        addExtension(cert, context, NID_basic_constraints, "CA:FALSE");
        addExtension(cert, context, NID_key_usage, "critical,digitalSignature");
        addExtension(cert, context, NID_ext_key_usage, "serverAuth");
        addExtension(cert, context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else {
        addExtension(cert, context, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, context, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signed with the issuer's key when there is one, else with the certificate's own key.
    check(X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "certificate signing failed");
    return certificate;
}

QByteArray toPem(X509 *certificate)
{
    // The PEM text lives inside the BIO, so it is copied into the QByteArray before the BIO is
    // freed.
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

// Made once per test program: an authority the tests trust with its server certificate, and
// a stranger authority with one of its own that nobody trusts.
struct TestCertificates {
    // Members are built in declaration order, so each authority exists before the server
    // certificate it signs.
    OpenSslPtr<EVP_PKEY> authorityKey = makeKey();
    OpenSslPtr<X509> authority = makeCertificate(authorityKey.get(), "Tessaly Test Authority", nullptr, nullptr);
    OpenSslPtr<EVP_PKEY> serverKey = makeKey();
    OpenSslPtr<X509> server = makeCertificate(serverKey.get(), "127.0.0.1", authority.get(), authorityKey.get());
    OpenSslPtr<EVP_PKEY> strangerKey = makeKey();
    OpenSslPtr<X509> stranger = makeCertificate(strangerKey.get(), "Stranger Authority", nullptr, nullptr);
    OpenSslPtr<EVP_PKEY> strangerServerKey = makeKey();
    OpenSslPtr<X509> strangerServer =
        makeCertificate(strangerServerKey.get(), "127.0.0.1", stranger.get(), strangerKey.get());
    // Holds the authority's PEM file for as long as the singleton lives.
    QTemporaryDir folder;
    QByteArray bundle;

    TestCertificates()
    {
        const QString path = folder.filePath(QStringLiteral("test-authority.pem"));
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(toPem(authority.get())) > 0, "CA bundle not written");
        // bundle holds the file's path in the local 8-bit encoding, ready for SSL_CERT_FILE.
        bundle = QFile::encodeName(path);
    }

    static const TestCertificates &instance()
    {
        // Built once, on first use, with thread-safe static initialisation; a failing step throws
        // out of whichever call comes first.
        static const TestCertificates kCertificates;
        return kCertificates;
    }
};

// A server-side TLS context presenting certificate with key; any refusal throws.
OpenSslPtr<SSL_CTX> serverContext(X509 *certificate, EVP_PKEY *key)
{
    OpenSslPtr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()));
    check(context && SSL_CTX_use_certificate(context.get(), certificate) == 1 &&
              SSL_CTX_use_PrivateKey(context.get(), key) == 1,
          "TLS context refused the certificate");
    return context;
}

// One connection, plain or (after startTls) inside TLS.
class Stream {
public:
    // Does not own the socket; run closes it.
    explicit Stream(int socket) : socket_(socket) {}

    // Performs the server side of the handshake on the plain socket; on false, serve drops the
    // connection.
    bool startTls(SSL_CTX *context)
    {
        ssl_.reset(SSL_new(context));
        SSL_set_fd(ssl_.get(), socket_);
        return SSL_accept(ssl_.get()) == 1;
    }
    bool tls() const { return ssl_ != nullptr; }

    // Returns 0 or less at end of stream, on error or on timeout, which ends readRequest's loop.
    qint64 read(char *data, qsizetype size)
    {
        if (ssl_)
            return SSL_read(ssl_.get(), data, int(size));
        return ::recv(socket_, data, size_t(size), 0);
    }

    // Loops until every byte is out, since send and SSL_write may take fewer than asked. Any
    // failure, the send timeout included, returns false. MSG_NOSIGNAL keeps a closed peer from
    // raising SIGPIPE on plain sockets.
    bool write(const char *data, qsizetype size)
    {
        while (size > 0) {
            const qint64 sent =
                ssl_ ? SSL_write(ssl_.get(), data, int(size)) : ::send(socket_, data, size_t(size), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= sent;
        }
        return true;
    }
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }

    // Ends the answer without a reset: TLS close, then our half closed and the client's
    // remaining bytes read until it closes too (unread bytes would make the close a reset,
    // which can cost the client the end of the body).
    void finish()
    {
        if (ssl_)
            SSL_shutdown(ssl_.get());
        ::shutdown(socket_, SHUT_WR);
        // Discards client data until nothing arrives for kDrainMs, the client closes, or a read
        // fails.
        char sink[4096];
        pollfd waiting{.fd = socket_, .events = POLLIN, .revents = 0};
        while (::poll(&waiting, 1, kDrainMs) > 0 && ::recv(socket_, sink, sizeof sink, 0) > 0) {
        }
    }

private:
    int socket_;
    OpenSslPtr<SSL> ssl_;
};

// The path of an origin-form or absolute-form request target.
QByteArray pathOf(const QByteArray &target)
{
    const qsizetype scheme = target.indexOf("://");
    if (scheme < 0)
        return target;
    const qsizetype path = target.indexOf('/', scheme + 3);
    return path < 0 ? QByteArray("/") : target.mid(path);
}

} // namespace

// Linear search, so among duplicate names the first one wins.
QByteArray LoopbackServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

bool LoopbackServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

struct LoopbackServer::Private {
    Kind kind = Kind::Http;
    int listener = -1;
    quint16 port = 0;
    OpenSslPtr<SSL_CTX> tls;       // the TLS kinds' own side
    OpenSslPtr<SSL_CTX> tunnelTls; // inside a CONNECT tunnel: the trusted certificate

    // Guards routes, requests, stopping and connection, which both the test thread and the server
    // thread touch.
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Set only by the destructor; run and pause stop once they see it.
    bool stopping = false;
    int connection = -1; // being served; the destructor shuts it down to end a slow answer
    QHash<QByteArray, Route> routes;
    QList<Request> requests;
    std::thread thread;

    void run();
    void serve(int socket);
    bool readRequest(Stream &stream, Request &request);
    void answer(Stream &stream, const QByteArray &method, const QByteArray &path);
    // Waits, unless the server stops meanwhile.
    bool pause(std::chrono::milliseconds delay)
    {
        // True when the whole delay passed, false when stopping ends it. The predicate also
        // catches a stop that came before the wait began.
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, delay, [this] { return stopping; });
    }
};

// tunnelTls is made for every kind, though only a plain connection's CONNECT uses it.
LoopbackServer::LoopbackServer(Kind kind) : d_(std::make_unique<Private>())
{
    // TLS writes to a client that hung up (a cancelled download) must fail, not kill the tests.
    static std::once_flag ignorePipe;
    // Ignoring SIGPIPE is process-wide, so it is done once for all servers.
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    d_->kind = kind;
    const TestCertificates &certificates = TestCertificates::instance();
    d_->tunnelTls = serverContext(certificates.server.get(), certificates.serverKey.get());
    if (kind == Kind::Https)
        d_->tls = serverContext(certificates.server.get(), certificates.serverKey.get());
    else if (kind == Kind::HttpsUntrusted)
        d_->tls = serverContext(certificates.strangerServer.get(), certificates.strangerServerKey.get());

    // SOCK_CLOEXEC keeps the listening socket out of programs the tests start.
    d_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(d_->listener >= 0, "no socket");
    const int on = 1;
    ::setsockopt(d_->listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Port 0 in the zeroed address lets the kernel pick a free port; getsockname then reads back
    // which one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    check(::bind(d_->listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
              ::listen(d_->listener, 16) == 0 &&
              ::getsockname(d_->listener, reinterpret_cast<sockaddr *>(&address), &length) == 0,
          "cannot listen on 127.0.0.1");
    d_->port = ntohs(address.sin_port);
    // Started last, once the socket listens; the raw Private pointer stays valid until the
    // destructor joins the thread.
    d_->thread = std::thread([server = d_.get()] { server->run(); });
}

// The sockets are shut down, not closed, under the lock. This makes a blocked accept, read or
// write return while the thread still holds valid descriptors. The listener is closed only after
// the join.
LoopbackServer::~LoopbackServer()
{
    {
        const std::lock_guard lock(d_->mutex);
        d_->stopping = true;
        // Wakes accept() and any read or write of the connection being served.
        ::shutdown(d_->listener, SHUT_RDWR);
        if (d_->connection >= 0)
            ::shutdown(d_->connection, SHUT_RDWR);
    }
    // Ends a pause in a chunk delay or holdOpen.
    d_->wake.notify_all();
    d_->thread.join();
    ::close(d_->listener);
}

// Replaces any route already at path; locked because the server thread reads routes while
// answering.
void LoopbackServer::serve(const QByteArray &path, const Route &route)
{
    const std::lock_guard lock(d_->mutex);
    d_->routes.insert(path, route);
}

quint16 LoopbackServer::port() const
{
    return d_->port;
}

QString LoopbackServer::url(const QByteArray &path) const
{
    // Both TLS kinds give https.
    const QString scheme = d_->kind == Kind::Http ? QStringLiteral("http") : QStringLiteral("https");
    return scheme + QStringLiteral("://127.0.0.1:") + QString::number(d_->port) + QString::fromLatin1(path);
}

QList<LoopbackServer::Request> LoopbackServer::requests() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->requests;
}

LoopbackServer::Request LoopbackServer::lastRequest() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->requests.isEmpty() ? Request() : d_->requests.last();
}

QByteArray LoopbackServer::trustedCaFile()
{
    return TestCertificates::instance().bundle;
}

void LoopbackServer::Private::run()
{
    for (;;) {
        const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            // Interrupted or aborted accepts are retried; any other failure, the destructor's
            // shutdown included, ends the thread.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // shut down (or broken: the test's request then fails)
        }
        {
            const std::lock_guard lock(mutex);
            // A connection accepted just as the destructor ran is closed unserved.
            if (stopping) {
                ::close(socket);
                return;
            }
            // Recorded so the destructor can shut it down in mid-answer.
            connection = socket;
        }
        // A client that stalls must not hold the server forever.
        const timeval timeout{.tv_sec = kSocketTimeoutSeconds, .tv_usec = 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        serve(socket);
        {
            const std::lock_guard lock(mutex);
            connection = -1;
        }
        ::close(socket);
    }
}

void LoopbackServer::Private::serve(int socket)
{
    Stream stream(socket);
    // A failed handshake, such as a client refusing the untrusted certificate, drops the
    // connection with no answer.
    if (tls && !stream.startTls(tls.get()))
        return;
    Request request;
    if (!readRequest(stream, request))
        return;
    // "GET /file HTTP/1.0" splits into three parts; a line with fewer is dropped unanswered.
    QList<QByteArray> parts = request.requestLine.split(' ');
    if (parts.size() < 3)
        return;
    // Only a plain connection is tunnelled. The CONNECT was already logged, and readRequest logs
    // the inner request too, making two entries.
    if (parts[0] == "CONNECT" && !stream.tls()) {
        // A proxy's tunnel, ending here: TLS with the trusted certificate, whatever the host.
        if (!stream.write("HTTP/1.0 200 Connection established\r\n\r\n") || !stream.startTls(tunnelTls.get()) ||
            !readRequest(stream, request))
            return;
        parts = request.requestLine.split(' ');
        if (parts.size() < 3)
            return;
    }
    answer(stream, parts[0], pathOf(parts[1]));
    stream.finish();
}

bool LoopbackServer::Private::readRequest(Stream &stream, Request &request)
{
    QByteArray head;
    char buffer[4096];
    // Reads until the blank line ending the head; bytes already read past it are cut off, so a
    // request body is never kept.
    while (!head.contains("\r\n\r\n")) {
        const qint64 count = stream.read(buffer, sizeof buffer);
        // The size is checked before appending, so the head may pass the limit by up to one buffer
        // before it is refused.
        if (count <= 0 || head.size() > kMaxRequestHead)
            return false;
        head.append(buffer, count);
    }
    head.truncate(head.indexOf("\r\n\r\n"));
    // Splitting on LF and trimming each piece handles CRLF and bare LF alike.
    const QList<QByteArray> lines = head.split('\n');
    request = Request{.requestLine = lines.first().trimmed(), .headers = {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines with no colon, or starting with one, are skipped.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Every complete head is logged, including one later dropped for a short request line.
    const std::lock_guard lock(mutex);
    requests.append(request);
    return true;
}

void LoopbackServer::Private::answer(Stream &stream, const QByteArray &method, const QByteArray &path)
{
    Route route;
    {
        const std::lock_guard lock(mutex);
        // An unknown path gets a 404 route whose body is "Not Found".
        route = routes.value(path, Route{.status = 404, .reasonPhrase = "Not Found", .body = "Not Found"});
    }
    // Any method but HEAD gets getStatus with an empty body. The rebuilt route drops location and
    // announcedLength, so it sends Content-Length: 0. HEAD keeps the route's own status and
    // headers.
    if (route.getStatus > 0 && method != "HEAD")
        route = Route{.status = route.getStatus, .reasonPhrase = route.getReasonPhrase, .body = {}};
    QByteArray head = "HTTP/1.0 " + QByteArray::number(route.status) + ' ' + route.reasonPhrase + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    // Without announceLength the client can only find the body's end at the close. announcedLength
    // 100 with a 10-byte body announces 100, then sends 10 bytes.
    if (route.announceLength)
        head += "Content-Length: " +
                QByteArray::number(route.announcedLength >= 0 ? route.announcedLength : route.body.size()) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    // HEAD gets only the head, whose Content-Length is that of the body it would have had.
    if (!stream.write(head) || method == "HEAD")
        return;
    // A 10-byte body with closeAfter 4 announces 10 and sends 4.
    const qsizetype size = route.closeAfter >= 0 ? qMin(route.closeAfter, route.body.size()) : route.body.size();
    const qsizetype block = route.chunkSize > 0 ? route.chunkSize : kSendBlock;
    // A 10-byte body with chunkSize 4 goes out as 4, 4 and 2, each after chunkDelay. A stop during
    // a delay, or a failed write, ends the answer early.
    for (qsizetype at = 0; at < size; at += block) {
        if (route.chunkDelay.count() > 0 && !pause(route.chunkDelay))
            return;
        if (!stream.write(route.body.constData() + at, qMin(block, size - at)))
            return;
    }
    // Keeps the connection open after the body, ending early if the server stops; serve's finish
    // then closes it.
    if (route.holdOpen.count() > 0)
        pause(route.holdOpen);
}
