/*
 * Runs one request at a time through a libcurl multi handle, driven by a loop in send() that can
 * be woken from another thread. The easy handle is set up anew for each request and passes what
 * arrives to the Transfer callbacks, which collect the body and stop the transfer at the size
 * limits. The cancel flag and the multi handle are what cancel() shares with the sending thread.
 * After a failure the easy handle is thrown away, while the multi handle lives as long as the
 * client.
 */
#include "platform/store/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace ringshot {
namespace {

// How long one wait for the socket lasts before the cancel flag is looked at again; cancel() also wakes
// the wait at once, so this only bounds a missed wake-up.
constexpr int kPollMilliseconds = 100;

// libcurl's global set-up has to come before its handles are made; call_once lets clients be
// constructed on several threads.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Uses a larger unit only where it divides evenly: 1048576 gives "1 MiB", 1572864 gives "1536 KiB"
// and 1500 stays "1500 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// What one request gathers while it runs, and why the callbacks cut it short, if they did.
struct HttpClient::Transfer {
    // Refers to the client's own limits; the Transfer itself lives on the stack of send().
    const Limits& limits;
    std::string body;
    std::size_t headerBytes = 0;
    std::string overrun;  // set when a callback ended the transfer

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // The body never grows past the limit, so the subtraction cannot wrap, as adding the sizes
        // could. With a limit of 1048576 and 1048000 bytes held, a piece of 576 still fits and one
        // of 577 ends the transfer.
        if (bytes > self.limits.maxBodyBytes - self.body.size()) {
            self.overrun = "the answer is larger than " + sizeText(self.limits.maxBodyBytes);
            return 0;  // anything short of bytes makes libcurl abort with a write error
        }
        self.body.append(data, bytes);
        return bytes;
    }
    // libcurl calls this for each header line. The lines are counted but not kept, and a total of
    // exactly the limit still passes.
    static std::size_t onHeader(char*, std::size_t size, std::size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        self.headerBytes += bytes;
        if (self.headerBytes > self.limits.maxHeaderBytes) {
            self.overrun = "the answer's headers are larger than " + sizeText(self.limits.maxHeaderBytes);
            return 0;
        }
        return bytes;
    }
};

HttpClient::HttpClient(LeaderboardUrl url, Limits limits, std::string caCertificateFile)
    : url_(std::move(url)), limits_(limits), caCertificateFile_(std::move(caCertificateFile)) {
    initialiseOnce();
    multi_ = curl_multi_init();
}

// The easy handle goes first, since libcurl wants a multi handle cleaned up after its easy
// handles.
HttpClient::~HttpClient() {
    resetHandle();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The null makes the next send() create a new handle and keeps the destructor from freeing this
// one twice.
void HttpClient::resetHandle() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
}

// The flag is set before the wake-up, so the woken loop finds it. Nothing clears it again, which
// is why later requests fail as well.
void HttpClient::cancel() {
    cancelled_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

Expected<HttpClient::Response, std::string> HttpClient::send(const std::string& method,
                                                             const std::string& path, const Headers& headers,
                                                             const std::string& body) {
    if (cancelled_) return std::string("the request was cancelled");
    if (!multi_) return std::string("cannot set up the HTTP client");
    if (!easy_) easy_ = curl_easy_init();
    CURL* easy = static_cast<CURL*>(easy_);
    if (!easy) return std::string("cannot set up the HTTP client");
    CURLM* multi = static_cast<CURLM*>(multi_);

    // Options are set afresh for every request, so nothing of the last one (its body, its method) stays.
    curl_easy_reset(easy);
    Transfer transfer{limits_, {}, 0, {}};
    const std::string address = url_.text() + path;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, url_.secure ? "https" : "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could carry the token to another host
    curl_easy_setopt(easy, CURLOPT_PROXY, "");           // nor may a proxy from the environment see it
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.requestTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    if (url_.secure) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 demands that the certificate names the host of the URL.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Sets the lowest version accepted; newer ones may still be negotiated.
        curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!caCertificateFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caCertificateFile_.c_str());
    }
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // POSTFIELDS does not copy: libcurl reads from the caller's string during the transfer, so
        // body must stay unchanged until send() returns. The custom request above replaces just
        // the verb, for example with PATCH.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // Replaces the form content type libcurl would otherwise send along with POSTFIELDS.
    if (method != "GET") list = curl_slist_append(list, "Content-Type: application/json");
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip for a small body
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool finished = false;
    // Each round lets libcurl do what it can without blocking, collects the finished message and
    // then sleeps until the socket, a wake-up or the poll time ends the wait.
    while (!finished && !cancelled_) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                finished = true;
            }
        }
        // Nothing runs and no result came, so waiting longer could not finish the request.
        if (!finished && running == 0) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!finished) curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // The handle must leave the multi handle before it is cleaned up or used again, and the header
    // list may be freed only once the transfer is over, as libcurl does not copy it.
    curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(list);

    // An answer completed just as cancel() came is still delivered; the flag counts only for an
    // unfinished transfer.
    if (!finished && cancelled_) {
        resetHandle();
        return std::string("the request was cancelled");
    }
    if (result != CURLE_OK) {
        resetHandle();
        // Checked first because libcurl itself reports a callback's abort as a mere write error,
        // which would hide the reason.
        if (!transfer.overrun.empty())
            return "the leaderboard server " + url_.text() + " was cut off: " + transfer.overrun;
        return "cannot reach the leaderboard server " + url_.text() + ": " + curl_easy_strerror(result);
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return Response{status, std::move(transfer.body)};
}

}  // namespace ringshot
