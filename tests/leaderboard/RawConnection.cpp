/*
 * Opens a TCP connection to a loopback port, writes raw bytes to it and cuts HTTP responses out of
 * what comes back. Connecting comes first, since sending and reading use the descriptor it stores.
 * Received bytes gather in pending_, from which readResponse takes one response at a time, leaving
 * the rest for the next call. Closing drops both the descriptor and those bytes, so a reconnect
 * starts with nothing left over.
 */
#include "leaderboard/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace ringshot::test {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as "wait forever"; with zero it still
// reports data that has already arrived.
int millisecondsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// The value of a header in a response head, lower-cased name match; empty if absent.
std::string headerValue(const std::string& head, const std::string& name) {
    // Starting at the first line break skips the status line.
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const std::size_t start = at + 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line =
            head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto colon = line.find(':');
        // The colon must sit exactly at the name's length, 14 for "content-length", so a longer or
        // shorter header name never matches.
        if (colon != std::string::npos && colon == name.size() &&
            strncasecmp(line.c_str(), name.c_str(), colon) == 0) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            return value;
        }
        at = end;
    }
    return {};
}

}  // namespace

RawConnection& RawConnection::operator=(RawConnection&& other) noexcept {
    if (this != &other) {
        // Closing first keeps the descriptor held so far from leaking; other is then set to -1 so
        // its destructor does not close the one taken over.
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
        pending_ = std::move(other.pending_);
    }
    return *this;
}

bool RawConnection::connect(int port, const std::string& sourceAddress, int receiveBuffer) {
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // Binding before connecting fixes the source address; its port stays 0, so the system picks a
    // free one.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        close();
        return false;
    }
    return true;
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed
        // peer an error return rather than a SIGPIPE that would end the process.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::optional<RawConnection::Response> RawConnection::readResponse(std::chrono::milliseconds deadline,
                                                                   bool bodyless) {
    const auto end = Clock::now() + deadline;
    // Each wait gets only the time left until the shared end, so an answer trickling in cannot
    // stretch the deadline.
    const auto fill = [&]() {
        pollfd fd{fd_, POLLIN, 0};
        if (poll(&fd, 1, millisecondsLeft(end)) <= 0) return false;
        char buffer[16384];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(got));
        return true;
    };
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill()) return std::nullopt;
    }
    Response response;
    response.head = pending_.substr(0, headEnd + 2);
    if (response.head.rfind("HTTP/1.", 0) != 0 || response.head.size() < 12) return std::nullopt;
    // In "HTTP/1.1 200" the code starts at offset 9 and ends at 12, the minimum length checked
    // above.
    response.status = std::atoi(response.head.c_str() + 9);
    // Without a Content-Length the value is empty, which strtoul reads as 0: an empty body.
    const std::size_t length =
        bodyless ? 0 : std::strtoul(headerValue(response.head, "content-length").c_str(), nullptr, 10);
    while (pending_.size() < headEnd + 4 + length) {
        if (!fill()) return std::nullopt;
    }
    response.body = pending_.substr(headEnd + 4, length);
    // With headEnd 80 and length 20, 104 bytes go; whatever follows starts the next response.
    pending_.erase(0, headEnd + 4 + length);
    response.keepAlive = strcasecmp(headerValue(response.head, "connection").c_str(), "close") != 0;
    return response;
}

bool RawConnection::closedWithin(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    char buffer[16384];
    while (true) {
        pollfd fd{fd_, POLLIN, 0};
        if (poll(&fd, 1, millisecondsLeft(end)) <= 0) return false;
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed.
        if (got <= 0) return true;
    }
}

void RawConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

std::string RawConnection::request(std::string_view method, std::string_view target, std::string_view body,
                                   std::string_view extraHeaders, bool close) {
    std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Appended as given, so each extra header must bring its own line break.
    text += extraHeaders;
    // A POST without a body still states a Content-Length of 0.
    if (!body.empty() || method == "POST") {
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    text += close ? "Connection: close\r\n\r\n" : "\r\n";
    text += body;
    return text;
}

}  // namespace ringshot::test
