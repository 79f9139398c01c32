#pragma once

#include "core/net/http_client.h"

#include <chrono>

// HttpClient on libcurl. Each job runs curl's multi interface on a worker thread of its own,
// which also writes the body device: a fast download costs the caller's event loop nothing but
// the throttled progress signals, and TLS and disk writes never stall a window. abort() wakes
// the worker at once through curl_multi_wakeup.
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

    std::unique_ptr<HttpJob> head(const HttpRequest &request) override;
    std::unique_ptr<HttpJob> get(const HttpRequest &request, QIODevice &body) override;

private:
    Limits limits_;
};
