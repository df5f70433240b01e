#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "leaderboard/ApiResult.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/LeaderboardUrl.h"
#include "platform/store/StoreBackend.h"

namespace httplib {
class Client;
}

namespace ringshot {

// The online leaderboard: the ringshot-leaderboard server's JSON API over HTTP (loopback) or HTTPS with
// the server's certificate checked against the system's (or a given) authority. On first use the device
// registers once and keeps its user ID and token in the credentials file; every later request carries
// them. Requests time out rather than hang, and a server that is down simply fails the request with the
// error flag, so the next request tries again.
class HttpStoreBackend : public StoreBackend {
public:
    struct Options {
        std::string url;
        std::filesystem::path credentialsFile;
        std::string displayName = "Player";
        std::chrono::milliseconds connectTimeout{2000};
        std::chrono::milliseconds readTimeout{5000};
        // A private certificate authority (a self-hosted server, tests); empty: the system's.
        std::string caCertificateFile;
    };

    // nullptr and the reason in error when the URL breaks the address rules (see LeaderboardUrl).
    static std::unique_ptr<HttpStoreBackend> create(Options options, std::string& error);
    ~HttpStoreBackend() override;

    std::string_view kind() const override { return "online"; }
    StoreMessage<StoreUser> loggedInUser() override;
    StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) override;
    StoreMessage<bool> writeEntry(const std::string& leaderboardName, std::int64_t score,
                                  const std::vector<std::uint8_t>& extraData, bool forceUpdate) override;

private:
    struct Reply {
        int status = 0;
        std::string body;
    };

    HttpStoreBackend(Options options, LeaderboardUrl url);
    httplib::Client& client();
    ApiResult<Reply> send(const std::string& method, const std::string& path, const std::string& body,
                          bool authenticated);
    ApiResult<DeviceCredentials::Credential> credential();

    Options options_;
    LeaderboardUrl url_;
    DeviceCredentials credentials_;
    std::optional<DeviceCredentials::Credential> credential_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace ringshot
