#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "leaderboard/wire/ApiResult.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/HttpClient.h"
#include "platform/store/LeaderboardUrl.h"
#include "platform/store/StoreBackend.h"

namespace ringshot {

// The online leaderboard: the ringshot-leaderboard server's JSON API over HTTP (loopback) or HTTPS with
// the server's certificate checked against the system's (or a given) authority. On first use the device
// registers once and keeps its user ID and token in the credentials file; every later request carries
// them. Every request is bounded (see HttpClient), and a server that is down or misbehaves simply fails
// the request with the error flag, so the next request tries again.
//
// When the server refuses the kept identity (it no longer knows the device: its database was replaced)
// the device registers again and repeats the request, once per run: a server that refuses everyone
// gets no stream of new devices.
class HttpStoreBackend : public StoreBackend {
public:
    struct Options {
        std::string url;
        std::filesystem::path credentialsFile;
        std::string displayName = "Player";
        HttpClient::Limits limits;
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
    // Sent only when the server is not already known to show this name.
    StoreMessage<StoreUser> updateDisplayName(const std::string& displayName) override;
    void cancel() override { client_.cancel(); }

private:
    HttpStoreBackend(Options options, LeaderboardUrl url);
    ApiResult<HttpClient::Response> send(const std::string& method, const std::string& path,
                                         const std::string& body);
    ApiResult<HttpClient::Response> sendAuthenticated(const std::string& method, const std::string& path,
                                                      const std::string& body);
    ApiResult<DeviceCredentials::Credential> credential();
    ApiResult<DeviceCredentials::Credential> registerDevice();

    Options options_;
    LeaderboardUrl url_;
    HttpClient client_;
    DeviceCredentials credentials_;
    std::optional<DeviceCredentials::Credential> credential_;
    // The name the server is known to show for this device, once a registration or an answer told it.
    std::optional<std::string> serverName_;
    bool registeredAgain_ = false;
};

}  // namespace ringshot
