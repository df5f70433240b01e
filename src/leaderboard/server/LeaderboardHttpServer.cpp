// Beast's own string_view type would otherwise be Boost's; this is the one file that uses Beast.
#define BOOST_BEAST_USE_STD_STRING_VIEW

#include "leaderboard/server/LeaderboardHttpServer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "leaderboard/server/HttpTarget.h"
#include "leaderboard/server/LogText.h"
#include "leaderboard/server/RequestQueue.h"
#include "leaderboard/wire/NetworkAddress.h"
#include "leaderboard/wire/WireFormat.h"

namespace ringshot {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;
using TlsStream = asio::ssl::stream<tcp::socket>;

// After an answer that ends the connection, what the client still sends is read and dropped for this
// long, so closing does not reset the connection before the client has read the answer.
constexpr auto kLinger = std::chrono::seconds(1);
constexpr std::size_t kReadChunk = 4096;
// A full server makes room by closing a connection that has kept it waiting at least this long: a
// client's request follows its connection within a round trip, so one that just connected is never
// taken for a slow or silent one, and a crowd arriving at once meets the cap as before.
constexpr auto kEvictableAfter = std::chrono::seconds(1);
// Answers up to this size are sent without asking the budget of unsent bytes: every write's and error's
// answer is far smaller, so only pages and the page's files ever wait on it.
constexpr std::size_t kSmallAnswer = 16 * 1024;

Clock::duration toClock(LeaderboardHttpServer::Seconds seconds) {
    return std::chrono::duration_cast<Clock::duration>(seconds);
}

// Sent without ceremony to a connection over the limits, which then is closed.
constexpr std::string_view kTooManyConnections =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: 43\r\n"
    "Connection: close\r\nRetry-After: 1\r\n\r\n{\"error\":\"too many connections; try again\"}";

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class SessionBase {
public:
    static constexpr Clock::rep kNotWaiting = std::numeric_limits<Clock::rep>::max();

    virtual ~SessionBase() = default;
    // Run on the session's own strand.
    virtual void shutdown() = 0;
    // Closes the connection if it is still waiting for its client, or else right after its answer.
    virtual void evict() = 0;
    // Closes the connection if it is still sending an answer.
    virtual void cut() = 0;
    virtual asio::any_io_executor executor() = 0;

    // Since when the connection has waited for its client (for a request, its headers or body, the TLS
    // handshake, or the close after an answer); kNotWaiting while the server has the turn. Read by the
    // acceptor to choose whom to close when the server is full.
    std::atomic<Clock::rep> waitingSince{kNotWaiting};
    // Chosen to make room; it no longer counts against the connection cap.
    std::atomic<bool> evicted{false};
    // The large answer being sent and since when; guarded by the server's mutex.
    std::size_t unsentBytes = 0;
    Clock::time_point sendingSince{};
};

}  // namespace

class LeaderboardHttpServer::Core {
public:
    using Logger = std::function<void(std::string_view)>;

    Core(const LeaderboardApi& api, const Options& options, Logger log)
        : api(api),
          options(options),
          log(std::move(log)),
          io(std::max(1, options.ioThreads)),
          workers(static_cast<std::size_t>(std::max(1, options.threads))),
          acceptor(asio::make_strand(io)),
          graceTimer(acceptor.get_executor()),
          retryTimer(acceptor.get_executor()) {}

    ~Core() {
        workers.stop();
        workers.join();
        // A write still committing answers into the sessions and the io context: wait for it.
        std::unique_lock lock(mutex);
        callsEnded.wait(lock, [this] { return calls == 0; });
    }

    // Calls handed to the API and not answered yet.
    void beginCall() {
        std::lock_guard lock(mutex);
        ++calls;
    }
    void endCall() {
        std::lock_guard lock(mutex);
        if (--calls == 0) callsEnded.notify_all();
    }

