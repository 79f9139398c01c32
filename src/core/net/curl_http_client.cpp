#include "core/net/curl_http_client.h"

#include "core/platform/internet.h"

#include <QCoreApplication>
#include <QIODevice>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kTimeoutSeconds = 30;
// Larger reads than curl's 16 KB default: fewer callbacks and device writes on a fast link.
constexpr long kReceiveBufferSize = 256 * 1024;
// At most this often onData runs while a download streams in, whatever the chunk sizes.
constexpr auto kNotifyInterval = std::chrono::milliseconds(25);
constexpr int kWakeUpMs = 1000;

class CurlHttpJob;

// The handles of one request, freed on every path out of it.
struct EasyFree {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiFree {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct ListFree {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyFree>;
using MultiHandle = std::unique_ptr<CURLM, MultiFree>;
using HeaderList = std::unique_ptr<curl_slist, ListFree>;

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request's state. The worker writes the response fields; the job reads them only after
// joining it. `received` and `notifyPending` are shared while it runs.
struct Transfer {
    QIODevice *body = nullptr;
    CurlHttpClient::Limits limits;
    const std::atomic<bool> *aborted = nullptr;
    QObject *receiver = nullptr;  // the job, on the caller's thread
    std::function<void()> notify; // runs on the receiver's thread

    int statusCode = 0;
    QString reasonPhrase;
    qint64 contentLength = -1;
    QString writeError;
    QString refusal; // why the transfer was stopped here rather than by curl
    CURLcode result = CURLE_FAILED_INIT;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::atomic<qint64> received{0};
    std::atomic<bool> notifyPending{false};
    std::chrono::steady_clock::time_point lastNotify;
    // The rate check's current window.
    std::chrono::steady_clock::time_point windowStart = std::chrono::steady_clock::now();
    qint64 windowStartBytes = 0;
};

// Latin-1 is what HTTP header bytes decode to.
void readStatusLine(const QByteArray &line, Transfer &transfer)
{
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return;
    const QByteArray rest = line.mid(space + 1);
    transfer.statusCode = rest.left(3).toInt();
    transfer.reasonPhrase = withoutControlCharacters(QString::fromLatin1(rest.mid(3))).trimmed();
    transfer.contentLength = -1;
}

size_t onHeader(char *data, size_t size, size_t count, void *context)
{
    auto &transfer = *static_cast<Transfer *>(context);
    const size_t length = size * count;
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    // Every response (each redirect, each interim status) starts with its status line; the
    // last one is the answer.
    if (line.startsWith("HTTP/")) {
        readStatusLine(line, transfer);
    } else if (line.isEmpty()) {
        // The end of an error's headers: its body is of no use, so stop here.
        if (transfer.statusCode >= 400)
            return 0;
    } else if (line.toLower().startsWith("content-length:")) {
        bool ok = false;
        const qint64 announced = line.mid(qsizetype(sizeof("content-length:")) - 1).trimmed().toLongLong(&ok);
        if (ok && announced >= 0)
            transfer.contentLength = announced;
    }
    return length;
}

size_t onBody(char *data, size_t size, size_t count, void *context)
{
    auto &transfer = *static_cast<Transfer *>(context);
    const size_t length = size * count;
    if (transfer.aborted->load() || transfer.statusCode >= 400)
        return 0;
    if (!transfer.body)
        return length;
    // curl is told to read to the end of the connection, so that a body longer than its
    // announced length is noticed rather than cut silently; unannounced ones are capped.
    const qint64 after = transfer.received.load() + qint64(length);
    if (transfer.contentLength >= 0 && after > transfer.contentLength) {
        transfer.refusal =
            QCoreApplication::translate("HttpClient", "The server sent more than the %1 bytes it announced")
                .arg(transfer.contentLength);
        return 0;
    }
    if (transfer.contentLength < 0 && after > transfer.limits.maxUnannouncedBody) {
        transfer.refusal =
            QCoreApplication::translate("HttpClient", "The server sent more than %1 bytes without announcing a length")
                .arg(transfer.limits.maxUnannouncedBody);
        return 0;
    }
    if (transfer.body->write(data, qint64(length)) != qint64(length)) {
        transfer.writeError = transfer.body->errorString();
        return 0;
    }
    transfer.received.fetch_add(qint64(length));
    if (!transfer.receiver)
        return length;
    const auto now = std::chrono::steady_clock::now();
    // One notification in flight at a time, and not more often than the interval: a fast
    // download must not flood the caller's event loop.
    if (now - transfer.lastNotify >= kNotifyInterval && !transfer.notifyPending.exchange(true)) {
        transfer.lastNotify = now;
        // Dropped with the job should it go first; it joins this thread before that.
        QMetaObject::invokeMethod(transfer.receiver, transfer.notify, Qt::QueuedConnection);
    }
    return length;
}

// Also called while nothing arrives: stops an aborted transfer and one that crawls.
int onProgress(void *context, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto &transfer = *static_cast<Transfer *>(context);
    if (transfer.aborted->load())
        return 1;
    const auto now = std::chrono::steady_clock::now();
    const auto window = transfer.limits.rateWindow;
    if (now - transfer.windowStart < window)
        return 0;
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(window).count();
    if (qint64(received) - transfer.windowStartBytes < transfer.limits.minimumRate * std::max<qint64>(seconds, 1)) {
        transfer.refusal = QCoreApplication::translate(
                               "HttpClient", "The transfer is too slow (less than %1 bytes per second over %2 seconds)")
                               .arg(transfer.limits.minimumRate)
                               .arg(seconds);
        return 1;
    }
    transfer.windowStart = now;
    transfer.windowStartBytes = qint64(received);
    return 0;
}

void perform(CURLM *multi, CURL *easy, Transfer &transfer)
{
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running > 0 && !transfer.aborted->load()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        // Sleeps until there is socket work, curl's own timer is due or abort() wakes us.
        if (running > 0 && !transfer.aborted->load())
            curl_multi_poll(multi, nullptr, 0, kWakeUpMs, nullptr);
    }
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE)
            transfer.result = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
}

curl_slist *configure(CURL *easy, const HttpRequest &request, Transfer &transfer)
{
    const bool https = isHttps(request.url);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never from https down to plain http, nor to any other scheme.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    // Stalled for the whole period is a timeout; a long download that keeps moving is not.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(transfer.limits.stallTime.count()));
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, https ? "Mozilla/4.0" : "Mozilla/4.0 (compatible; ICS)");

