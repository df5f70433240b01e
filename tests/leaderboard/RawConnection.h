#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ringshot::test {

// One TCP connection to a server on loopback, driven byte by byte as a hostile or careless client
// would: from any 127.x.y.z source address, with sends that may stall or be cut off, and answers read
// with a deadline.
class RawConnection {
public:
    struct Response {
        int status = 0;
        std::string head;  // status line and headers
        std::string body;
        bool keepAlive = true;
    };

    RawConnection() = default;
    ~RawConnection() { close(); }
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawConnection& operator=(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // receiveBuffer, if given, is set before connecting, so the window offered stays that small: a
    // client that reads slowly or not at all.
    bool connect(int port, const std::string& sourceAddress = "127.0.0.1", int receiveBuffer = 0);
    // False once the peer has closed or reset the connection.
    bool send(std::string_view bytes);
    // One HTTP/1.1 response (Content-Length framed), or nullopt if the connection ended or the deadline
    // passed first. The answer to a HEAD has a Content-Length but no body: give bodyless.
    std::optional<Response> readResponse(std::chrono::milliseconds deadline = std::chrono::seconds(5),
                                         bool bodyless = false);
    // Whether the peer closes (or resets) the connection within the deadline, discarding what it sends.
    bool closedWithin(std::chrono::milliseconds deadline);
    void close();
    int fd() const { return fd_; }

    // A small request in one piece, with Connection: keep-alive unless close is set.
    static std::string request(std::string_view method, std::string_view target, std::string_view body = {},
                               std::string_view extraHeaders = {}, bool close = false);

private:
    int fd_ = -1;
    std::string pending_;  // bytes read past the last response
};

}  // namespace ringshot::test