    // Counts a new connection in, unless it is over a limit or the server is stopping.
    // A trusted proxy carries many clients' connections, so only the total caps it (the proxy caps
    // each client's). When the server is full, the connection that has kept it waiting longest makes
    // room (victim, to be evicted by the caller once the lock is let go): otherwise idle or slow
    // connections from enough addresses would lock every newcomer out for as long as they hold on.
    bool admit(const std::string& key, bool proxy, std::shared_ptr<SessionBase>& victim) {
        std::lock_guard lock(mutex);
        if (stopping) return false;
        const auto known = perAddress.find(key);
        const std::size_t fromAddress = known == perAddress.end() ? 0 : known->second;
        if (!proxy && fromAddress >= options.maxConnectionsPerAddress) return false;
        if (open - evicting >= options.maxConnections) {
            victim = longestWaiting();
            if (!victim) return false;
            victim->evicted = true;
            ++evicting;
        }
        ++perAddress[key];
        ++open;
        return true;
    }

    // Under the mutex. A session in the table has not finished its destructor (which removes it under
    // the same mutex), so its flags may be read through the raw pointer.
    std::shared_ptr<SessionBase> longestWaiting() {
        SessionBase* oldest = nullptr;
        const Clock::rep latest = (Clock::now() - kEvictableAfter).time_since_epoch().count();
        for (const auto& [session, weak] : sessions) {
            const Clock::rep since = session->waitingSince.load();
            if (since == SessionBase::kNotWaiting || since > latest || session->evicted) continue;
            if (!oldest || since < oldest->waitingSince.load()) oldest = session;
        }
        return oldest ? sessions[oldest].lock() : nullptr;
    }

    void track(const std::shared_ptr<SessionBase>& session) {
        std::lock_guard lock(mutex);
        sessions[session.get()] = session;
    }

    // Takes room for a large answer from the budget of unsent bytes. When it is short, connections that
    // have not taken their answers for a second are cut, the longest first; false if that frees too
    // little (the caller then answers something small instead).
    bool reserveAnswer(SessionBase& writer, std::size_t bytes) {
        std::vector<std::shared_ptr<SessionBase>> stalled;
        bool fits = true;
        {
            std::lock_guard lock(mutex);
            const auto now = Clock::now();
            while (fits && unsent + bytes > options.maxUnsentBytes) {
                SessionBase* oldest = nullptr;
                for (const auto& [session, weak] : sessions) {
                    if (session == &writer || session->unsentBytes == 0 ||
                        now - session->sendingSince < kEvictableAfter)
                        continue;
                    if (!oldest || session->sendingSince < oldest->sendingSince) oldest = session;
                }
                fits = oldest != nullptr;
                if (!fits) break;
                unsent -= oldest->unsentBytes;
                oldest->unsentBytes = 0;
                if (auto victim = sessions[oldest].lock()) stalled.push_back(std::move(victim));
            }
            if (fits) {
                unsent += bytes;
                writer.unsentBytes = bytes;
                writer.sendingSince = now;
            }
        }
        for (auto& session : stalled) asio::post(session->executor(), [session] { session->cut(); });
        return fits;
    }

    void releaseAnswer(SessionBase& writer) {
        std::lock_guard lock(mutex);
        unsent -= writer.unsentBytes;
        writer.unsentBytes = 0;
    }

    void remove(SessionBase* session, const std::string& key) {
        std::lock_guard lock(mutex);
        sessions.erase(session);
        unsent -= session->unsentBytes;
        if (session->evicted) --evicting;
        if (auto it = perAddress.find(key); it != perAddress.end() && --it->second == 0) perAddress.erase(it);
        --open;
        // The last connection after stop(): nothing is left to wait for.
        if (stopping && open == 0 && !finished) {
            asio::post(graceTimer.get_executor(), [this] { graceTimer.cancel(); });
        }
    }

    void accept();
    void onAccepted(tcp::socket socket);
    void beginShutdown();

    const LeaderboardApi& api;
    const Options& options;
    Logger log;
    std::optional<asio::ssl::context> tls;

