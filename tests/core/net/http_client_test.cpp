/*
 * Checks CurlHttpClient against loopback servers. Each head() or get() returns an HttpJob, which
 * the helper starts and drives with a local event loop until it finishes. The helper checks that
 * started comes before the only finished signal and that nothing finishes inside start(). The
 * fixture points the proxy variables at a dead port and sets SSL_CERT_FILE to the test authority,
 * so a passing test also shows those proxies are ignored. The cases cover lengths, redirects, HTTP
 * errors, request headers, proxies and tunnels, certificates, broken transfers, aborts, deleted
 * jobs, progress and hostile servers.
 */
#include "core/net/curl_http_client.h"
#include "support/loopback_server.h"
#include "support/scoped_environment.h"
#include "support/test_environment.h"

#include <QBuffer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Outcome = HttpResponse::Outcome;
using Kind = LoopbackServer::Kind;
using namespace std::chrono_literals;

// Only the address is set; every other field keeps its default, so there is no proxy.
HttpRequest requestFor(const QString &url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

// A loopback port held by a socket that never listens: connections to it are refused, and no
// other test can take it meanwhile (a port freed and reused could be anyone's).
class BoundPort {
public:
    // The address is zeroed, so sin_port is 0 and bind lets the kernel pick a free port;
    // getsockname then reads that port back.
    BoundPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Failures are reported, but construction goes on.
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr *>(&address), length), 0);
        EXPECT_EQ(::getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    // The port is freed only when the test that holds it ends.
    ~BoundPort() { ::close(socket_); }
    BoundPort(const BoundPort &) = delete;
    BoundPort &operator=(const BoundPort &) = delete;
    quint16 port() const { return port_; }

private:
    int socket_;
    quint16 port_ = 0;
};

struct Download {
    HttpResponse response;
    QByteArray body;
};

using DataHandler = std::function<void(qint64 received)>;

// Starts the job and runs the caller's event loop until it has finished.
HttpResponse runJob(HttpJob &job, const DataHandler &onData = DataHandler())
{
    HttpResponse response;
    QEventLoop loop;
    // Records whether started arrived before any finished signal.
    bool startedFirst = false;
    int finishedCount = 0;
    QObject::connect(&job, &HttpJob::started, &loop, [&] { startedFirst = finishedCount == 0; });
    // Progress goes to the optional handler, if there is one.
    QObject::connect(&job, &HttpJob::progress, &loop, [&](qint64 received) {
        if (onData)
            onData(received);
    });
    QObject::connect(&job, &HttpJob::finished, &loop, [&](const HttpResponse &ended) {
        response = ended;
        ++finishedCount;
        loop.quit();
    });
    job.start();
    // Never from inside start(): the caller connects and returns first.
    EXPECT_EQ(finishedCount, 0);
    loop.exec();
    EXPECT_TRUE(startedFirst);
    // Exactly one finished signal, even though the loop quits on the first.
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(job.isRunning());
    return response;
}

HttpResponse headOf(HttpClient &client, const HttpRequest &request)
{
    return runJob(*client.head(request));
}

Download download(HttpClient &client, const HttpRequest &request, const DataHandler &onData = DataHandler())
{
    // The job returned by get() is a temporary destroyed at the end of its statement, while this
    // buffer lives until the function returns.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Download result;
    result.response = runJob(*client.get(request, buffer), onData);
    result.body = buffer.data();
    return result;
}

// A repeating a to z pattern, so truncated or reordered data fails the comparison.
QByteArray bytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

// Proxies from the environment point at a dead port in every test: a client that used them
// would fail, so each test also proves they are ignored.
class CurlHttpClientTest : public ::testing::Test {
protected:
    CurlHttpClientTest()
    {
        // Port 9 on loopback is the dead port named above.
        for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            environment_.set(name, "http://127.0.0.1:9");
        // no_proxy and NO_PROXY are cleared as well, so no host is exempted from the dead proxies.
        environment_.set("no_proxy", nullptr);
        environment_.set("NO_PROXY", nullptr);
        environment_.set("SSL_CERT_FILE", LoopbackServer::trustedCaFile().constData());
    }

