#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ringshot::test {

// A server on a loopback port that answers each HTTP request however the test's handler likes: well,
// badly, slowly or never. One request per connection, each on a thread of its own; the destructor ends
// them all, a handler still writing included (its writes fail once the server stops).
class FakeHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string head;  // the request line and headers as received
        std::string body;
    };

    class Connection {
    public:
        Connection(int socket, const std::atomic<bool>& stopping) : socket_(socket), stopping_(stopping) {}
        // False once the client has gone or the server stops.
        bool write(std::string_view bytes);
        // Waits, unless the server stops first; false when it did.
        bool pause(int milliseconds);
        bool stopping() const { return stopping_.load(); }

    private:
        int socket_;
        const std::atomic<bool>& stopping_;
    };

    using Handler = std::function<void(Connection&, const Request&)>;

    explicit FakeHttpServer(Handler handler);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Request> requests() const;
    int count(std::string_view method, std::string_view path) const;
    // Blocks until this many requests have arrived (or five seconds pass); whether they did.
    bool awaitRequests(std::size_t count) const;

    // A whole answer with a JSON body, for handlers that behave.
    static std::string answer(int status, std::string_view body, std::string_view extraHeaders = {});

private:
    void acceptLoop();
    void serve(int socket);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace ringshot::test