    std::mutex mutex;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
    std::size_t open = 0;
    std::size_t evicting = 0;  // of the open ones, chosen to make room and closing
    std::size_t unsent = 0;    // bytes of large answers being sent
    std::size_t calls = 0;
    std::condition_variable callsEnded;
    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};  // run() has returned: nothing may be posted any more

    // Declared after everything the sessions use, so it is destroyed (with any session still in it)
    // first; the workers and the acceptor, which use it, go before it.
    asio::io_context io;
    asio::thread_pool workers;
    // What the workers take next; a request waiting in it when the server stops is dropped with it.
    RequestQueue requests;
    tcp::acceptor acceptor;
    asio::steady_timer graceTimer;
    asio::steady_timer retryTimer;
};

namespace {

// One connection: reads requests one after another, hands each to the worker pool and writes the
// answer, under a deadline that a timer enforces by closing the socket. Every step runs on the
// connection's strand.
template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
public:
    using Options = LeaderboardHttpServer::Options;

    Session(LeaderboardHttpServer::Core& core, Stream stream, std::string address, std::string key)
        : core_(core),
          options_(core.options),
          stream_(std::move(stream)),
          deadline_(socket().get_executor()),
          buffer_(options_.maxHeaderBytes + options_.maxBodyBytes + 64 * 1024),
          address_(std::move(address)),
          key_(std::move(key)) {}

    ~Session() override { core_.remove(this, key_); }

    void start() {
        core_.track(this->shared_from_this());
        asio::dispatch(socket().get_executor(), [self = this->shared_from_this()] { self->begin(); });
    }

    void shutdown() override {
        closeAfter_ = true;
        if (phase_ == Phase::handshake || phase_ == Phase::idle || phase_ == Phase::header) close();
    }

    void evict() override {
        closeAfter_ = true;
        if (waitingSince != kNotWaiting) close();
    }

    void cut() override {
        if (phase_ == Phase::writing) return close();
        // Its answer is still on the way here: it is dropped when it arrives.
        if (phase_ == Phase::handling) cutOff_ = true;
    }

    asio::any_io_executor executor() override { return socket().get_executor(); }

private:
    enum class Phase { handshake, idle, header, body, handling, writing, lingering, closed };

    tcp::socket& socket() { return beast::get_lowest_layer(stream_); }

    void waiting(bool forClient) {
        waitingSince = forClient ? Clock::now().time_since_epoch().count() : kNotWaiting;
    }

    void arm(Clock::time_point when) {
        deadline_.expires_at(when);
        deadline_.async_wait([weak = this->weak_from_this()](ErrorCode error) {
            if (error) return;
            if (auto self = weak.lock()) self->close();
        });
    }

    Clock::time_point requestDeadline(LeaderboardHttpServer::Seconds phase) const {
        return std::min(Clock::now() + toClock(phase), requestStarted_ + toClock(options_.requestTimeout));
    }

