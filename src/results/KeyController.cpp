#include "results/KeyController.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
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

// A stick leaning this far moves the highlight once; it moves again after coming back inside the rest.
constexpr float kStickLean = 0.6f;
constexpr float kStickRest = 0.3f;

// -1, 0 or 1: the direction the stick newly leans in along one axis, with `leaning` keeping what
// moved already.
float newLean(float value, float& leaning) {
    if (std::fabs(value) < kStickRest) leaning = 0.0f;
    if (std::fabs(value) < kStickLean || leaning != 0.0f) return 0.0f;
    leaning = value > 0.0f ? 1.0f : -1.0f;
    return leaning;
}

}  // namespace

void KeyController::Awake() {
    // A keyboard under a hidden screen wakes only when the screen shows, after its row was set.
    if (ranked_) return;
    if (TargetText) TargetText->setText({});
    if (RankText) RankText->setText({});
}

void KeyController::SetKeyboardRank(std::int32_t rank, std::string defName) {
    writeText = std::move(defName);
    if (TargetText) TargetText->setText(writeText);
    if (RankText) RankText->setText(PuzzleRankingData::rankWord(rank));
    rankNum = rank;
    ranked_ = true;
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

void KeyController::UpdateKeyController() {
    InputState& input = InputState::current();
    input.requestTextEntry();
    _inputUpdate(Layers::maskOf(Layers::KeyButton));
    // Once per frame, however often the owner calls.
    if (typedFrame_ == input.frameCount()) return;
    typedFrame_ = input.frameCount();
    typeFromKeyboard(input.typedText());
}

void KeyController::typeFromKeyboard(const std::string& typed) {
    for (const char c : typed) {
        if (c == '\b') {
            Type(std::string(kDeleteKey));
        } else if (c == '\n') {
            Type(std::string(kDoneKey));
            return;  // the entry is over; the owner hides the keyboard
        } else if (KeyButton* key = keyFor(std::string(1, c))) {
            Type(key->gameObject()->name());
        }
    }
}

KeyButton* KeyController::keyFor(const std::string& text) const {
    for (KeyButton* key : GetComponentsInChildren<KeyButton>())
        if (key->gameObject()->name() == text) return key;
    return nullptr;
}

KeyButton* KeyController::neighbour(const KeyButton& from, const vec2& direction) const {
    const vec3 at = from.transform()->localPosition();
    KeyButton* best = nullptr;
    float bestCost = 0.0f;
    for (KeyButton* key : GetComponentsInChildren<KeyButton>()) {
        if (key == &from) continue;
        const vec3 to = key->transform()->localPosition() - at;
        const vec2 offset(to.x, to.y);
        const float along = glm::dot(offset, direction);
        if (along < 1e-3f) continue;
        const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
        const float cost = along + 3.0f * across;
        if (!best || cost < bestCost) {
            best = key;
            bestCost = cost;
        }
    }
    return best;
}

KeyButton* KeyController::gamepadTarget(std::uint32_t layerMask) {
    KeyButton* focus = gamepadFocus_.get();
    if (!focus || !focus->gameObject()->activeInHierarchy()) {
        focus = headRay(layerMask);
        if (!focus) focus = keyFor("A");
    }
    if (!focus) return nullptr;
    const InputState& input = InputState::current();
    vec2 step(0.0f);
    if (input.getDown(VirtualButton::DpadLeft)) step.x = -1.0f;
    if (input.getDown(VirtualButton::DpadRight)) step.x = 1.0f;
    if (input.getDown(VirtualButton::DpadUp)) step.y = 1.0f;
    if (input.getDown(VirtualButton::DpadDown)) step.y = -1.0f;
    const vec2 stick = input.leftStick();
    if (const float lean = newLean(stick.x, stickLeaning_.x)) step.x = lean;
    if (const float lean = newLean(stick.y, stickLeaning_.y)) step.y = lean;
    // One way at a time: across the rows first when both come at once.
    if (step.x != 0.0f && step.y != 0.0f) step.x = 0.0f;
    if (step != vec2(0.0f))
        if (KeyButton* next = neighbour(*focus, step)) focus = next;
    gamepadFocus_ = focus;
    return focus;
}

void KeyController::onPoint(KeyButton* obj) {
    obj->inside = true;
}

void KeyController::outPoint(KeyButton* obj) {
    obj->inside = false;
}

void KeyController::onPush(KeyButton* obj) {
    obj->pushed = true;
}

void KeyController::onRelease(KeyButton* obj) {
    if (obj->inside && obj->pushed) obj->Action();
    obj->pushed = false;
}

void KeyController::onBack() {}

}  // namespace ringshot
