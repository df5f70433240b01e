#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/PuzzleResultData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "storage/PuzzleRankingData.h"

namespace ringshot {

class KeyController;
class PuzzleRankingController;
class PuzzleRankingView;
class UISwitchGroup;

// The classic mode's ranking screen. Its mode's state machine drives it: SetResult when the ranking is
// entered, UpdateRanking every frame while it is shown; its own frame tick does nothing. It shares the
// "RANKING_DATA" table with the main mode's result screen.
class PuzzleRanking : public Component {
public:
    static constexpr std::string_view KEY_SAVE = "RANKING_DATA";
    static constexpr const char* kNewRowName = "VEV";

    // --- set by the scene ---
    Ref<PuzzleRankingController> Controller;
    Ref<PuzzleRankingView> View;
    Ref<KeyController> keyCon;
    Ref<UISwitchGroup> uiGroup;

    PuzzleRankingData m_RankingData;

    // Enters a result whose score and play time are both non-zero and opens the keyboard on its row;
    // "Done" closes the keyboard again.
    void SetResult(const PuzzleResultData& result);
    // Enters a result without showing the screen (the result screen's RETRY): under the name last typed
    // on the main mode's result screen ("PLAYER_NAME"), or kNewRowName without one. Same rule for which
    // results count as SetResult.
    void RecordResult(const PuzzleResultData& result);
    void UpdateRanking();
    void LoadData();
    void SaveData();
    // The keyboard's per-keystroke callback (the player name is not kept here).
    void NameWriteComplete(std::int32_t rank, const std::string& name);

private:
    static bool counts(const PuzzleResultData& result) {
        return result.Score != 0 && result.Playtime != 0.0f;
    }
    void closeKeyboardOnDone();

    bool _closesOnDone = false;
};

}  // namespace ringshot