    void begin() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            phase_ = Phase::handshake;
            waiting(true);
            arm(Clock::now() + toClock(options_.headerTimeout));
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](ErrorCode error) {
                                        if (error) return self->close();
                                        self->waitForRequest();
                                    });
        } else {
            waitForRequest();
        }
    }

    // Between requests only the idle deadline runs; a request's own deadlines start with its first byte.
    void waitForRequest() {
        if (closeAfter_ || core_.stopping) return close();
        phase_ = Phase::idle;
        // Until the request is in, the connection waits for its client: a request sent bit by bit ages
        // from here, not from its first byte.
        waiting(true);
        arm(Clock::now() + toClock(options_.idleTimeout));
        if (buffer_.size() > 0) return readHeader();
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = this->shared_from_this()](ErrorCode error, std::size_t bytes) {
                                    if (error) return self->close();
                                    self->buffer_.commit(bytes);
                                    self->readHeader();
                                });
    }

    void readHeader() {
        phase_ = Phase::header;
        requestStarted_ = Clock::now();
        arm(requestDeadline(options_.headerTimeout));
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(options_.maxHeaderBytes));
        parser_->body_limit(options_.maxBodyBytes);
        // The parser caps the chunks' data, not the extensions beside their sizes, which it skips; they
        // count against the header cap, so an endless stream of them is refused like a body too large.
        extensionBytes_ = 0;
        onChunkHeader_ = [this](std::uint64_t, std::string_view extensions, ErrorCode& error) {
            extensionBytes_ += extensions.size();
            if (extensionBytes_ > options_.maxHeaderBytes) error = http::error::body_limit;
        };
        parser_->on_chunk_header(onChunkHeader_);
        method_ = "-";
        path_ = "-";
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](ErrorCode error, std::size_t) { self->onHeader(error); });
    }

    void onHeader(ErrorCode error) {
        if (error) return refuse(error);
        const auto& request = parser_->get();
        method_ = std::string(request.method_string());
        path_ = std::string(request.target().substr(0, request.target().find('?')));
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
            options_.maxHeaderCount) {
            return fail(431, "the request has more header fields than the server accepts");
        }
        if (request.count(http::field::content_length) > 1 ||
            (request.count(http::field::content_length) == 1 &&
             !isDigits(request[http::field::content_length]))) {
            return fail(400, "the request must have at most one Content-Length, a plain number");
        }
        // Without exactly one Host an HTTP/1.1 request is malformed, and two could name different
        // sites to a proxy and to us.
        if (request.count(http::field::host) > 1 ||
            (request.version() >= 11 && request.count(http::field::host) == 0)) {
            return fail(400, "the request must name exactly one Host");
        }
        if (request.count(http::field::transfer_encoding) > 0) {
            if (!beast::iequals(request[http::field::transfer_encoding], "chunked")) {
                return fail(501, "the only transfer encoding the server takes is chunked");
            }
            // HTTP/1.0 has no chunked framing: a peer of that version would read the body differently.
            if (request.version() < 11) return fail(400, "HTTP/1.0 requests cannot be chunked");
        }
        // The fields the routes see are taken from the header alone: a chunked body's trailer (which the
        // parser adds to the same fields) must not supply or forge credentials or a forwarded address.
        authorization_ = std::string(request[http::field::authorization]);
        forwardedFor_.clear();
        const auto [firstForwarded, endForwarded] = request.equal_range("X-Forwarded-For");
        for (auto field = firstForwarded; field != endForwarded; ++field) {
            if (!forwardedFor_.empty()) forwardedFor_ += ',';
            forwardedFor_.append(field->value().data(), field->value().size());
        }
        // Refused once the body is in, so one over the cap is still named as too large; nothing is
        // ever inflated.
        encoded_ = request.count(http::field::content_encoding) > 0;
        if (request.count(http::field::expect) > 0) {
            if (!beast::iequals(request[http::field::expect], "100-continue") || request.version() < 11) {
                return fail(417, "the only expectation the server meets is 100-continue");
            }
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            return asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                                     [self = this->shared_from_this()](ErrorCode failure, std::size_t) {
                                         if (failure) return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    void readBody() {
        phase_ = Phase::body;
        arm(requestDeadline(options_.bodyTimeout));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](ErrorCode error, std::size_t) { self->onBody(error); });
    }

    void onBody(ErrorCode error) {
        if (error) return refuse(error);
        if (encoded_) return fail(415, "the server takes no compressed or otherwise encoded request bodies");
        const auto& fields = parser_->get();
        if (static_cast<std::size_t>(std::distance(fields.begin(), fields.end())) > options_.maxHeaderCount) {
            return fail(431, "the request has more header and trailer fields than the server accepts");
        }
        phase_ = Phase::handling;
        waiting(false);
        arm(requestStarted_ + toClock(options_.requestTimeout));
        auto message = parser_->release();
        parser_.reset();
        keepAlive_ = message.keep_alive();
        version_ = message.version();
        auto target = HttpTarget::parse(message.target());
        if (!target) return fail(400, "the request target is not understood");
        HttpRequest request;
        request.method = method_;
        request.path = std::move(target->path);
        path_ = request.path;
        request.query = std::move(target->query);
        request.authorization = std::move(authorization_);
        request.body = std::move(message.body());
        request.clientAddress = options_.trustedProxies.clientAddress(address_, forwardedFor_);

        auto executor = socket().get_executor();
        const auto lane =
            core_.api.readsPages(request) ? RequestQueue::Lane::pages : RequestQueue::Lane::cheap;
        const std::string client = request.clientAddress;
        core_.requests.push(
            lane, client,
            [self = this->shared_from_this(), work = asio::make_work_guard(executor),
             request = std::move(request)]() mutable {
                // Answered on the connection's strand, from this thread or, for a write, from the store's
                // once it is durable: no request thread waits for a commit.
                auto answered = std::make_shared<std::atomic<bool>>(false);
                auto respond = [self, work, answered](HttpResponse response) mutable {
                    // The session and the work guard are let go before the call counts as ended: the store
                    // may destroy this callback later, after the server is gone.
                    auto session = std::move(self);
                    auto guard = std::move(work);
                    if (answered->exchange(true)) return;
                    LeaderboardHttpServer::Core& core = session->core_;
                    // Weighed here, before it waits for the connection's turn: answers queued for stalled
                    // connections are memory too.
                    const bool reserved = session->afford(response);
                    asio::post(guard.get_executor(),
                               [session, reserved, response = std::move(response)]() mutable {
                                   session->reserved_ = reserved;
                                   session->respond(std::move(response), session->keepAlive_);
                               });
                    session.reset();
                    guard.reset();
                    core.endCall();
                };
                self->core_.beginCall();
                try {
                    self->core_.api.handle(request, respond);
                } catch (const std::exception&) {
                    self->core_.log("a request failed with an internal error");
                    respond(HttpResponse{500, WireFormat::encodeError("internal server error")});
                }
            });
        asio::post(core_.workers, [&core = core_] { core.requests.runNext(); });
    }

    // Takes room for a large answer from the budget of unsent bytes, or puts a small refusal in its place.
    // True if room was taken. On a request thread, while the connection waits for the answer.
    bool afford(HttpResponse& answer) {
        if (answer.body.size() <= kSmallAnswer || method_ == "HEAD") return false;
        if (core_.reserveAnswer(*this, answer.body.size())) return true;
        answer = HttpResponse{503, WireFormat::encodeError("the server is busy; try again shortly")};
        answer.headers.emplace_back("Retry-After", "1");
        return false;
    }

    // Read errors: the ones that mean a bad request get an answer, the rest end the connection.
    void refuse(ErrorCode error) {
        if (error == http::error::header_limit || error == http::error::buffer_overflow) {
            return fail(431, "the request's headers are larger than the server accepts");
        }
        if (error == http::error::body_limit)
            return fail(413, "the request is larger than the server accepts");
        if (error == http::error::end_of_stream || error == http::error::partial_message) return close();
        if (error.category() == http::make_error_code(http::error::bad_method).category()) {
            return fail(400, "the request was not understood");
        }
        close();
    }

    void fail(int status, std::string_view message) {
        closeAfter_ = true;
        respond(HttpResponse{status, WireFormat::encodeError(message)}, false);
    }

    void respond(HttpResponse answer, bool keepAlive) {
        if (phase_ == Phase::closed) return;
        if (cutOff_) return close();
        phase_ = Phase::writing;
        waiting(false);
        response_.emplace();
        response_->version(version_);
        response_->result(static_cast<unsigned>(answer.status));
        response_->set(http::field::content_type, answer.contentType);
        for (const auto& [name, value] : answer.headers) response_->set(name, value);
        response_->body() = std::move(answer.body);
        response_->keep_alive(keepAlive && !closeAfter_ && !core_.stopping);
        response_->prepare_payload();
        // A HEAD is answered as its GET would be, headers and length alike, without the body.
        if (method_ == "HEAD") response_->body().clear();
        http::async_write(
            stream_, *response_,
            [self = this->shared_from_this()](ErrorCode error, std::size_t) { self->onWritten(error); });
    }

    void onWritten(ErrorCode error) {
        if (reserved_) core_.releaseAnswer(*this);
        reserved_ = false;
        if (options_.accessLog) {
            // Method, path and status only: the query holds nothing secret, the headers would.
            core_.log(method_ + " " + path_ + " " + std::to_string(response_->result_int()));
        }
        const bool keepAlive = response_->keep_alive();
        response_.reset();
        version_ = 11;
        if (error) return close();
        if (!keepAlive) return linger();
        waitForRequest();
    }

    void linger() {
        phase_ = Phase::lingering;
        waiting(true);
        ErrorCode ignored;
        socket().shutdown(tcp::socket::shutdown_send, ignored);
        arm(Clock::now() + kLinger);
        drain();
    }

    void drain() {
        socket().async_read_some(asio::buffer(discard_),
                                 [self = this->shared_from_this()](ErrorCode error, std::size_t) {
                                     if (error) return self->close();
                                     self->drain();
                                 });
    }

    void close() {
        if (phase_ == Phase::closed) return;
        phase_ = Phase::closed;
        deadline_.cancel();
        ErrorCode ignored;
        socket().shutdown(tcp::socket::shutdown_both, ignored);
        socket().close(ignored);
    }

    LeaderboardHttpServer::Core& core_;
    const Options& options_;
    Stream stream_;
    asio::steady_timer deadline_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::array<char, kReadChunk> discard_{};
    std::function<void(std::uint64_t, std::string_view, ErrorCode&)> onChunkHeader_;
    std::size_t extensionBytes_ = 0;
    std::string authorization_;
    std::string forwardedFor_;
    std::string address_;
    std::string key_;
    std::string method_ = "-";
    std::string path_ = "-";
    Clock::time_point requestStarted_{};
    Phase phase_ = Phase::idle;
    bool keepAlive_ = false;
    bool closeAfter_ = false;
    bool encoded_ = false;
    bool reserved_ = false;  // the answer being sent took room from the budget of unsent bytes
    bool cutOff_ = false;    // its room was taken back before its answer was sent
    unsigned version_ = 11;
};

}  // namespace