    // The caller's proxy or none; never one from the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    if (request.proxy.isNone()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    } else {
        curl_easy_setopt(easy, CURLOPT_PROXY, request.proxy.host().toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(easy, CURLOPT_PROXYPORT, long(request.proxy.port()));
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    }

    // Verified TLS 1.2 or later. SSL_CERT_FILE, as OpenSSL's own tools read it, replaces the
    // system's store (the tests trust their own authority that way).
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.constData());

    curl_slist *headers =
        curl_slist_append(nullptr, "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    if (!https) {
        headers = curl_slist_append(headers, "Pragma: no-cache");
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    if (!transfer.body)
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return headers;
}

QString describeFailure(const Transfer &transfer)
{
    if (!transfer.refusal.isEmpty())
        return transfer.refusal;
    if (transfer.result == CURLE_UNSUPPORTED_PROTOCOL)
        return QCoreApplication::translate("HttpClient", "A redirect to a plain or unsupported address was refused");
    QString text = QString::fromUtf8(curl_easy_strerror(transfer.result));
    const QString detail =
        transfer.writeError.isEmpty() ? QString::fromUtf8(transfer.errorBuffer).trimmed() : transfer.writeError;
    if (detail.isEmpty())
        return text;
    // curl's detail often repeats the summary already.
    return detail.contains(text) ? detail : text + QStringLiteral(": ") + detail;
}

// The job: the handles live as long as it does, so abort() can always wake the worker, and
// the worker is joined before anything it touches goes.
class CurlHttpJob final : public HttpJob {
public:
    CurlHttpJob(HttpClient &client, const HttpRequest &request, QIODevice *body, const CurlHttpClient::Limits &limits)
        : HttpJob(client), request_(request), body_(body), limits_(limits)
    {
    }

    ~CurlHttpJob() override { stopWorker(); }
    CurlHttpJob(const CurlHttpJob &) = delete;
    CurlHttpJob &operator=(const CurlHttpJob &) = delete;

