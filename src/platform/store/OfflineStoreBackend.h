#pragma once

#include "platform/store/StoreBackend.h"

namespace ringshot {

// Fails every request with the error flag: online play turned off, or a test of the no-signal path.
class OfflineStoreBackend : public StoreBackend {
public:
    static constexpr const char* kMessage = "online play is turned off";

    std::string_view kind() const override { return "offline"; }
    StoreMessage<StoreUser> loggedInUser() override;
    StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) override;
    StoreMessage<bool> writeEntry(const std::string& leaderboardName, std::int64_t score,
                                  const std::vector<std::uint8_t>& extraData, bool forceUpdate) override;
    StoreMessage<StoreUser> updateDisplayName(const std::string& displayName) override;
};

}  // namespace ringshot