void LeaderboardHttpServer::Core::accept() {
    acceptor.async_accept(asio::make_strand(io), [this](ErrorCode error, tcp::socket socket) {
        if (!acceptor.is_open() || stopping) return;
        if (error) {
            // Out of descriptors, most likely: try again shortly rather than spin.
            retryTimer.expires_after(std::chrono::milliseconds(50));
            retryTimer.async_wait([this](ErrorCode cancelled) {
                if (!cancelled) accept();
            });
            return;
        }
        onAccepted(std::move(socket));
        accept();
    });
}

void LeaderboardHttpServer::Core::onAccepted(tcp::socket socket) {
    ErrorCode error;
    socket.set_option(tcp::no_delay(true), error);
    if (options.sendBufferBytes > 0)
        socket.set_option(asio::socket_base::send_buffer_size(options.sendBufferBytes), error);
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) return;
    asio::ip::address address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    std::string text = address.to_string();
    std::string key = NetworkAddress::network(text, 32, 64);
    // Proxies speak plain HTTP to the server (they end TLS themselves); everyone else needs TLS where
    // it is served, and when plain HTTP is served for proxies, nobody else may use it.
    const bool proxy = options.trustedProxies.contains(text);
    const bool plain = proxy || !tls;
    if (!proxy && !tls && !options.trustedProxies.empty()) {
        socket.close(error);
        return;
    }
    std::shared_ptr<SessionBase> victim;
    const bool admitted = admit(key, proxy, victim);
    if (victim) asio::post(victim->executor(), [victim] { victim->evict(); });
    if (!admitted) {
        if (plain) {
            socket.non_blocking(true, error);
            socket.send(asio::buffer(kTooManyConnections.data(), kTooManyConnections.size()), 0, error);
        }
        socket.close(error);
        return;
    }
    if (!plain) {
        std::make_shared<Session<TlsStream>>(*this, TlsStream(std::move(socket), *tls), std::move(text),
                                             std::move(key))
            ->start();
    } else {
        std::make_shared<Session<tcp::socket>>(*this, std::move(socket), std::move(text), std::move(key))
            ->start();
    }
}

