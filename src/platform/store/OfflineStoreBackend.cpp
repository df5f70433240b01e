/*
 * Answers each request at once with the same fixed failure, ignoring the arguments and touching
 * neither disk nor network. Since no call waits for anything, the inherited cancel(), which does
 * nothing, is enough.
 */
#include "platform/store/OfflineStoreBackend.h"

namespace ringshot {

StoreMessage<StoreUser> OfflineStoreBackend::loggedInUser() {
    return StoreMessage<StoreUser>::failure(kMessage);
}

StoreMessage<LeaderboardEntryList> OfflineStoreBackend::entries(const LeaderboardPageRequest&) {
    return StoreMessage<LeaderboardEntryList>::failure(kMessage);
}

StoreMessage<bool> OfflineStoreBackend::writeEntry(const std::string&, std::int64_t,
                                                   const std::vector<std::uint8_t>&, bool) {
    return StoreMessage<bool>::failure(kMessage);
}

StoreMessage<StoreUser> OfflineStoreBackend::updateDisplayName(const std::string&) {
    return StoreMessage<StoreUser>::failure(kMessage);
}

}  // namespace ringshot
