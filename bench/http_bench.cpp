// Downloads one large file from a loopback server with CurlHttpClient and with the curl
// command, side by side, and watches the caller's event loop during the client's transfers:
// http_bench OUT_DIR [MEGABYTES] (default 200).
#include "bench_support.h"
#include "core/net/curl_http_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Answers every request with the same body, one connection at a time.
class BodyServer {
public:
    // Opens a loopback listener and starts the serving thread last, after listener_ and port_ are
    // set, because run() reads listener_. Any failure prints the error and ends the process.
    explicit BodyServer(QByteArray body) : body_(std::move(body))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address leaves the port at zero, so the kernel picks a free one; getsockname then
        // writes the chosen port back into address.
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            std::perror("listen");
            std::exit(1);
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // shutdown() makes the blocked accept4() fail so run() leaves its loop. The join comes before
    // close() so the thread never uses a closed descriptor.
    ~BodyServer()
    {
        ::shutdown(listener_, SHUT_RDWR); // wakes accept()
        thread_.join();
        ::close(listener_);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/file.bin").arg(port_); }

private:
    // Serves one connection at a time until accept4() fails. Only the request's first bytes
    // matter: a request starting with "HEAD" gets the headers alone, and any other request gets
    // the whole body.
    void run()
    {
        int socket;
        while ((socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            QByteArray head;
            char buffer[4096];
            qint64 count;
            // Reads until the blank line that ends the request head, or until the peer closes or
            // errors. Bytes after the head are not used.
            while (!head.contains("\r\n\r\n") && (count = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
                head.append(buffer, count);
            // HTTP/1.0 with a Content-Length tells the client exactly how many body bytes to
            // expect.
            const QByteArray answer =
                "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n";
            send(socket, answer.constData(), answer.size());
            if (!head.startsWith("HEAD"))
                send(socket, body_.constData(), body_.size());
            ::shutdown(socket, SHUT_WR);
            // After the write side is shut, reads and discards anything the client sends until it
            // closes, and only then closes the socket.
            while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(socket);
        }
    }
    // Sends in chunks of at most 4 << 20 = 4,194,304 bytes, advancing by what each call took.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. On an error or a
    // zero return it stops without reporting.
    static void send(int socket, const char *data, qsizetype size)
    {
        while (size > 0) {
            const qint64 sent = ::send(socket, data, size_t(std::min<qsizetype>(size, 4 << 20)), MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            data += sent;
            size -= sent;
        }
    }

    QByteArray body_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

struct ClientRun {
    double ms = 0;
    double longestGapMs = 0; // between two ticks of a 10 ms timer on the calling thread
    int notifications = 0;
    // Filled by the finished signal; left default if the job never finishes.
    HttpResponse response;
};

// cancel: presses Cancel at the first progress signal; ms is then the time from abort() to
// finished().
ClientRun runClient(const QString &url, const QString &fileName, bool cancel = false)
{
    CurlHttpClient client;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        std::exit(1);
    }
    ClientRun run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    // Each tick records the time since the previous one, so a blocked loop shows up as a long gap,
    // e.g. 80 ms instead of about 10.
    QObject::connect(&ticker, &QTimer::timeout, [&run, &sinceTick] {
        run.longestGapMs = std::max(run.longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    // Stays invalid until the first progress signal in a cancel run, which is how the handler
    // below aborts only once.
    QElapsedTimer sinceAbort;
    const std::unique_ptr<HttpJob> job = client.get({.url = url, .proxy = DownloadProxy()}, file);
    QEventLoop loop;
    QObject::connect(job.get(), &HttpJob::progress, [&](qint64) {
        ++run.notifications;
        if (cancel && !sinceAbort.isValid()) {
            sinceAbort.start();
            job->abort();
        }
    });
    QObject::connect(job.get(), &HttpJob::finished, [&](const HttpResponse &response) {
        run.response = response;
        loop.quit();
    });
    ticker.start();
    // Started just before the transfer so the first gap is measured from here.
    sinceTick.start();
    // loop.exec() returns only when finished() quits it, so the time covers start to finish.
    run.ms = millis([&] {
        job->start();
        loop.exec();
    });
    // In a cancel run the reported time is replaced by the time since abort().
    if (cancel)
        run.ms = double(sinceAbort.nsecsElapsed()) / 1e6;
    return run;
}

// QProcess::execute blocks until curl exits. Any nonzero exit code, including a failure to start,
// ends the process.
double runCurl(const QString &url, const QString &fileName)
{
    int exitCode = 0;
    const double ms = millis([&] {
        exitCode =
            QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), fileName, url});
    });
    if (exitCode != 0) {
        std::fprintf(stderr, "curl failed (%d)\n", exitCode);
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: http_bench OUT_DIR [MEGABYTES]\n");
        return 2;
    }
    const QDir out(arguments[1]);
    // toLongLong() gives 0 for text that is not a number.
    const qsizetype megabytes = arguments.size() > 2 ? arguments[2].toLongLong() : 200;
    // Converts megabytes to bytes, e.g. 200 << 20 = 209,715,200.
    QByteArray body(megabytes << 20, Qt::Uninitialized);
    // Each byte is derived from its index, so the body is identical on every run.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 131 >> 7);
    BodyServer server(body);
    const QString clientFile = out.filePath(QStringLiteral("http-client.bin"));
    const QString curlFile = out.filePath(QStringLiteral("http-curl.bin"));

    // Alternating rounds; the best of each side counts.
    constexpr int kRounds = 3;
    // Starting values far above any real time, so the first round's result always replaces them.
    double bestClient = 1e18;
    double bestCurl = 1e18;
    double longestGap = 0;
    // Each round runs curl first, then the client.
    for (int round = 0; round < kRounds; ++round) {
        const double curlMs = runCurl(server.url(), curlFile);
        QFile::remove(curlFile);
        const ClientRun run = runClient(server.url(), clientFile);
        // A client round counts only if the job completed and both the reported byte count and the
        // written file size equal the body size.
        if (!run.response.completed() || run.response.received != body.size() ||
            QFileInfo(clientFile).size() != body.size()) {
            std::fprintf(stderr, "client download failed: %s\n", qPrintable(run.response.failureText()));
            return 1;
        }
        QFile::remove(clientFile);
        std::printf("round %d: client %8.1f ms (%d progress calls, longest loop gap %.1f ms), curl %8.1f ms\n",
                    round + 1, run.ms, run.notifications, run.longestGapMs, curlMs);
        bestClient = std::min(bestClient, run.ms);
        bestCurl = std::min(bestCurl, curlMs);
        longestGap = std::max(longestGap, run.longestGapMs);
    }
    // Runs after the timed rounds, and its outcome is only printed, never checked.
    const ClientRun cancelled = runClient(server.url(), clientFile, true);
    QFile::remove(clientFile);
    std::printf("download of %lld MB: client %.1f ms, curl -s -o %.1f ms, ratio %.2f (goal: at most 1.2)\n",
                static_cast<long long>(megabytes), bestClient, bestCurl, bestClient / bestCurl);
    std::printf("longest event-loop gap during the client's downloads: %.1f ms (goal: at most 100)\n", longestGap);
    std::printf("abort during a download returned %s after %.1f ms\n",
                cancelled.response.outcome == HttpResponse::Outcome::Aborted ? "Aborted" : "something else",
                cancelled.ms);
    return 0;
}