void LeaderboardHttpServer::Core::beginShutdown() {
    if (stopping.exchange(true)) return;
    ErrorCode ignored;
    acceptor.close(ignored);
    retryTimer.cancel();
    std::vector<std::shared_ptr<SessionBase>> live;
    {
        std::lock_guard lock(mutex);
        for (const auto& [key, weak] : sessions) {
            if (auto session = weak.lock()) live.push_back(std::move(session));
        }
        if (open == 0) return;
    }
    for (auto& session : live) asio::post(session->executor(), [session] { session->shutdown(); });
    graceTimer.expires_after(toClock(options.shutdownTimeout));
    graceTimer.async_wait([this](ErrorCode cancelled) {
        if (cancelled) return;
        std::size_t left = 0;
        {
            std::lock_guard lock(mutex);
            left = open;
        }
        log("closing " + std::to_string(left) + " connections at the shutdown deadline");
        io.stop();
    });
}

LeaderboardHttpServer::LeaderboardHttpServer(LeaderboardService& service, Options options)
    : api_(service, [this](std::string_view line) { log(line); }), options_(std::move(options)) {
    core_ = std::make_unique<Core>(api_, options_, [this](std::string_view line) { log(line); });
}

LeaderboardHttpServer::~LeaderboardHttpServer() = default;

