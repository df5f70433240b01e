#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/PuzzleResultData.h"
#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"
#include "storage/PuzzleRankingData.h"

namespace ringshot {

class GameObject;
class KeyController;
class PuzzleRankingView;
class PuzzleResultTextView;
class ResultFlourish;
class UISwitchGroup;

// The local-ranking result screen of the main mode. A game hands it its result through SetResult before
// the result scene loads; the screen then shows the result (mode 1), enters it into the top-ten table
// on the first advance and, for a top-ten result, takes the name on the keyboard (mode 3) before it
// shows the table (mode 2). Opened without a result it shows the table only. The next advance from the
// table hands over to the online screen when the scene has one, or leaves for the title.
//
// While the keyboard is up the screen's own buttons and back action are dead: only the keyboard's
// "Done" ends name entry. The table is read and written back whenever the screen starts, and written
// again after every keystroke of the name.
class PuzzleRResult : public ButtonMenu {
public:
    static constexpr std::string_view KEY_SAVE = "RANKING_DATA";
    static constexpr std::string_view KEY_NAME = "PLAYER_NAME";

    // --- set by the scene ---
    Ref<UISwitchGroup> m_UISwitch;
    Ref<PuzzleResultTextView> m_ResultView;
    Ref<PuzzleRankingView> m_RankingView;
    Ref<KeyController> m_Keyboard;
    Ref<GameObject> RankCursor;
    // The banner for a new best or a top-ten place over a fresh result.
    Ref<ResultFlourish> m_Flourish;
    // The screen that follows the table (the online one), inactive until then; without it the table
    // leads back to the title.
    Ref<GameObject> OnlineScreen;

    PuzzleRankingData m_RankingData;

    // Kept for the whole run, so that they cross the scene change. 1: a fresh result is shown;
    // 2: the table is shown; 3: name entry.
    static inline WorldLocal<std::int32_t> mode{2};
    static inline WorldLocal<PuzzleResultData> m_ResultData;

    static void SetResult(const PuzzleResultData& data) {
        m_ResultData = data;
        mode = 1;
    }

    // The advance of the screen's buttons and its back action.
    void Next();
    // The keyboard's per-keystroke callback: renames the new row and keeps the name for the next entry.
    void NameWriteComplete(std::int32_t rank, const std::string& name);
    // The keyboard's "Done".
    void NameEditCompleted();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override;

private:
    void _loadRankingData();
    void _saveRankingData();
    void _writeResult();
    void enterResult();
    void setState(std::int32_t state);
    void showKeyboard(bool show);
    void showCursor(bool show);
    bool keyboardShown() const;
};

}  // namespace ringshot
