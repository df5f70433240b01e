#include "platform/store/HttpStoreBackend.h"

#include <httplib.h>

#include "leaderboard/InputRules.h"
#include "leaderboard/WireFormat.h"

namespace ringshot {
namespace {

const char* startName(LeaderboardStartAt startAt) {
    switch (startAt) {
        case LeaderboardStartAt::top: return "top";
        case LeaderboardStartAt::centeredOnViewer: return "viewer";
        case LeaderboardStartAt::centeredOnViewerOrTop: return "viewerOrTop";
    }
    return "top";
}

ApiError serverError(int status, const std::string& body) {
    return ApiError{static_cast<ApiStatus>(status), WireFormat::decodeError(body, status)};
}

}  // namespace

std::unique_ptr<HttpStoreBackend> HttpStoreBackend::create(Options options, std::string& error) {
    auto url = LeaderboardUrl::parse(options.url, error);
    if (!url) return nullptr;
    return std::unique_ptr<HttpStoreBackend>(new HttpStoreBackend(std::move(options), *url));
}

HttpStoreBackend::HttpStoreBackend(Options options, LeaderboardUrl url)
    : options_(std::move(options)), url_(std::move(url)), credentials_(options_.credentialsFile) {}

HttpStoreBackend::~HttpStoreBackend() = default;

httplib::Client& HttpStoreBackend::client() {
    if (!client_) {
        client_ = std::make_unique<httplib::Client>(url_.text());
        client_->set_connection_timeout(options_.connectTimeout);
        client_->set_read_timeout(options_.readTimeout);
        client_->set_write_timeout(options_.readTimeout);
        // Redirects could lead the token to another host.
        client_->set_follow_location(false);
        if (url_.secure) {
            client_->enable_server_certificate_verification(true);
            if (!options_.caCertificateFile.empty()) client_->set_ca_cert_path(options_.caCertificateFile);
        }
    }
    return *client_;
}

ApiResult<HttpStoreBackend::Reply> HttpStoreBackend::send(const std::string& method, const std::string& path,
                                                         const std::string& body, bool authenticated) {
    httplib::Headers headers;
    if (authenticated) {
        auto kept = credential();
        if (!kept) return kept.error();
        headers.emplace("Authorization", "Bearer " + std::to_string(kept->userId) + ":" + kept->token);
    }
    httplib::Result result = method == "GET" ? client().Get(path, headers)
                                             : client().Post(path, headers, body, "application/json");
    if (!result) {
        // The connection may be half-open after a server restart; start the next request afresh.
        client_.reset();
        return ApiError{ApiStatus::unavailable,
                        "cannot reach the leaderboard server " + url_.text() + ": " + httplib::to_string(result.error())};
    }
    if (authenticated && result->status == 401) {
        // The server no longer knows this device (its database was replaced): forget the identity so
        // the next request registers afresh, as the local leaderboard does when its file is gone.
        std::string error;
        credentials_.forget(url_.text(), error);
        credential_.reset();
    }
    if (result->status < 200 || result->status >= 300) return serverError(result->status, result->body);
    return Reply{result->status, result->body};
}

ApiResult<DeviceCredentials::Credential> HttpStoreBackend::credential() {
    if (credential_) return *credential_;
    std::string error;
    std::string notice;
    auto kept = credentials_.load(url_.text(), error, &notice);
    if (!notice.empty()) note(notice);
    if (kept) return *(credential_ = std::move(kept));
    if (!error.empty()) return ApiError{ApiStatus::unavailable, error};

    auto reply = send("POST", "/v1/devices", WireFormat::encodeRegisterRequest(options_.displayName), false);
    if (!reply) return reply.error();
    auto registration = WireFormat::decodeRegistration(reply->body);
    if (!registration) return ApiError{ApiStatus::unavailable, "the server's registration answer is malformed"};
    DeviceCredentials::Credential fresh{registration->user.id, registration->token};
    if (!credentials_.save(url_.text(), fresh, error)) return ApiError{ApiStatus::unavailable, error};
    note("Registered with the leaderboard server as user " + std::to_string(fresh.userId));
    return *(credential_ = std::move(fresh));
}

StoreMessage<StoreUser> HttpStoreBackend::loggedInUser() {
    auto reply = send("GET", "/v1/me", {}, true);
    if (!reply) return StoreMessage<StoreUser>::failure(reply.error().message);
    auto profile = WireFormat::decodeProfile(reply->body);
    if (!profile) return StoreMessage<StoreUser>::failure(profile.error().message);
    return StoreMessage<StoreUser>::success(StoreUser{profile->id, profile->displayName});
}

StoreMessage<LeaderboardEntryList> HttpStoreBackend::entries(const LeaderboardPageRequest& request) {
    // The board name goes into the path, so only names the server could accept are sent at all.
    if (auto problem = InputRules::checkBoardName(request.leaderboardName)) {
        return StoreMessage<LeaderboardEntryList>::failure(*problem);
    }
    std::string path = "/v1/leaderboards/" + request.leaderboardName + "/entries?count=" + std::to_string(request.limit);
    path += request.fromRank ? "&fromRank=" + std::to_string(*request.fromRank)
                             : std::string("&start=") + startName(request.startAt);
    auto reply = send("GET", path, {}, true);
    if (!reply) return StoreMessage<LeaderboardEntryList>::failure(reply.error().message);
    auto page = WireFormat::decodePage(reply->body);
    if (!page) return StoreMessage<LeaderboardEntryList>::failure(page.error().message);
    return StoreMessage<LeaderboardEntryList>::success(
        LeaderboardEntryList::fromPage(*page, request.leaderboardName, request.limit));
}

StoreMessage<bool> HttpStoreBackend::writeEntry(const std::string& leaderboardName, std::int64_t score,
                                                const std::vector<std::uint8_t>& extraData, bool forceUpdate) {
    // The board name goes into the path, so only names the server could accept are sent at all.
    if (auto problem = InputRules::checkBoardName(leaderboardName)) return StoreMessage<bool>::failure(*problem);
    auto reply = send("POST", "/v1/leaderboards/" + leaderboardName + "/entries",
                      WireFormat::encodeWriteRequest({score, extraData, forceUpdate}), true);
    if (!reply) return StoreMessage<bool>::failure(reply.error().message);
    auto written = WireFormat::decodeWritten(reply->body);
    if (!written) return StoreMessage<bool>::failure(written.error().message);
    return StoreMessage<bool>::success(*written);
}

}  // namespace ringshot
