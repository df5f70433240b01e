/*
 * Turns leaderboard calls into JSON requests to one server and its answers into store messages.
 * The public calls go through sendAuthenticated(), which gets an identity from credential(), sends
 * with it and registers the device once more if the server refuses it. The cached credential_ is
 * shared state: send() reads it for the Authorization header, and registerDevice() takes it away
 * for the length of its own request. serverName_ holds the display name the server last reported,
 * which can spare a rename. Failures travel up as ApiError and end as a message in the
 * StoreMessage.
 */
#include "platform/store/HttpStoreBackend.h"

#include "leaderboard/wire/InputRules.h"
#include "leaderboard/wire/WireFormat.h"

namespace ringshot {
namespace {

// Enough for any message of our own server; a longer one is cut, so a hostile server cannot fill the log.
constexpr std::size_t kMaxServerMessage = 200;

// Gives the value of the start parameter in entries(). The return after the switch serves a value
// outside the enumerators; with no default case, compilers can warn when a new enumerator is not
// handled.
const char* startName(LeaderboardStartAt startAt) {
    switch (startAt) {
        case LeaderboardStartAt::top:
            return "top";
        case LeaderboardStartAt::centeredOnViewer:
            return "viewer";
        case LeaderboardStartAt::centeredOnViewerOrTop:
            return "viewerOrTop";
    }
    return "top";
}

// The server's own words go to the developer log: one line, of bounded length.
ApiError serverError(long status, const std::string& body) {
    std::string message = WireFormat::decodeError(body, static_cast<int>(status));
    // A message of 500 bytes comes out as its first 200 and three dots, 203 in all.
    if (message.size() > kMaxServerMessage) message = message.substr(0, kMaxServerMessage) + "...";
    // Control characters, line breaks among them, become blanks. The cast matters where char is
    // signed: bytes of 0x80 and above would be negative there, and non-ASCII text would be blanked
    // too.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return ApiError{static_cast<ApiStatus>(status), message};
}

// A body that is not what the API answers: the decoder's words name the field.
std::string unreadable(const ApiError& error) {
    return "the leaderboard server's answer does not read (" + error.message + ")";
}

// User 42 gives "Bearer 42:" followed by the token. The result holds the secret, so it belongs in
// the header and not in a note or an error.
std::string bearer(const DeviceCredentials::Credential& credential) {
    return "Bearer " + std::to_string(credential.userId) + ":" + credential.token;
}

}  // namespace

// Checks the URL but sends nothing; the device is registered when a call first needs an identity.
// Null means the URL was refused, with the reason in error.
std::unique_ptr<HttpStoreBackend> HttpStoreBackend::create(Options options, std::string& error) {
    auto url = LeaderboardUrl::parse(options.url, error);
    if (!url) return nullptr;
    return std::unique_ptr<HttpStoreBackend>(new HttpStoreBackend(std::move(options), *url));
}

// client_ is built from url_ and options_, so both must be declared before it in the class:
// members are initialised in the order of declaration.
HttpStoreBackend::HttpStoreBackend(Options options, LeaderboardUrl url)
    : options_(std::move(options)),
      url_(std::move(url)),
      client_(url_, options_.limits, options_.caCertificateFile),
      credentials_(options_.credentialsFile) {}

HttpStoreBackend::~HttpStoreBackend() = default;

// Fails only when no complete answer came. An HTTP error status is still a reply here, and the
// callers judge it.
ApiResult<HttpClient::Response> HttpStoreBackend::send(const std::string& method, const std::string& path,
                                                       const std::string& body) {
    HttpClient::Headers headers;
    if (credential_) headers.emplace_back("Authorization", bearer(*credential_));
    auto reply = client_.send(method, path, headers, body);
    if (!reply) return ApiError{ApiStatus::unavailable, reply.error()};
    return std::move(reply).value();
}

ApiResult<HttpClient::Response> HttpStoreBackend::sendAuthenticated(const std::string& method,
                                                                    const std::string& path,
                                                                    const std::string& body) {
    // Also fills credential_, from which send() takes the header; without this step a first
    // request would go out with no identity.
    auto kept = credential();
    if (!kept) return kept.error();
    auto reply = send(method, path, body);
    if (!reply) return reply.error();
    // registeredAgain_ is not reset here, so a backend tries this once, whether it works or not. A
    // later 401, the repeated request's included, falls through to the status check and becomes an
    // ordinary error.
    if (reply->status == 401 && !registeredAgain_) {
        // The server no longer knows this device (its database was replaced). The old identity is
        // replaced only once a new one is in hand, so a failed attempt leaves the device as it was.
        registeredAgain_ = true;
        const std::uint64_t before = kept->userId;
        auto fresh = registerDevice();
        if (!fresh) {
            note("The leaderboard server no longer accepts user " + std::to_string(before) +
                 "; registering again failed: " + fresh.error().message);
            return fresh.error();
        }
        note("The leaderboard server no longer accepts user " + std::to_string(before) +
             "; registered again as user " + std::to_string(fresh->userId));
        // The same request again, now under the new identity that registerDevice() left in
        // credential_.
        reply = send(method, path, body);
        if (!reply) return reply.error();
    }
    if (reply->status < 200 || reply->status >= 300) return serverError(reply->status, reply->body);
    return reply;
}

// Looks in memory, then in the file, then registers. A file that exists but cannot be used ends
// the call with its error and is not registered over; only a load without error and without an
// entry leads to a registration.
ApiResult<DeviceCredentials::Credential> HttpStoreBackend::credential() {
    if (credential_) return *credential_;
    std::string error;
    std::string notice;
    auto kept = credentials_.load(url_.text(), error, &notice);
    if (!notice.empty()) note(notice);
    if (kept) return *(credential_ = std::move(kept));
    if (!error.empty()) return ApiError{ApiStatus::unavailable, error};
    auto fresh = registerDevice();
    if (fresh) note("Registered with the leaderboard server as user " + std::to_string(fresh->userId));
    return fresh;
}

ApiResult<DeviceCredentials::Credential> HttpStoreBackend::registerDevice() {
    // Emptied so the registration goes out without the old Authorization header, and put back
    // right after the request, so each early return below leaves the former identity in place.
    const std::optional<DeviceCredentials::Credential> previous = std::exchange(credential_, std::nullopt);
    auto reply = send("POST", "/v1/devices", WireFormat::encodeRegisterRequest(options_.displayName));
    credential_ = previous;
    if (!reply) return reply.error();
    if (reply->status < 200 || reply->status >= 300) return serverError(reply->status, reply->body);
    auto registration = WireFormat::decodeRegistration(reply->body);
    if (!registration)
        return ApiError{ApiStatus::unavailable, "the server's registration answer is malformed"};
    DeviceCredentials::Credential fresh{registration->user.id, registration->token};
    std::string error;
    // Saved before it is adopted: if the file cannot be written, credential_ keeps its former
    // value and the caller gets the error.
    if (!credentials_.save(url_.text(), fresh, error)) return ApiError{ApiStatus::unavailable, error};
    serverName_ = registration->user.displayName;
    return *(credential_ = std::move(fresh));
}

StoreMessage<StoreUser> HttpStoreBackend::loggedInUser() {
    auto reply = sendAuthenticated("GET", "/v1/me", {});
    if (!reply) return StoreMessage<StoreUser>::failure(reply.error().message);
    auto profile = WireFormat::decodeProfile(reply->body);
    if (!profile) return StoreMessage<StoreUser>::failure(unreadable(profile.error()));
    serverName_ = profile->displayName;
    return StoreMessage<StoreUser>::success(StoreUser{profile->id, profile->displayName});
}

StoreMessage<StoreUser> HttpStoreBackend::updateDisplayName(const std::string& displayName) {
    if (auto problem = InputRules::checkDisplayName(displayName))
        return StoreMessage<StoreUser>::failure(*problem);
    // A registration from now on takes the new name, so a device not registered yet needs no rename.
    options_.displayName = displayName;
    // If this has to register the device, the server already gets the new name and reports it in
    // serverName_, so the comparison below can end the call without a rename.
    auto kept = credential();
    if (!kept) return StoreMessage<StoreUser>::failure(kept.error().message);
    if (serverName_ == displayName)
        return StoreMessage<StoreUser>::success(StoreUser{kept->userId, displayName});
    auto reply = sendAuthenticated("PATCH", "/v1/me", WireFormat::encodeRenameRequest(displayName));
    if (!reply) return StoreMessage<StoreUser>::failure(reply.error().message);
    auto profile = WireFormat::decodeProfile(reply->body);
    if (!profile) return StoreMessage<StoreUser>::failure(unreadable(profile.error()));
    // The name in the server's answer counts, not the one asked for, so the next comparison is
    // made against what the server holds.
    serverName_ = profile->displayName;
    return StoreMessage<StoreUser>::success(StoreUser{profile->id, profile->displayName});
}

StoreMessage<LeaderboardEntryList> HttpStoreBackend::entries(const LeaderboardPageRequest& request) {
    // The board name goes into the path, so only names the server could accept are sent at all.
    if (auto problem = InputRules::checkBoardName(request.leaderboardName)) {
        return StoreMessage<LeaderboardEntryList>::failure(*problem);
    }
    std::string path =
        "/v1/leaderboards/" + request.leaderboardName + "/entries?count=" + std::to_string(request.limit);
    // A given rank takes precedence over startAt. Board "daily" with limit 10 and rank 21 ends in
    // "daily/entries?count=10&fromRank=21"; without a rank it ends in, say, "count=10&start=top".
    path += request.fromRank ? "&fromRank=" + std::to_string(*request.fromRank)
                             : std::string("&start=") + startName(request.startAt);
    auto reply = sendAuthenticated("GET", path, {});
    if (!reply) return StoreMessage<LeaderboardEntryList>::failure(reply.error().message);
    auto page = WireFormat::decodePage(reply->body);
    // An answer with a good status can still fail to decode; that becomes a failure too, not an
    // empty list.
    if (!page) return StoreMessage<LeaderboardEntryList>::failure(unreadable(page.error()));
    return StoreMessage<LeaderboardEntryList>::success(
        LeaderboardEntryList::fromPage(*page, request.leaderboardName, request.limit));
}

StoreMessage<bool> HttpStoreBackend::writeEntry(const std::string& leaderboardName, std::int64_t score,
                                                const std::vector<std::uint8_t>& extraData,
                                                bool forceUpdate) {
    // The board name goes into the path, so only names the server could accept are sent at all.
    if (auto problem = InputRules::checkBoardName(leaderboardName))
        return StoreMessage<bool>::failure(*problem);
    auto reply = sendAuthenticated("POST", "/v1/leaderboards/" + leaderboardName + "/entries",
                                   WireFormat::encodeWriteRequest({score, extraData, forceUpdate}));
    if (!reply) return StoreMessage<bool>::failure(reply.error().message);
    auto written = WireFormat::decodeWritten(reply->body);
    // Tests whether the answer could be decoded, not the bool in it: a decoded false is still
    // passed on as a success.
    if (!written) return StoreMessage<bool>::failure(unreadable(written.error()));
    return StoreMessage<bool>::success(*written);
}

}  // namespace ringshot
