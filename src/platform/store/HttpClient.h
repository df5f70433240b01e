#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/Expected.h"
#include "platform/store/LeaderboardUrl.h"

namespace ringshot {

// One server's HTTP(S) requests on libcurl, each bounded whatever the server does: a deadline for the
// whole request, an abort when the answer stalls, and a cap on the size of the headers and the body,
// enforced as they arrive (an answer of unknown length is cut off as soon as it passes the cap). The
// certificate and the host name are checked; redirects are never followed, no proxy is used, and only
// the URL's own scheme is spoken. Connections are kept between requests.
//
// One request at a time, on one thread; cancel() may be called from any other thread.
class HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{2000};
        std::chrono::milliseconds requestTimeout{8000};
        // Slower than this for lowSpeedTime (waiting for the first byte included) ends the request.
        long lowSpeedBytesPerSecond = 64;
        std::chrono::seconds lowSpeedTime{4};
        std::size_t maxBodyBytes = 1024 * 1024;
        std::size_t maxHeaderBytes = 64 * 1024;
    };

    struct Response {
        long status = 0;
        std::string body;
    };

    using Headers = std::vector<std::pair<std::string, std::string>>;

    // caCertificateFile: a private authority for https; empty: the system's.
    HttpClient(LeaderboardUrl url, Limits limits, std::string caCertificateFile);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any answer the server completed within the limits, whatever its status; otherwise why not, as one
    // line for the developer log (never a header value, which may hold a secret).
    Expected<Response, std::string> send(const std::string& method, const std::string& path,
                                         const Headers& headers, const std::string& body);

    // Ends the request in progress at once and fails every later one. Thread-safe.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

private:
    struct Transfer;
    void resetHandle();

    LeaderboardUrl url_;
    Limits limits_;
    std::string caCertificateFile_;
    void* multi_ = nullptr;  // CURLM*, kept for its connection cache and its wake-up
    void* easy_ = nullptr;   // CURL*
    std::atomic<bool> cancelled_{false};
};

}  // namespace ringshot
