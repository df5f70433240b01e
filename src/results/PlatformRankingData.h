#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/RankingData.h"
#include "platform/engine/WorldLocal.h"
#include "platform/store/LeaderboardEntryList.h"
#include "platform/store/StoreMessage.h"

namespace ringshot {

// The store platform's leaderboard service, narrowed to the one leaderboard the game uses. List
// requests complete into OnCompleted, which hands the page to listUpdate or, for any failure (no
// service, no handle, an error), listUpdateFail. Completions that arrive after this object is gone are
// dropped.
class PlatformRankingData {
public:
    using ListCallback = std::function<void(const LeaderboardEntryList* list, bool modeChange)>;

    static inline const std::string LBID = "MAINSCORE";
    // Read when a page arrives, so with two requests pending both completions follow the later one.
    static inline WorldLocal<bool> _modeChange{false};

    std::optional<LeaderboardEntryList> _Datas;  // the last page received: where paging starts
    ListCallback listUpdate;
    ListCallback listUpdateFail;

    PlatformRankingData() = default;
    PlatformRankingData(const PlatformRankingData&) = delete;
    PlatformRankingData& operator=(const PlatformRankingData&) = delete;

    // Sends one result (forcing the update); callback(true) once the leaderboard accepted it.
    void writeData(const RankingData& data, std::function<void(bool)> callback);
    // The page around the player (or from the top when the player has no entry yet).
    void UpdateList(bool modeChange = true);
    void TopList();
    void NextList();
    void PrevList();

    void OnCompleted(const StoreMessage<LeaderboardEntryList>* msg);

    // A write or a list request is still on its way.
    bool waiting() const { return *outstanding_ > 0; }
    // A page has come, so there is somewhere to page from.
    bool hasList() const { return _Datas.has_value(); }

private:
    template <class Request>
    void completeInto(const std::shared_ptr<Request>& request);

    // Completions hold this weakly: the screen that owns the object may be unloaded while they wait.
    std::shared_ptr<PlatformRankingData*> self_ = std::make_shared<PlatformRankingData*>(this);
    // Requests made and not yet completed; shared with their completions, which count themselves off.
    std::shared_ptr<int> outstanding_ = std::make_shared<int>(0);
};

}  // namespace ringshot
