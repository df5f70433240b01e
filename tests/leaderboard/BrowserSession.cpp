/*
 * Runs a headless chromium as a child process and speaks the DevTools protocol to it over a
 * loopback WebSocket. start() has to come first: it forks the browser, learns its port from a file
 * in the profile, connects, opens a page and attaches to it, which yields the session id that page
 * commands carry. Navigation, evaluation, waiting and screenshots all go through command(), which
 * sends one JSON message and blocks until the reply with its id arrives. A socket failure drops
 * the connection, and later calls then answer null or false.
 */
#include "leaderboard/BrowserSession.h"

#include <openssl/evp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace ringshot::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// Returns the first PATH candidate that access() reports as executable, or an empty string when
// there is none.
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        // Without a further colon this was the last folder, and an empty rest ends the loop. For
        // "/a:/b" the colon at 2 leaves "/b".
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return {};
}

std::vector<unsigned char> base64Decode(const std::string& text) {
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    const int size = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
    if (size < 0) return {};
    // EVP_DecodeBlock counts the padding as bytes.
    const auto padding = text.size() - text.find_last_not_of('=') - 1;
    // "TQ==" decodes to a count of 3 with two padding signs, which leaves the one real byte.
    out.resize(static_cast<std::size_t>(size) - std::min<std::size_t>(padding, 2));
    return out;
}

}  // namespace

// The io_context is declared before the socket that uses it, so it is built first and destroyed
// last.
class BrowserSession::Connection {
public:
    Connection() : socket(io) {}
    asio::io_context io;
    beast::websocket::stream<tcp::socket> socket;
};

BrowserSession::BrowserSession() = default;

BrowserSession::~BrowserSession() {
    connection_.reset();
    // The guard matters: kill() with a pid of -1 would signal every process this user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // A child already reaped by the loop, which waits about five seconds, makes this return
        // -1. A result of 0 means it still runs, so it is killed and then collected by a blocking
        // wait.
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
}

// After a failure past the fork the browser may still run; it stays owned by this object and the
// destructor ends it.
std::string BrowserSession::start(const std::filesystem::path& profile, int width, int height) {
    const std::string chromium = findOnPath("chromium");
    if (chromium.empty()) return "chromium is not on PATH (tools/deps installs it)";
    std::filesystem::create_directories(profile);
    const auto portFile = profile / "DevToolsActivePort";
    // A port file left by an earlier run in this profile would be read as the new browser's.
    std::filesystem::remove(portFile);
    // Port 0 lets chromium pick a free port, which is why the port has to be read back from the
    // file.
    std::vector<std::string> argv{chromium,
                                  "--headless",
                                  "--disable-gpu",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--no-first-run",
                                  "--no-default-browser-check",
                                  "--no-proxy-server",
                                  "--remote-debugging-address=127.0.0.1",
                                  "--remote-debugging-port=0",
                                  "--user-data-dir=" + profile.string(),
                                  "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                  "about:blank"};
    // Its sandbox needs user namespaces a root process in a container seldom has.
    if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
    pid_ = fork();
    if (pid_ < 0) return "fork failed";
    if (pid_ == 0) {
        const auto log = profile / "chromium.log";
        if (FILE* file = std::fopen(log.c_str(), "w")) {
            dup2(fileno(file), STDOUT_FILENO);
            dup2(fileno(file), STDERR_FILENO);
        }
        std::vector<char*> args;
        for (auto& item : argv) args.push_back(item.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        // _exit skips the exit handlers and buffered output copied from the parent, which must not
        // run twice.
        _exit(127);
    }
    // Chromium writes its debugging port and browser endpoint once it listens.
    std::string port;
    std::string path;
    // Up to 300 tries 100 ms apart, about 30 seconds. The path is the second line, so a file
    // holding just the port is read again.
    for (int i = 0; i < 300 && path.empty(); ++i) {
        std::ifstream file(portFile);
        std::getline(file, port);
        std::getline(file, path);
        if (path.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, nullptr, WNOHANG) != 0) {
            // The child has been reaped and its pid may be reused, so the destructor must not
            // signal it.
            pid_ = -1;
            return "chromium ended at start; see " + (profile / "chromium.log").string();
        }
    }
    if (path.empty()) return "chromium did not open its debugging port";
    try {
        connection_ = std::make_unique<Connection>();
        tcp::resolver resolver(connection_->io);
        asio::connect(connection_->socket.next_layer(), resolver.resolve("127.0.0.1", port));
        // A screenshot comes back as base64 inside one message, so the limit has to leave room for
        // it.
        connection_->socket.read_message_max(64 * 1024 * 1024);
        connection_->socket.handshake("127.0.0.1:" + port, path);
    } catch (const std::exception& failure) {
        return std::string("cannot reach chromium's debugging port: ") + failure.what();
    }
    // No session exists yet, so this command and the next go to the browser itself.
    const auto target = command("Target.createTarget", {{"url", "about:blank"}}, false);
    if (!target.contains("targetId")) return "chromium made no page: " + target.dump();
    const auto attached =
        command("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
    if (!attached.contains("sessionId")) return "cannot attach to the page: " + attached.dump();
    session_ = attached["sessionId"];
    // A scale factor of 1 makes one CSS pixel one screenshot pixel.
    command("Emulation.setDeviceMetricsOverride",
            {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
    return {};
}

// Gives the reply's "result", or the whole reply when the browser answers with an error, so
// callers check for the field they need. A lost connection gives null.
nlohmann::json BrowserSession::command(const std::string& method, nlohmann::json parameters, bool toPage) {
    if (!connection_) return nullptr;
    const int id = ++nextId_;
    nlohmann::json message{{"id", id}, {"method", method}, {"params", std::move(parameters)}};
    if (toPage) message["sessionId"] = session_;
    try {
        connection_->socket.text(true);
        connection_->socket.write(asio::buffer(message.dump()));
        // Events arrive in between; the answer is the message with the command's id.
        for (;;) {
            beast::flat_buffer buffer;
            connection_->socket.read(buffer);
            // Parsing without exceptions turns malformed text into a discarded value, which is no
            // object and is passed over.
            auto reply = nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
            if (reply.is_object() && reply.value("id", -1) == id) {
                return reply.contains("result") ? reply["result"] : reply;
            }
        }
    } catch (const std::exception&) {
        connection_.reset();
        return nullptr;
    }
}

bool BrowserSession::navigate(const std::string& url) {
    const auto result = command("Page.navigate", {{"url", url}});
    // A failed load still gets a normal result, but with errorText in it.
    return result.is_object() && !result.contains("errorText") && result.contains("frameId");
}

nlohmann::json BrowserSession::evaluate(const std::string& expression) {
    const auto result = command(
        "Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    if (!result.is_object() || result.contains("exceptionDetails") || !result.contains("result"))
        return nullptr;
    // A result without a value, such as undefined, also reads as null.
    return result["result"].value("value", nlohmann::json());
}

// Tries at least once, even with a zero timeout. A failed evaluation counts as not yet true, but a
// lost connection ends the wait early.
bool BrowserSession::waitFor(const std::string& expression, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    do {
        if (evaluate("Boolean(" + expression + ")") == true) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until && connection_);
    return false;
}

bool BrowserSession::screenshot(const std::filesystem::path& png) {
    const auto result = command("Page.captureScreenshot", {{"format", "png"}});
    if (!result.is_object() || !result.contains("data")) return false;
    const auto bytes = base64Decode(result["data"].get<std::string>());
    std::ofstream file(png, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace ringshot::test