    // Declared before the client, so the client is built after the variables are set and destroyed
    // before they are restored.
    ScopedEnvironment environment_;
    CurlHttpClient client_;
};

TEST_F(CurlHttpClientTest, HeadAnnouncesTheLengthAndGetWritesTheWholeBody)
{
    struct Case {
        Kind kind;
        bool announceLength;
    };
    for (const Case &c :
         {Case{Kind::Http, true}, Case{Kind::Http, false}, Case{Kind::Https, true}, Case{Kind::Https, false}}) {
        SCOPED_TRACE(testing::Message() << "https " << (c.kind == Kind::Https) << ", length " << c.announceLength);
        LoopbackServer server(c.kind);
        // 300000 bytes, large enough to take many reads.
        const QByteArray data = bytes(300'000);
        server.serve("/file.xml", {.body = data, .announceLength = c.announceLength});
        const HttpRequest request = requestFor(server.url("/file.xml"));

        const HttpResponse head = headOf(client_, request);
        EXPECT_EQ(head.outcome, Outcome::Completed) << head.error.toStdString();
        // With no announced length the size request reports -1.
        EXPECT_EQ(head.contentLength, c.announceLength ? data.size() : -1);
        // The client speaks HTTP/1.0.
        EXPECT_EQ(server.lastRequest().requestLine, "HEAD /file.xml HTTP/1.0");

        const Download got = download(client_, request);
        EXPECT_EQ(got.response.outcome, Outcome::Completed) << got.response.error.toStdString();
        EXPECT_EQ(got.response.statusCode, 200);
        EXPECT_EQ(got.response.reasonPhrase, u"OK");
        EXPECT_EQ(got.response.received, data.size());
        EXPECT_TRUE(got.body == data);
    }
}

TEST_F(CurlHttpClientTest, FollowsFiveRedirectsAndRefusesTheSixth)
{
    LoopbackServer server;
    server.serve("/file", "the file");
    // /hop1 -> /hop2 -> ... -> /hop6 -> /file
    for (int hop = 1; hop <= 6; ++hop) {
        // The sixth hop points at the file, and every other hop points at the next one.
        const QByteArray next = hop == 6 ? QByteArray("/file") : "/hop" + QByteArray::number(hop + 1);
        server.serve("/hop" + QByteArray::number(hop), {.status = 302, .reasonPhrase = "Found", .location = next});
    }

    // Starting at hop2 takes five redirects: four to reach hop6, then one to the file.
    const Download five = download(client_, requestFor(server.url("/hop2")));
    EXPECT_EQ(five.response.outcome, Outcome::Completed) << five.response.error.toStdString();
    EXPECT_EQ(five.body, "the file");
    EXPECT_EQ(five.response.statusCode, 200); // the last status line, not the first
    EXPECT_EQ(five.response.reasonPhrase, u"OK");

    // Starting at hop1 takes six redirects, one over the limit, so the transfer fails, and the
    // body stays empty.
    const Download six = download(client_, requestFor(server.url("/hop1")));
    EXPECT_EQ(six.response.outcome, Outcome::Failed);
    EXPECT_TRUE(six.response.error.contains(u"redirect", Qt::CaseInsensitive)) << six.response.error.toStdString();
    EXPECT_TRUE(six.body.isEmpty());
}

TEST_F(CurlHttpClientTest, AnHttpErrorKeepsItsStatusLineAndWritesNothing)
{
    LoopbackServer server;
    server.serve("/gone", {.status = 404, .reasonPhrase = "Not Found", .body = "<html>error page</html>"});
    server.serve("/moved", {.status = 301, .reasonPhrase = "Moved Permanently", .location = "/gone"});

    // The 301 leads to the 404, so both paths must end the same way.
    for (const QByteArray path : {"/gone", "/moved"}) {
        SCOPED_TRACE(path.constData());
        const Download got = download(client_, requestFor(server.url(path)));
        EXPECT_EQ(got.response.outcome, Outcome::HttpError);
        EXPECT_EQ(got.response.failureText(), u"Failed: 404 Not Found");
        // The error page is neither counted nor written.
        EXPECT_EQ(got.response.received, 0);
        EXPECT_TRUE(got.body.isEmpty());
        // The size request fails the same way.
        EXPECT_EQ(headOf(client_, requestFor(server.url(path))).outcome, Outcome::HttpError);
    }
    // A path the server does not serve gets the same status line.
    const HttpResponse phrase = headOf(client_, requestFor(server.url("/nowhere")));
    EXPECT_EQ(phrase.failureText(), u"Failed: 404 Not Found");
}

TEST_F(CurlHttpClientTest, SendsTheFixedRequestHeaders)
{
    struct Case {
        Kind kind;
        QByteArray userAgent;
        bool noCache;
    };
    for (const Case &c :
         {Case{Kind::Http, "Mozilla/4.0 (compatible; ICS)", true}, Case{Kind::Https, "Mozilla/4.0", false}}) {
        SCOPED_TRACE(c.userAgent.constData());
        LoopbackServer server(c.kind);
        server.serve("/file", "x");
        ASSERT_TRUE(download(client_, requestFor(server.url("/file"))).response.completed());
        const LoopbackServer::Request request = server.lastRequest();
        EXPECT_EQ(request.requestLine, "GET /file HTTP/1.0");
        // The Accept header must match this exact text.
        EXPECT_EQ(request.header("Accept"), "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
        EXPECT_EQ(request.header("User-Agent"), c.userAgent);
        EXPECT_EQ(request.header("Pragma"), c.noCache ? "no-cache" : "");
        EXPECT_EQ(request.header("Cache-Control"), c.noCache ? "no-cache" : "");
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
}

TEST_F(CurlHttpClientTest, GoesThroughTheProxyItIsGiven)
{
    LoopbackServer proxy;
    proxy.serve("/file", "through the proxy");
    const DownloadProxy through(QStringLiteral("127.0.0.1"), proxy.port());

    // The .invalid host does not resolve, so this succeeds only through the proxy, which gets the
    // absolute address in its request line.
    const Download plain = download(client_, {.url = QStringLiteral("http://updates.invalid/file"), .proxy = through});
    EXPECT_EQ(plain.response.outcome, Outcome::Completed) << plain.response.error.toStdString();
    EXPECT_EQ(plain.body, "through the proxy");
    EXPECT_EQ(proxy.lastRequest().requestLine, "GET http://updates.invalid/file HTTP/1.0");

    // HTTPS through a proxy is a tunnel; the server at its end holds a certificate for localhost.
    const Download tunnelled =
        download(client_, {.url = QStringLiteral("https://localhost:8443/file"), .proxy = through});
    EXPECT_EQ(tunnelled.response.outcome, Outcome::Completed) << tunnelled.response.error.toStdString();
    EXPECT_EQ(tunnelled.body, "through the proxy");
    const QList<LoopbackServer::Request> requests = proxy.requests();
    ASSERT_GE(requests.size(), 2);
    // Next to last comes the CONNECT for host and port, then the tunnelled GET with only the path.
    EXPECT_TRUE(requests[requests.size() - 2].requestLine.startsWith("CONNECT localhost:8443 "));
    EXPECT_EQ(requests.last().requestLine, "GET /file HTTP/1.0");
}

TEST_F(CurlHttpClientTest, VerifiesTheServerCertificate)
{
    struct Case {
        const char *name;
        Kind kind;
        const char *caFile; // null: the system's store
        bool completes;
    };
    const QByteArray testAuthority = LoopbackServer::trustedCaFile();
    for (const Case &c :
         {Case{"signed by the trusted test authority", Kind::Https, testAuthority.constData(), true},
          Case{"signed by an unknown authority", Kind::HttpsUntrusted, testAuthority.constData(), false},
          Case{"test authority not in the system's store", Kind::Https, nullptr, false}}) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment trust;
        // Set per case and restored at the end of the iteration. The third case clears the
        // variable, so the system's store is used, and it lacks the test authority.
        trust.set("SSL_CERT_FILE", c.caFile);
        LoopbackServer server(c.kind);
        server.serve("/file", "secret");
        const Download got = download(client_, requestFor(server.url("/file")));
        if (c.completes) {
            EXPECT_EQ(got.response.outcome, Outcome::Completed) << got.response.error.toStdString();
            EXPECT_EQ(got.body, "secret");
        } else {
            EXPECT_EQ(got.response.outcome, Outcome::Failed);
            EXPECT_TRUE(got.response.error.contains(u"certificate", Qt::CaseInsensitive))
                << got.response.error.toStdString();
            EXPECT_TRUE(got.body.isEmpty());
        }
    }
}

TEST_F(CurlHttpClientTest, TransfersThatGetNoWholeAnswerFailWithAReason)
{
    LoopbackServer server;
    // The server closes after 40000 of the 100000 bytes.
    server.serve("/short", {.body = bytes(100'000), .closeAfter = 40'000});
    const BoundPort closed;
    const quint16 closedPort = closed.port();

    // Nothing listens on the held port, so the connection is refused and no status is received.
    const Download refused = download(client_, requestFor(QStringLiteral("http://127.0.0.1:%1/file").arg(closedPort)));
    EXPECT_EQ(refused.response.outcome, Outcome::Failed);
    EXPECT_FALSE(refused.response.error.isEmpty());
    EXPECT_EQ(refused.response.statusCode, 0);

    const Download partial = download(client_, requestFor(server.url("/short")));
    EXPECT_EQ(partial.response.outcome, Outcome::Failed);
    EXPECT_FALSE(partial.response.error.isEmpty());
    // No more is counted than the server sent before closing.
    EXPECT_LE(partial.response.received, 40'000);

    // A device that takes no more (a full disk) fails the transfer too.
    server.serve("/file", "contents");
    // A buffer opened read-only rejects every write, so the body cannot be stored.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    const HttpResponse unwritable = runJob(*client_.get(requestFor(server.url("/file")), readOnly));
    EXPECT_EQ(unwritable.outcome, Outcome::Failed);
    EXPECT_FALSE(unwritable.error.isEmpty());
}

TEST_F(CurlHttpClientTest, AbortFromTheCallersEventLoopStopsASlowDownload)
{
    LoopbackServer server;
    const QByteArray data = bytes(200 * 1024);
    server.serve("/slow", {.body = data, .chunkSize = 1024, .chunkDelay = 50ms}); // ten seconds in all
    server.serve("/file", "after the cancel");

    // The timer has no context object and fires from the download's own event loop, so abortAll()
    // is called on the caller's thread while the job runs.
    QTimer::singleShot(300ms, [this] { client_.abortAll(); });
    const Download cancelled = download(client_, requestFor(server.url("/slow")));
    EXPECT_EQ(cancelled.response.outcome, Outcome::Aborted);
    // Only part of the 204800 bytes arrived.
    EXPECT_LT(cancelled.response.received, data.size());

    // The client is ready for the next request.
    const Download next = download(client_, requestFor(server.url("/file")));
    EXPECT_EQ(next.response.outcome, Outcome::Completed) << next.response.error.toStdString();
    EXPECT_EQ(next.body, "after the cancel");
}

TEST_F(CurlHttpClientTest, AJobDeletedMidTransferStopsAndSaysNothingMore)
{
    LoopbackServer server;
    const QByteArray data = bytes(200 * 1024);
    server.serve("/slow", {.body = data, .chunkSize = 1024, .chunkDelay = 50ms}); // ten seconds in all
    server.serve("/file", "after it");
    QBuffer slowBody;
    slowBody.open(QIODevice::WriteOnly);
    // The caller holds the job; reset() destroys it mid-transfer.
    auto slow = client_.get(requestFor(server.url("/slow")), slowBody);
    bool finished = false;
    // This connection has no context object, so it lasts as long as the job.
    QObject::connect(slow.get(), &HttpJob::finished, [&finished] { finished = true; });
    QEventLoop loop;
    // The loop quits on the first progress, so the job is deleted after some data has arrived.
    QObject::connect(slow.get(), &HttpJob::progress, &loop, &QEventLoop::quit);
    slow->start();
    EXPECT_TRUE(slow->isRunning());
    loop.exec();
    // The window that owned it closed: its worker stops, nothing is emitted afterwards.
    slow.reset();
    // Deleting the job emits no finished signal.
    EXPECT_FALSE(finished);
    // The body stays short of the full data.
    EXPECT_LT(slowBody.size(), data.size());

    // The client still serves the next request.
    const Download next = download(client_, requestFor(server.url("/file")));
    EXPECT_EQ(next.body, "after it");
}

TEST_F(CurlHttpClientTest, ReportsProgressOnTheCallersThreadWhileItsTimersKeepFiring)
{
    LoopbackServer server;
    const QByteArray data = bytes(8 * 4096);
    // Eight chunks of 4096 bytes, 60 ms apart, take at least 480 ms.
    server.serve("/slow", {.body = data, .chunkSize = 4096, .chunkDelay = 60ms});

    int ticks = 0;
    QTimer timer;
    // A 10 ms timer on the caller's thread keeps ticking, which it can do only while the caller's
    // loop keeps running.
    timer.setInterval(10ms);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    QList<qint64> counts;
    bool onCallersThread = true;
    QThread *const caller = QThread::currentThread();
    const Download got = download(client_, requestFor(server.url("/slow")), [&](qint64 received) {
        counts.append(received);
        onCallersThread = onCallersThread && QThread::currentThread() == caller;
    });

    EXPECT_EQ(got.response.outcome, Outcome::Completed) << got.response.error.toStdString();
    EXPECT_TRUE(onCallersThread);
    ASSERT_GE(counts.size(), 2);
    // adjacent_find with greater_equal finds the first pair that does not grow, so finding none
    // means each count is larger than the one before.
    EXPECT_EQ(std::adjacent_find(counts.cbegin(), counts.cend(), std::greater_equal<>()), counts.cend()); // growing
    // The last count is the whole 32768 bytes.
    EXPECT_EQ(counts.last(), data.size());
    EXPECT_GE(ticks, 5); // the download took at least 480 ms
}

} // namespace

// Servers that would keep a transfer alive forever, fill the disk, downgrade the connection or
// write to the terminal: each is cut off with a reason, and what came is not taken as the body.
TEST_F(CurlHttpClientTest, HostileServersAreCutOffWithAReason)
{
    // A minimum rate of 1024 bytes per one-second window, and at most 10000 bytes for a body whose
    // length is not announced.
    CurlHttpClient client({.minimumRate = 1024, .rateWindow = 1s, .maxUnannouncedBody = 10'000});
    LoopbackServer plain;
    plain.serve("/file", "plain text");
    LoopbackServer secure(Kind::Https);
    // A redirect from HTTPS to plain HTTP, which the client must not follow.
    secure.serve("/down", {.status = 302, .reasonPhrase = "Found", .location = plain.url("/file").toLatin1()});
    // A redirect to an FTP address.
    secure.serve("/ftp", {.status = 302, .reasonPhrase = "Found", .location = "ftp://127.0.0.1:1/x.txt"});
    // Sends 5000 bytes after announcing 1000.
    plain.serve("/liebig", {.body = bytes(5000), .announcedLength = 1000});
    // 50000 unannounced bytes, five times the limit.
    plain.serve("/huge", {.body = bytes(50'000), .announceLength = false});
    // One byte every 25 ms is 40 bytes per second, far below 1024.
    plain.serve("/trickle", {.body = bytes(400), .chunkSize = 1, .chunkDelay = 25ms}); // ten seconds in all
    // A reason phrase full of control characters; the expected phrase keeps only the printable
    // ones.
    plain.serve("/ansi", {.status = 404, .reasonPhrase = "\x1b[2J\x1b]0;pwned\x07 Gone\x9b", .body = "x"});
    // The size request succeeds, but the download gets a 404.
    plain.serve("/headok", {.body = "fine", .getStatus = 404, .getReasonPhrase = "Not Found"});

    struct Case {
        const char *name;
        QString url;
        Outcome outcome;
        const char *says; // in the error, or the reason phrase of an HTTP error
    };
    const Case cases[] = {
        {"body longer than announced", plain.url("/liebig"), Outcome::Failed, "more than the 1000 bytes"},
        {"unannounced body over the limit", plain.url("/huge"), Outcome::Failed, "without announcing a length"},
        {"trickle", plain.url("/trickle"), Outcome::Failed, "too slow"},
        {"https to http", secure.url("/down"), Outcome::Failed, "redirect"},
        {"https to ftp", secure.url("/ftp"), Outcome::Failed, "redirect"},
        {"escape codes in the phrase", plain.url("/ansi"), Outcome::HttpError, "[2J]0;pwned Gone"},
        {"GET fails after a good HEAD", plain.url("/headok"), Outcome::HttpError, "Not Found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Download got = download(client, requestFor(c.url));
        EXPECT_EQ(got.response.outcome, c.outcome);
        // For an HTTP error the reason phrase is checked; otherwise the error text is.
        const QString said = c.outcome == Outcome::HttpError ? got.response.reasonPhrase : got.response.error;
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.says))) << said.toStdString();
        // The failure reason must already be free of control characters.
        EXPECT_TRUE(got.response.failureReason() == withoutControlCharacters(got.response.failureReason()));
        // No case may leave more than the unannounced limit in the body.
        EXPECT_LE(got.body.size(), 10'000);
    }
    // Five downloads on the plain server; a sixth request would be the downgrade's target.
    EXPECT_EQ(plain.requests().size(), 5) << "the downgrade was followed";

    // Silence is a timeout, except after the whole announced body: a server that then keeps the
    // connection open has sent its file.
    CurlHttpClient impatient({.stallTime = 1s});
    LoopbackServer silent; // one connection at a time: each of these holds its own
    // 2000 unannounced bytes in two 1000-byte chunks, 1500 ms apart, which is longer than the
    // one-second stall time.
    silent.serve("/stall", {.body = bytes(2000), .announceLength = false, .chunkSize = 1000, .chunkDelay = 1500ms});
    LoopbackServer open;
    // The whole body with its length, after which the connection stays open for three seconds,
    // well past the stall time.
    open.serve("/noclose", {.body = "whole", .holdOpen = 3s});
    const Download stalled = download(impatient, requestFor(silent.url("/stall")));
    EXPECT_EQ(stalled.response.outcome, Outcome::Failed);
    EXPECT_TRUE(stalled.response.error.contains(QStringLiteral("Timeout"))) << stalled.response.error.toStdString();
    const Download held = download(impatient, requestFor(open.url("/noclose")));
    EXPECT_EQ(held.response.outcome, Outcome::Completed)
        << held.response.error.toStdString() << " " << held.response.received;
    EXPECT_EQ(held.body, "whole");
    // The size request on /headok still announces the four bytes of "fine", even though the
    // download gets a 404.
    EXPECT_EQ(headOf(client, requestFor(plain.url("/headok"))).contentLength, 4);
}
