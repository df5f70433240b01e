/*
 * Runs a small HTTP server whose answers come from a handler. One thread accepts connections and
 * starts a thread for each, which reads a request, records it under the mutex and then calls the
 * handler. Every wait is cut into short ticks that look at the shared stop flag, which is how the
 * destructor can join all threads even while a handler is stalled.
 */
#include "platform/store/FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace ringshot::test {
namespace {

// The longest a wait goes on before it looks at the stop flag again.
constexpr int kTickMilliseconds = 20;
// Tested before each read, so a request can exceed it by up to one buffer.
constexpr std::size_t kMaxRequestBytes = 1024 * 1024;

bool waitFor(int socket, short events, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, kTickMilliseconds);
        // A hang-up or error counts as ready too: the caller's next socket call then reports it,
        // instead of this loop polling forever.
        if (ready > 0) return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

}  // namespace

bool FakeHttpServer::Connection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!waitFor(socket_, POLLOUT, stopping_)) return false;
        // MSG_NOSIGNAL turns a closed client into an error return; without it SIGPIPE would end
        // the test process. MSG_DONTWAIT makes send take what fits and return, so a large piece to
        // a client that stopped reading cannot block past the stop flag.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Sleeps in slices of at most one tick, so a pause of 60000 ends about 20 ms after the server
// stops. It can overrun: 50 ms takes three slices of 20.
bool FakeHttpServer::Connection::pause(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, kTickMilliseconds)));
    }
    return !stopping_;
}

FakeHttpServer::FakeHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays zero, so the system picks a free one and getsockname reads it back after the
    // bind.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the fake HTTP server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the listener at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FakeHttpServer::~FakeHttpServer() {
    stopping_ = true;
    // The acceptor goes first because it alone appends to connections_; once it has ended, the
    // list can be walked without a lock. The listener is closed after that, so it is never polled
    // once closed.
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    ::close(listener_);
}

void FakeHttpServer::acceptLoop() {
    while (waitFor(listener_, POLLIN, stopping_)) {
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        connections_.emplace_back([this, socket] {
            serve(socket);
            ::close(socket);
        });
    }
}

void FakeHttpServer::serve(int socket) {
    std::string received;
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    char buffer[4096];
    for (;;) {
        // The 4 is the blank line that ends the head: with headEnd at 100 and a body of 20, the
        // request is whole at 124 bytes.
        if (headEnd != std::string::npos && received.size() >= headEnd + 4 + bodyLength) break;
        if (received.size() > kMaxRequestBytes || !waitFor(socket, POLLIN, stopping_)) return;
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        received.append(buffer, static_cast<std::size_t>(got));
        // Searches everything received so far, so an end mark split between two reads is still
        // found. The length is parsed just once, when the head completes.
        if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
            std::string head = received.substr(0, headEnd);
            // Header names are case-insensitive, so the search runs on a lowered copy; the
            // recorded head keeps its spelling.
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const auto at = head.find("\r\ncontent-length:");
            // 17 is the length of the text searched for, line break included; strtoul skips the
            // space after it and stops at the line's end. Without the header the body counts as
            // empty.
            if (at != std::string::npos) bodyLength = std::strtoul(head.c_str() + at + 17, nullptr, 10);
        }
    }
    Request request;
    request.head = received.substr(0, headEnd);
    request.body = received.substr(headEnd + 4, bodyLength);
    // For "GET /v1/me HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
    // 4.
    const auto space = request.head.find(' ');
    const auto second = request.head.find(' ', space + 1);
    request.method = request.head.substr(0, space);
    request.path = request.head.substr(space + 1, second - space - 1);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so a test can see a request that is still being
        // answered, or never will be.
        requests_.push_back(request);
    }
    Connection connection(socket, stopping_);
    // Called without the lock, so a slow handler holds up neither the counters nor other
    // connections. Handlers may run on several threads at once.
    handler_(connection, request);
}

std::vector<FakeHttpServer::Request> FakeHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int FakeHttpServer::count(std::string_view method, std::string_view path) const {
    std::lock_guard lock(mutex_);
    int found = 0;
    // The path matches as a prefix: "/v1/me" would count "/v1/me/x" as well.
    for (const Request& request : requests_)
        if (request.method == method && request.path.starts_with(path)) ++found;
    return found;
}

bool FakeHttpServer::awaitRequests(std::size_t count) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex_);
            if (requests_.size() >= count) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Each extra header must bring its own line break, because the blank line that ends the head
// follows directly.
std::string FakeHttpServer::answer(int status, std::string_view body, std::string_view extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Whatever\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n" + std::string(body);
}

}  // namespace ringshot::test
