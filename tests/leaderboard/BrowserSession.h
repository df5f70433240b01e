#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace ringshot::test {

// A headless chromium driven through its DevTools protocol: one page, scripts evaluated in it, and
// screenshots. Chromium is found on PATH; its profile lives in a folder of its own and goes with it.
class BrowserSession {
public:
    BrowserSession();
    ~BrowserSession();
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    // Starts chromium with a page of the given size; empty when it runs, otherwise why not.
    std::string start(const std::filesystem::path& profile, int width, int height);
    bool navigate(const std::string& url);
    // The value of a JavaScript expression in the page (awaited if it is a promise); null on failure.
    nlohmann::json evaluate(const std::string& expression);
    // Evaluates the expression until it is true, or the timeout passes.
    bool waitFor(const std::string& expression, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool screenshot(const std::filesystem::path& png);

private:
    // Sends a command to the page's session and waits for its answer.
    nlohmann::json command(const std::string& method, nlohmann::json parameters, bool toPage = true);

    class Connection;
    std::unique_ptr<Connection> connection_;
    pid_t pid_ = -1;
    int nextId_ = 0;
    std::string session_;
};

}  // namespace ringshot::test