void LeaderboardHttpServer::log(std::string_view line) const {
    const std::string text = LogText::escape(line);
    if (options_.log) {
        options_.log(text);
    } else {
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        std::cerr << "ringshot-leaderboard: " << text << std::endl;
    }
}

bool LeaderboardHttpServer::bind(std::string& error) {
    const bool tls = !options_.certificateFile.empty() || !options_.privateKeyFile.empty();
    if (!tls && options_.trustedProxies.empty() && !NetworkAddress::isLoopback(options_.host)) {
        error = "refusing to serve plain HTTP on " + options_.host +
                ", which is not a loopback address: give --tls-cert and --tls-key, or --trusted-proxy";
        return false;
    }
    if (tls) {
        if (options_.certificateFile.empty() || options_.privateKeyFile.empty()) {
            error = "TLS needs both --tls-cert and --tls-key";
            return false;
        }
        auto& context = core_->tls.emplace(asio::ssl::context::tls_server);
        context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        // Nothing older than TLS 1.2 is safe to offer.
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        ErrorCode failure;
        context.use_certificate_chain_file(options_.certificateFile, failure);
        if (!failure) context.use_private_key_file(options_.privateKeyFile, asio::ssl::context::pem, failure);
        if (failure) {
            core_->tls.reset();
            error = "cannot load the TLS certificate or key";
            return false;
        }
    }
    ErrorCode failure;
    tcp::resolver resolver(core_->io);
    const auto endpoints = resolver.resolve(options_.host, std::to_string(options_.port),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, failure);
    tcp::acceptor& acceptor = core_->acceptor;
    if (!failure && endpoints.empty()) failure = asio::error::host_not_found;
    if (!failure) {
        const tcp::endpoint endpoint = endpoints.begin()->endpoint();
        acceptor.open(endpoint.protocol(), failure);
        // SO_REUSEADDR only (never SO_REUSEPORT, which would let a second process bind the same port).
        if (!failure) acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
        if (!failure) acceptor.bind(endpoint, failure);
        // A crowd of players connecting at once must not see dropped handshakes and second-long retries.
        if (!failure) acceptor.listen(512, failure);
        if (!failure) port_ = acceptor.local_endpoint(failure).port();
    }
    if (failure) {
        ErrorCode ignored;
        acceptor.close(ignored);
        error = "cannot listen on " + options_.host + " port " + std::to_string(options_.port) + ": " +
                failure.message();
        return false;
    }
    return true;
}

bool LeaderboardHttpServer::run() {
    if (!core_->acceptor.is_open()) return false;
    asio::post(core_->acceptor.get_executor(), [core = core_.get()] { core->accept(); });
    std::vector<std::thread> threads;
    for (int i = 1; i < std::max(1, options_.ioThreads); ++i)
        threads.emplace_back([this] { core_->io.run(); });
    core_->io.run();
    for (auto& thread : threads) thread.join();
    core_->finished = true;
    return true;
}

void LeaderboardHttpServer::stop() {
    asio::post(core_->acceptor.get_executor(), [core = core_.get()] { core->beginShutdown(); });
}

}  // namespace ringshot
