#pragma once

#include <cstdint>
#include <string_view>

#include "common/PuzzleResultData.h"
#include "common/RankingData.h"
#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"
#include "results/PlatformRankingData.h"

namespace ringshot {

class GameObject;
class LeaderboardEntryList;
class PuzzleRankingView;
class PuzzleResultTextView;
class ResultFlourish;
class UISwitchGroup;

// The online result screen of the main flow. It keeps the best result of this device, sends it to the
// leaderboard "MAINSCORE" and then shows the page of ten entries around the player, with the player's
// own row marked. When the leaderboard cannot be reached it shows the no-signal control instead of the
// list and keeps the unsent best for a later game.
//
// Modes (class-wide, so they cross scene changes): 0 the best is being sent, 1 a fresh result is shown,
// 2 no fresh result or a request failed (Next returns to the title), 3 the list after a result.
//
// No wait traps the player: a send or list that takes longer than WaitTimeout shows the no-signal
// control, and the back action leaves the sending mode, a fresh result whose list is awaited, and the
// list for the title. A best left while it is being sent stays marked unsent and goes with the next game.
class PlatformResult : public ButtonMenu {
public:
    static constexpr std::string_view KEY_NAME = "PLAYER_NAME";
    static constexpr std::string_view KEY_BESTSCORE = "BEST_SCORE";
    static constexpr std::string_view KEY_SYNCED = "SCORE_SYNC";

    // --- set by the scene ---
    Ref<UISwitchGroup> m_UISwitch;
    Ref<PuzzleResultTextView> m_ResultView;
    Ref<PuzzleRankingView> m_RankingView;
    Ref<GameObject> RankCursor;
    Ref<GameObject> NoSignalButton;
    // "TOP TEN!" over the list when the best this game sent places in the board's first ten.
    Ref<ResultFlourish> m_Flourish;
    // Shown disabled while they cannot act: the advance while a fresh result's list is on its way,
    // the list's paging until a page has come. May be empty.
    Ref<MenuButton> AdvanceButton;
    Ref<MenuButton> PreviousPageButton;
    Ref<MenuButton> NextPageButton;

    PlatformRankingData m_RankingData;
    // Seconds (of real time) a send or list may take before the no-signal control shows.
    float WaitTimeout = 10.0f;

    static inline WorldLocal<std::int32_t> mode{2};
    static inline WorldLocal<PuzzleResultData> m_ResultData;
    static inline WorldLocal<std::uint64_t> UserIDCache{0};
    static inline WorldLocal<bool> UserIDFlag{false};

    // Called by the game before the result scene loads.
    static void SetResult(const PuzzleResultData& data) {
        m_ResultData = data;
        mode = 1;
    }

    // The screen's advance, and its back action; in modes 0 and 3 it returns to the title.
    void Next();
    // The no-signal control's retry: the user and the list again (never the send).
    void Reflash();

    static bool syncflag();
    static void setSyncflag(bool synced);
    // The stored best, or ("NODATA", 0, 0) dated today when none is stored or it does not read.
    static RankingData bestScore();
    static void setBestScore(const RankingData& row);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override;

private:
    void listUpdate(const LeaderboardEntryList* list, bool modeChange);
    void listUpdateFail(const LeaderboardEntryList* list, bool modeChange);
    void UserIDGet();
    void SendPlayerName();
    void LeaveForTitle();
    void _writeResult();
    void setState(std::int32_t state);
    void showCursor(bool show);

    // The result shown is this device's new best, going to the board: its list may earn the flourish.
    bool freshBest_ = false;
    float waited_ = 0.0f;
    bool timedOut_ = false;
};

}  // namespace ringshot