    void start() override
    {
        if (isRunning())
            return;
        stopWorker();
        setRunning(true);
        aborted_.store(false);
        delivered_ = 0;
        transfer_ = std::make_unique<Transfer>();
        transfer_->body = body_;
        transfer_->limits = limits_;
        transfer_->aborted = &aborted_;
        transfer_->receiver = this;
        transfer_->notify = [this] { deliver(); };
        easy_.reset(curl_easy_init());
        multi_.reset(curl_multi_init());
        emit started();
        if (!easy_ || !multi_) {
            setUpFailed_ = true;
            QMetaObject::invokeMethod(this, &CurlHttpJob::finish, Qt::QueuedConnection);
            return;
        }
        setUpFailed_ = false;
        headers_.reset(configure(easy_.get(), request_, *transfer_));
        worker_ = std::thread([this] {
            perform(multi_.get(), easy_.get(), *transfer_);
            QMetaObject::invokeMethod(this, &CurlHttpJob::finish, Qt::QueuedConnection);
        });
    }

    void abort() override
    {
        if (!isRunning())
            return;
        aborted_.store(true);
        if (multi_)
            curl_multi_wakeup(multi_.get());
    }

private:
    void stopWorker()
    {
        if (!worker_.joinable())
            return;
        aborted_.store(true);
        curl_multi_wakeup(multi_.get());
        worker_.join();
    }

    // Caller's thread: tells the count, once per change.
    void deliver()
    {
        if (!transfer_)
            return;
        transfer_->notifyPending.store(false);
        const qint64 count = transfer_->received.load();
        if (count == delivered_)
            return;
        delivered_ = count;
        emit progress(count);
    }

    void finish()
    {
        if (worker_.joinable())
            worker_.join();
        const HttpResponse response = setUpFailed_ ? setUpFailure() : responseOf(*transfer_);
        if (response.completed())
            deliver(); // the last count, if a throttled one was skipped
        // Handles and headers go now; the job can be started again or deleted from the handler.
        headers_.reset();
        easy_.reset();
        multi_.reset();
        transfer_.reset();
        setRunning(false);
        emit finished(response);
    }

    static HttpResponse setUpFailure()
    {
        HttpResponse response;
        response.error = QCoreApplication::translate("HttpClient", "The transfer could not be set up");
        return response;
    }

    HttpResponse responseOf(const Transfer &transfer) const
    {
        HttpResponse response;
        response.statusCode = transfer.statusCode;
        response.reasonPhrase = transfer.reasonPhrase;
        response.contentLength = transfer.contentLength;
        response.received = transfer.received.load();
        if (aborted_.load()) {
            response.outcome = HttpResponse::Outcome::Aborted;
        } else if (transfer.statusCode >= 400) {
            response.outcome = HttpResponse::Outcome::HttpError;
        } else if (transfer.result == CURLE_OPERATION_TIMEDOUT && body_ && transfer.statusCode > 0 &&
                   transfer.contentLength >= 0 && response.received == transfer.contentLength) {
            // The whole announced body came; the server only failed to close the connection
            // after it (read to the close to notice a longer one).
            response.outcome = HttpResponse::Outcome::Completed;
        } else if (transfer.result == CURLE_OK && body_ && transfer.contentLength >= 0 &&
                   response.received < transfer.contentLength) {
            response.outcome = HttpResponse::Outcome::Failed;
            response.error =
                QCoreApplication::translate("HttpClient", "The transfer was cut short after %1 of %2 bytes")
                    .arg(response.received)
                    .arg(transfer.contentLength);
        } else if (transfer.result == CURLE_OK) {
            response.outcome = HttpResponse::Outcome::Completed;
        } else {
            response.outcome = HttpResponse::Outcome::Failed;
            response.error = describeFailure(transfer);
        }
        return response;
    }

    HttpRequest request_;
    QIODevice *body_;
    CurlHttpClient::Limits limits_;
    std::atomic<bool> aborted_{false};
    std::unique_ptr<Transfer> transfer_;
    EasyHandle easy_;
    MultiHandle multi_;
    HeaderList headers_;
    std::thread worker_;
    qint64 delivered_ = 0;
    bool setUpFailed_ = false;
};

} // namespace

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits)
{
    initialiseCurl();
}

CurlHttpClient::~CurlHttpClient() = default;

std::unique_ptr<HttpJob> CurlHttpClient::head(const HttpRequest &request)
{
    return std::make_unique<CurlHttpJob>(*this, request, nullptr, limits_);
}

std::unique_ptr<HttpJob> CurlHttpClient::get(const HttpRequest &request, QIODevice &body)
{
    return std::make_unique<CurlHttpJob>(*this, request, &body, limits_);
}
