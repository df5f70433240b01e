/*
 * Enters results into the stored ranking table, with or without a screen. SetResult loads the
 * table, writes the row and opens the keyboard, whose callback comes back through
 * NameWriteComplete; RecordResult writes a row under a known name and touches no view. Both load
 * the table just before writing, because the main mode's screen changes the same record.
 * UpdateRanking passes the frame on to the gaze controller and to the keyboard while that is open.
 */
#include "results/PuzzleRanking.h"

#include "menu/UISwitchGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "results/KeyController.h"
#include "results/PuzzleRankingController.h"
#include "results/PuzzleRankingView.h"
#include "storage/RecordCodec.h"

namespace ringshot {

void PuzzleRanking::LoadData() {
    PreferenceStore& store = PreferenceStore::current();
    const bool read = store.readRecord(KEY_SAVE, [&](const std::string& text) -> std::optional<std::string> {
        auto table = decodeRecord<PuzzleRankingData>(text);
        if (!table) return table.error().message + "; starting a fresh table";
        m_RankingData = std::move(table).value();
        return std::nullopt;
    });
    // A table that was read is used as stored; only a fresh one is filled and saved here.
    if (read) return;
    m_RankingData = PuzzleRankingData{};
    m_RankingData.makeDummyCount(View ? View->RowCount() : PuzzleRankingData::kMaxRows);
    SaveData();
}

void PuzzleRanking::SaveData() {
    PreferenceStore::current().SetString(KEY_SAVE, encodeRecord(m_RankingData, StreamForm::exactBytes));
}

void PuzzleRanking::SetResult(const PuzzleResultData& result) {
    LoadData();
    if (counts(result)) {
        // The row starts out as kNewRowName while the keyboard starts with an empty text, so this
        // name stays if nothing is typed.
        const std::int32_t rank =
            m_RankingData.writeData(RankingData(kNewRowName, result.Score, result.Playtime));
        if (keyCon) {
            keyCon->SetKeyboardRank(rank, {});
            keyCon->gameObject()->SetActive(true);
            closeKeyboardOnDone();
            Ref<PuzzleRanking> self(this);
            keyCon->callback.add([self](std::int32_t row, const std::string& text) {
                if (self) self->NameWriteComplete(row, text);
            });
        }
    } else if (keyCon) {
        keyCon->gameObject()->SetActive(false);
    }
    // This also runs for a result that does not count: the screen then shows the table without a
    // new row.
    if (View) View->SetData(m_RankingData);
    SaveData();
}

void PuzzleRanking::RecordResult(const PuzzleResultData& result) {
    if (!counts(result)) return;
    LoadData();
    std::string name = PreferenceStore::current().GetRecordText("PLAYER_NAME").value_or("");
    // A name that was never stored and one stored empty are treated alike.
    if (name.empty()) name = kNewRowName;
    m_RankingData.writeData(RankingData(name, result.Score, result.Playtime));
    SaveData();
}

// The flag keeps this to one registration however often SetResult runs. It stays unset while there
// is no keyboard, so a later call can still register.
void PuzzleRanking::closeKeyboardOnDone() {
    if (_closesOnDone || !keyCon) return;
    _closesOnDone = true;
    Ref<KeyController> keyboard(keyCon);
    keyCon->completed.add([keyboard] {
        if (keyboard) keyboard->gameObject()->SetActive(false);
    });
}

void PuzzleRanking::UpdateRanking() {
    if (uiGroup) uiGroup->SetState(2);
    if (Controller) Controller->UpdateController();
    if (keyCon && keyCon->gameObject()->activeSelf()) keyCon->UpdateKeyController();
}

void PuzzleRanking::NameWriteComplete(std::int32_t rank, const std::string& name) {
    m_RankingData.EditName(rank, name);
    if (View) View->SetData(m_RankingData);
    SaveData();
}

}  // namespace ringshot
