/*
 * Runs the local result screen as a small state machine on the static mode. Start loads the table,
 * judges a waiting result and shows the first state; Next then moves from 1 to 3 or 2, from 3 to
 * 2, and from 2 out of the screen. On the way out of mode 1, enterResult writes the row and hooks
 * up the keyboard, whose callbacks rename that row and finally call Next. The table is saved as
 * soon as a row is placed or renamed, so leaving halfway through a name loses nothing already
 * typed.
 */
#include "results/PuzzleRResult.h"

#include "frontend/flow/GameSceneLoader.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/UISwitchGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PreferenceStore.h"
#include "results/KeyController.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultFlourish.h"
#include "storage/RecordCodec.h"

namespace ringshot {

void PuzzleRResult::Start() {
    // The scene builder leaves the keyboard switched on, so it is hidden here until enterResult
    // needs it.
    showKeyboard(false);
    showCursor(false);
    _loadRankingData();
    if (m_RankingView) m_RankingView->SetData(m_RankingData);
    // The result is judged against the table before enterResult adds it. Afterwards the result
    // would meet its own row, whose score equals its own, and could never count as a new best.
    if (mode == 1) {
        _writeResult();
        if (m_Flourish)
            m_Flourish->Show(
                ResultFlourish::kindFor(m_RankingData, m_ResultData->Score, m_ResultData->Playtime));
    } else {
        // The result is static and outlives the scene, so a visit without a new one resets it to
        // zero score and time.
        m_ResultData = PuzzleResultData(0, 0.0f);
        if (m_Flourish) m_Flourish->Show(ResultFlourish::Kind::None);
    }
    setState(mode);
}

void PuzzleRResult::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void PuzzleRResult::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void PuzzleRResult::Update() {
    if (keyboardShown()) {
        m_Keyboard->UpdateKeyController();
        return;
    }
    _inputUpdate(Layers::maskOf(Layers::UI));
}

// The keyboard has to go before Next turns mode 3 into 2. Left on, it would keep Update returning
// early, and the table's buttons would get no input.
void PuzzleRResult::onBack() {
    if (keyboardShown()) showKeyboard(false);
    Next();
}

void PuzzleRResult::Next() {
    switch (mode) {
        case 3:
            mode = 2;
            if (m_RankingView) m_RankingView->SetData(m_RankingData);
            setState(2);
            break;
        case 2:
            if (OnlineScreen) {
                // This screen's own cursor show goes off with it before the online one turns it on.
                gameObject()->SetActive(false);
                OnlineScreen->SetActive(true);
            } else if (GameSceneLoader* loader = GameSceneLoader::instance()) {
                loader->ReturnTitle();
            }
            break;
        case 1:
            if (m_Flourish) m_Flourish->Show(ResultFlourish::Kind::None);
            enterResult();
            // mode is read only after enterResult, which has set it to 2 or 3.
            setState(mode);
            break;
        default:
            break;
    }
}

void PuzzleRResult::enterResult() {
    // A result that cannot be ranked (negative score, no play time) is not entered; the screen still
    // moves on to the table, or the player could never leave it.
    if (m_ResultData->Score < 0 || !(m_ResultData->Playtime > 0.0f)) {
        mode = 2;
        return;
    }
    const std::string name = PreferenceStore::current().GetRecordText(KEY_NAME).value_or("");
    // The rank is a zero-based row index: 0 is the top row, and GetPosition below takes it as it
    // is. From kMaxRows on the result has no place in the table, so there is no row to name or
    // mark.
    const std::int32_t rank =
        m_RankingData.writeData(RankingData(name, m_ResultData->Score, m_ResultData->Playtime));
    if (rank >= PuzzleRankingData::kMaxRows) {
        showKeyboard(false);
        showCursor(false);
        mode = 2;
    } else {
        if (m_Keyboard) {
            m_Keyboard->SetKeyboardRank(rank, name);
            showKeyboard(true);
            // The handlers hold a Ref and test it on each call, so a keyboard that fires after the
            // screen is gone does nothing.
            Ref<PuzzleRResult> self(this);
            m_Keyboard->callback.add([self](std::int32_t row, const std::string& text) {
                if (self) self->NameWriteComplete(row, text);
            });
            m_Keyboard->completed.add([self] {
                if (self) self->NameEditCompleted();
            });
        }
        if (RankCursor && m_RankingView)
            RankCursor->transform()->setLocalPosition(m_RankingView->GetPosition(rank));
        showCursor(true);
        // Without a keyboard there is no name to wait for.
        mode = m_Keyboard ? 3 : 2;
        // Saved under the last used name before any key is typed, so the row survives even if name
        // entry is never finished.
        _saveRankingData();
    }
    if (m_RankingView) m_RankingView->SetData(m_RankingData);
}

// The name is stored under KEY_NAME as well as in the row: enterResult offers it for the next
// result, and PuzzleRanking::RecordResult enters rows under it.
void PuzzleRResult::NameWriteComplete(std::int32_t rank, const std::string& name) {
    PreferenceStore::current().SetString(KEY_NAME, name);
    m_RankingData.EditName(rank, name);
    if (m_RankingView) m_RankingView->SetData(m_RankingData);
    _saveRankingData();
}

void PuzzleRResult::NameEditCompleted() {
    showKeyboard(false);
    _saveRankingData();
    Next();
}

// The reader callback returns nothing when the text decodes and a message when it does not. If no
// table was read, a fresh one is filled with one row per row view, or kMaxRows rows without a
// view. Either way the table in memory and the stored one agree afterwards.
void PuzzleRResult::_loadRankingData() {
    PreferenceStore& store = PreferenceStore::current();
    const bool read = store.readRecord(KEY_SAVE, [&](const std::string& text) -> std::optional<std::string> {
        auto table = decodeRecord<PuzzleRankingData>(text);
        if (!table) return table.error().message + "; starting a fresh table";
        m_RankingData = std::move(table).value();
        return std::nullopt;
    });
    if (read) {
        // The order of the stored rows is not relied on: they are sorted again and written back in
        // that order.
        m_RankingData.Sort();
        _saveRankingData();
        return;
    }
    m_RankingData = PuzzleRankingData{};
    m_RankingData.makeDummyCount(m_RankingView ? m_RankingView->RowCount() : PuzzleRankingData::kMaxRows);
    _saveRankingData();
}

void PuzzleRResult::_saveRankingData() {
    PreferenceStore::current().SetString(KEY_SAVE, encodeRecord(m_RankingData, StreamForm::exactBytes));
}

void PuzzleRResult::_writeResult() {
    if (m_ResultView) m_ResultView->UpdateView(m_ResultData);
}

void PuzzleRResult::setState(std::int32_t state) {
    if (m_UISwitch) m_UISwitch->SetState(state);
}

void PuzzleRResult::showKeyboard(bool show) {
    if (m_Keyboard) m_Keyboard->gameObject()->SetActive(show);
}

void PuzzleRResult::showCursor(bool show) {
    if (RankCursor) RankCursor->SetActive(show);
}

// Also false when no keyboard is set, so Update then goes on to the buttons.
bool PuzzleRResult::keyboardShown() const {
    return m_Keyboard && m_Keyboard->gameObject()->activeSelf();
}

}  // namespace ringshot
