#include "results/KeyController.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/render/TextMesh.h"
#include "storage/PuzzleRankingData.h"

namespace ringshot {

namespace {

// Characters, not bytes: a stored name may hold any UTF-8 text, and cutting inside a character would
// leave text that no view can draw.
std::int32_t characterCount(const std::string& text) {
    std::int32_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0u) != 0x80u) ++count;
    return count;
}

void removeLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0u) != 0x80u) break;
    }
}

void play(AudioSource* source) {
    if (source) source->Play();
}

}  // namespace

void KeyController::Awake() {
    if (TargetText) TargetText->setText({});
    if (RankText) RankText->setText({});
}

void KeyController::SetKeyboardRank(std::int32_t rank, std::string defName) {
    writeText = std::move(defName);
    if (TargetText) TargetText->setText(writeText);
    if (RankText) RankText->setText(PuzzleRankingData::rankWord(rank));
    rankNum = rank;
}

void KeyController::Type(const std::string& t) {
    if (t == kDoneKey) {
        completed.raise();
        play(Type1.get());
        return;
    }
    if (t == kDeleteKey) {
        removeLastCharacter(writeText);
        play(Type1.get());
    } else {
        if (characterCount(writeText) < kMaxLength) writeText += t;
        play(Type2.get());
    }
    if (TargetText) TargetText->setText(writeText);
    callback.raise(rankNum, writeText);
}

void KeyController::UpdateKeyController() { _inputUpdate(Layers::maskOf(Layers::KeyButton)); }

void KeyController::onPoint(KeyButton* obj) { obj->inside = true; }

void KeyController::outPoint(KeyButton* obj) { obj->inside = false; }

void KeyController::onPush(KeyButton* obj) { obj->pushed = true; }

void KeyController::onRelease(KeyButton* obj) {
    if (obj->inside && obj->pushed) obj->Action();
    obj->pushed = false;
}

void KeyController::onBack() {}

}  // namespace ringshot
