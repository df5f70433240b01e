/*
 * Serves the leaderboard service over HTTP or HTTPS with cpp-httplib. bind() validates the
 * options, creates the server, registers the routes and opens the port; run() then serves until
 * stop() is called. Handlers authenticate where needed, decode, call the service and encode the
 * result. They run on the library's pool threads, so the service and the log callback are called
 * concurrently. The handlers hold this object's address, so it must stay in place and outlive the
 * serving.
 */
#include "leaderboard/LeaderboardHttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <charconv>
#include <iostream>

#include "leaderboard/NetworkAddress.h"
#include "leaderboard/WireFormat.h"

namespace ringshot {
namespace {

constexpr const char* kJson = "application/json";
// Well above the largest valid body (4 KiB of extra data as Base64 and a few fields).
constexpr std::size_t kMaxBody = 16 * 1024;

void answer(httplib::Response& response, ApiStatus status, const std::string& body) {
    response.status = static_cast<int>(status);
    response.set_content(body, kJson);
}

void answerError(httplib::Response& response, const ApiError& error) {
    if (error.status == ApiStatus::tooManyRequests && error.retryAfterSeconds > 0) {
        response.set_header("Retry-After", std::to_string(error.retryAfterSeconds));
    }
    answer(response, error.status, WireFormat::encodeError(error.message));
}

// Gives the credentials behind the scheme, or nothing when the header is missing or has another
// scheme; callers can't tell the two apart. The view points into the request's headers and is
// valid only as long as the request.
std::optional<std::string_view> bearer(const httplib::Request& request) {
    const auto it = request.headers.find("Authorization");
    if (it == request.headers.end()) return std::nullopt;
    std::string_view value = it->second;
    constexpr std::string_view kScheme = "Bearer ";
    if (value.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    return value.substr(kScheme.size());
}

// Accepts the text only if the number uses all of it: "7" passes, while "7a" and an empty text
// fail. Values beyond 64 bits fail too.
bool parseInteger(const std::string& text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

LeaderboardHttpServer::LeaderboardHttpServer(LeaderboardService& service, Options options)
    : service_(service), options_(std::move(options)) {}

LeaderboardHttpServer::~LeaderboardHttpServer() = default;

// Without a callback the line goes to standard error.
void LeaderboardHttpServer::log(std::string_view line) const {
    if (options_.log) {
        options_.log(line);
    } else {
        std::cerr << "ringshot-leaderboard: " << line << std::endl;
    }
}

// On failure returns false with the reason in error. The order matters: options are checked before
// a server exists, and limits, socket options and routes are set before the port opens.
bool LeaderboardHttpServer::bind(std::string& error) {
    // One file is enough to count as asking for TLS, so a half-filled configuration ends in an
    // error below and doesn't fall back to plain HTTP.
    const bool tls = !options_.certificateFile.empty() || !options_.privateKeyFile.empty();
    if (!tls && !NetworkAddress::isLoopback(options_.host)) {
        error = "refusing to serve plain HTTP on " + options_.host +
                ", which is not a loopback address: give --tls-cert and --tls-key";
        return false;
    }
    if (tls) {
        if (options_.certificateFile.empty() || options_.privateKeyFile.empty()) {
            error = "TLS needs both --tls-cert and --tls-key";
            return false;
        }
        auto secure = std::make_unique<httplib::SSLServer>(options_.certificateFile.c_str(),
                                                           options_.privateKeyFile.c_str());
        // The constructor reports no failure itself; a certificate or key that can't be loaded
        // shows up only here.
        if (!secure->is_valid()) {
            error = "cannot load the TLS certificate or key";
            return false;
        }
        // The library would still speak TLS 1.1; nothing older than 1.2 is safe to offer.
        SSL_CTX_set_min_proto_version(secure->ssl_context(), TLS1_2_VERSION);
        server_ = std::move(secure);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Zero or a negative setting becomes one thread, since a pool without workers would never
    // answer.
    const int threads = std::max(1, options_.threads);
    // The library calls this when it starts listening, after bind() has returned, so the count is
    // captured by value. It takes ownership of the pool.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server_->set_payload_max_length(kMaxBody);
    // A kept-alive connection occupies a pool thread while it idles, so the wait is short to free
    // threads for other players.
    server_->set_keep_alive_timeout(2);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    // Our own socket options replace the library's, which would also set SO_REUSEPORT and so let a
    // second process bind the same port. The descriptor is kept to widen the listen backlog below.
    server_->set_socket_options([this](int socket) {
        int on = 1;
        // Lets a restarted server bind its port while connections of the previous run are still in
        // TIME_WAIT.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenSocket_ = socket;
    });
    // The routes are registered on the server just created, so this can't move above its creation.
    routes();
    // Port 0 lets the system choose; port_ then holds the port it picked.
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
    } else {
        // Failure becomes -1, as bind_to_any_port() reports it, so one test below covers both
        // ways.
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + " port " + std::to_string(options_.port);
        return false;
    }
    // The library listens with a backlog of 5; a crowd of players connecting at once would see
    // dropped handshakes and second-long retries.
    if (listenSocket_ >= 0) ::listen(listenSocket_, 512);
    return true;
}

// Blocks while serving. Returns false at once when bind() hasn't created a server.
bool LeaderboardHttpServer::run() { return server_ && server_->listen_after_bind(); }

// Meant to be called from another thread, since run() holds its own; before bind() it does
// nothing.
void LeaderboardHttpServer::stop() {
    if (server_) server_->stop();
}

void LeaderboardHttpServer::routes() {
    httplib::Server& server = *server_;

    // Open to callers without credentials, as this is where they get them. The service receives
    // the peer's address along with the name.
    server.Post("/v1/devices", [this](const httplib::Request& request, httplib::Response& response) {
        auto name = WireFormat::decodeRegisterRequest(request.body);
        if (!name) return answerError(response, name.error());
        auto registration = service_.registerDevice(*name, request.remote_addr);
        if (!registration) return answerError(response, registration.error());
        log("registered user " + std::to_string(registration->user.id));
        answer(response, ApiStatus::created, WireFormat::encodeRegistration(registration->user, registration->token));
    });

    // On false the error response is already written, so a handler just returns. The routes
    // capture this closure by copy because the local one ends with routes().
    const auto authenticated = [this](const httplib::Request& request, httplib::Response& response,
                                      UserProfile& user) {
        const auto credentials = bearer(request);
        // The missing header is wrapped as a failed result, so both cases leave through the same
        // error path.
        auto result = credentials ? service_.authenticate(*credentials)
                                  : ApiResult<UserProfile>(ApiError{
                                        ApiStatus::unauthorized, "missing \"Authorization: Bearer <id>:<token>\""});
        if (!result) {
            answerError(response, result.error());
            return false;
        }
        user = *result;
        return true;
    };

    server.Get("/v1/me", [authenticated](const httplib::Request& request, httplib::Response& response) {
        UserProfile user;
        if (!authenticated(request, response, user)) return;
        answer(response, ApiStatus::ok, WireFormat::encodeProfile(user));
    });

    server.Patch("/v1/me", [this, authenticated](const httplib::Request& request, httplib::Response& response) {
        UserProfile user;
        if (!authenticated(request, response, user)) return;
        auto name = WireFormat::decodeRenameRequest(request.body);
        if (!name) return answerError(response, name.error());
        auto renamed = service_.renameUser(user, *name);
        if (!renamed) return answerError(response, renamed.error());
        // Answers with the profile the rename returned; the local one was read before the change.
        answer(response, ApiStatus::ok, WireFormat::encodeProfile(*renamed));
    });

    // The group's text is the board's name, available to the handlers as matches[1].
    static const std::string kEntries = R"(/v1/leaderboards/([A-Za-z0-9_]{1,64})/entries)";

    server.Get(kEntries, [this, authenticated](const httplib::Request& request, httplib::Response& response) {
        UserProfile user;
        if (!authenticated(request, response, user)) return;
        PageQuery query;
        query.board = request.matches[1];
        std::int64_t count = 10;
        // Without the parameter the default of 10 stands; with one that isn't an integer the
        // request is refused and the default isn't used.
        if (request.has_param("count") && !parseInteger(request.get_param_value("count"), count)) {
            return answerError(response, {ApiStatus::badRequest, "count must be an integer"});
        }
        // Brings the 64-bit value into range before the cast, so a huge count can't narrow to a
        // small valid one.
        if (count < 1 || count > 1000) count = 0;  // the service names the accepted range
        query.count = static_cast<int>(count);
        // A given rank decides the page's start by itself; start is then ignored.
        if (request.has_param("fromRank")) {
            query.start = PageStart::fromRank;
            if (!parseInteger(request.get_param_value("fromRank"), query.fromRank)) {
                return answerError(response, {ApiStatus::badRequest, "fromRank must be an integer"});
            }
        } else {
            const std::string start = request.has_param("start") ? request.get_param_value("start") : "top";
            if (start == "top") {
                query.start = PageStart::top;
            } else if (start == "viewer") {
                query.start = PageStart::centeredOnViewer;
            } else if (start == "viewerOrTop") {
                query.start = PageStart::centeredOnViewerOrTop;
            } else {
                return answerError(response, {ApiStatus::badRequest, "start must be top, viewer or viewerOrTop"});
            }
        }
        auto page = service_.readPage(user, query);
        if (!page) return answerError(response, page.error());
        answer(response, ApiStatus::ok, WireFormat::encodePage(*page));
    });

    server.Post(kEntries, [this, authenticated](const httplib::Request& request, httplib::Response& response) {
        UserProfile user;
        if (!authenticated(request, response, user)) return;
        // The body is decoded only after authentication, so bad credentials are reported ahead of
        // a bad body.
        auto write = WireFormat::decodeWriteRequest(request.body);
        if (!write) return answerError(response, write.error());
        auto written =
            service_.writeEntry(user, std::string(request.matches[1]), write->score, write->extraData, write->forceUpdate);
        if (!written) return answerError(response, written.error());
        answer(response, ApiStatus::ok, WireFormat::encodeWritten(*written));
    });

    // The library calls this for error statuses, including those the handlers set. A filled body
    // means a handler has already explained the error and must be kept; the texts here serve
    // errors raised by the library, such as an unmatched path or a body above kMaxBody.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const char* text = response.status == 404   ? "no such resource"
                           : response.status == 413 ? "the request is larger than the server accepts"
                                                    : "the request was not understood";
        response.set_content(WireFormat::encodeError(text), kJson);
    });
    // An exception thrown in a handler ends here as a 500. Neither the log line nor the reply
    // carries the exception's text.
    server.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        log("a request failed with an internal error");
        answer(response, ApiStatus::internal, WireFormat::encodeError("internal server error"));
    });
    if (options_.accessLog) {
        // Method, path and status only: the query holds nothing secret, the headers would.
        server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            log(request.method + " " + request.path + " " + std::to_string(response.status));
        });
    }
}

}  // namespace ringshot
