#pragma once

#include "core/net/http_client.h"

#include <atomic>
#include <chrono>
#include <mutex>

// HttpClient on libcurl. The transfer runs on a worker thread while the calling thread spins a
// local event loop, so a window stays live and its Cancel button reaches abort(). Works under
// QApplication and QCoreApplication; without any application object the request simply blocks.
//
// During get() the body device belongs to the worker thread: the caller's handlers must not
// touch it until get() returns and should show the count onData hands them instead.
class CurlHttpClient final : public HttpClient {
public:
    // What keeps a hostile or broken server from holding a transfer forever or filling the disk.
    struct Limits {
        qint64 minimumRate = 1024;               // bytes per second, on average over each window
        std::chrono::seconds rateWindow{60};     // ... or the transfer fails as too slow
        qint64 maxUnannouncedBody = 256LL << 20; // a body without Content-Length
        std::chrono::seconds stallTime{30};      // no data at all for this long: a timeout
    };

    CurlHttpClient() : CurlHttpClient(Limits()) {}
    explicit CurlHttpClient(Limits limits);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient &) = delete;
    CurlHttpClient &operator=(const CurlHttpClient &) = delete;

    HttpResponse head(const HttpRequest &request) override;
    HttpResponse get(const HttpRequest &request, QIODevice &body, const DataHandler &onData) override;
    void abort() override;

private:
    HttpResponse run(const HttpRequest &request, QIODevice *body, const DataHandler &onData);

    Limits limits_;
    std::atomic<bool> aborted_{false};
    bool busy_ = false;
    std::mutex multiMutex_;
    void *multi_ = nullptr; // the running transfer's CURLM, for abort() to wake
};
