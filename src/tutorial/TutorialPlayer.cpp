/*
 * Plays the tutorial by writing the state of a right-hand remote into the raw input once per poll.
 * poll first reports the connection and pose, releases a button pressed on the previous poll, and
 * sits out any cooldown; after that it hands over to playMenu in the last lesson or to playBoard
 * before it. Both turn the remote with sweep, count in settled_ how long the aim has held, and
 * pull the trigger with tap.
 */
#include "tutorial/TutorialPlayer.h"

#include <cmath>

#include "game/board/PuzzleControlButton.h"
#include "game/board/PuzzleRBlockSet.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "tutorial/PuzzleRTutorial6.h"
#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/TutorialFakeShopItem.h"

namespace ringshot {

namespace {

constexpr ControllerKind kRemote = ControllerKind::RightTrackedRemote;
constexpr float kSweepDegreesPerSecond = 240.0f;
constexpr float kOnTargetDegrees = 1.5f;
constexpr int kSettleFrames = 4;
// A person looks at a new hint or piece for a moment before acting.
constexpr int kLookFrames = 24;

bool active(const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

// The marked cell: the aiming target that sits where the marker does.
const PuzzleControlButton* markedCell(const PuzzleRTutorialSystem& board, const GameObject& marker) {
    const vec3 place = marker.transform()->localPosition();
    // Slot y + 1 holds the aiming target of row y, so row -1 is found in slot 0.
    for (int x = 0; x < board.width(); ++x)
        for (int y = -1; y < board.height(); ++y)
            if (const PuzzleControlButton* button = board._Buttons(x, y + 1).get())
                if (math::distance(button->transform()->localPosition(), place) < 0.01f) return button;
    return nullptr;
}

}  // namespace

// Presses now and leaves the release to the next poll, which deals with pressed_ before it looks
// at the cooldown. The count then runs from 24 to 0 over 24 polls, and the 25th may act again.
void TutorialPlayer::tap(RawInput& raw, VirtualButton button) {
    raw.setButton(kRemote, button, true);
    held_ = button;
    pressed_ = true;
    cooldown_ = kLookFrames;
    settled_ = 0;
}

bool TutorialPlayer::sweep(RawInput& raw, const vec3& origin, const vec3& point) {
    const quat wanted = math::lookRotation(point - origin, math::kUp);
    // At 60 frames a second a step is 4 degrees, so a turn of 90 degrees takes 23 steps. Unscaled
    // time keeps the pace the same when the game's time scale changes.
    const float step = kSweepDegreesPerSecond * World::current().time().unscaledDeltaTime;
    aim_ = math::rotateTowards(aim_, wanted, step);
    raw.setHandPose(Hand::Right, kHandPosition, aim_);
    return math::angle(aim_, wanted) < kOnTargetDegrees;
}

void TutorialPlayer::poll(RawInput& raw) {
    raw.active = kRemote;
    raw.setConnected(kRemote, true);
    raw.setHandPose(Hand::Right, kHandPosition, aim_);
    if (pressed_) {
        raw.setButton(kRemote, held_, false);
        pressed_ = false;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    World& world = World::current();
    // The last lesson's object is inactive until the manager plays it, so until then control goes
    // on to the board.
    if (auto* lesson = world.findObjectOfType<PuzzleRTutorial6>(); lesson && lesson->isActiveAndEnabled()) {
        if (active(lesson->FakeTitleRoot)) {
            if (GameObject* shop = world.find("FakeShopButton")) playMenu(raw, *shop);
            return;
        }
        if (active(lesson->FakeShopRoot)) {
            for (TutorialFakeShopItem* slot : world.findObjectsOfType<TutorialFakeShopItem>())
                if (slot->selectable) playMenu(raw, *slot->gameObject());
            return;
        }
    }
    if (PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance()) playBoard(raw, *board);
}

void TutorialPlayer::playMenu(RawInput& raw, const GameObject& target) {
    // The pointer serves only to tell one button from another and is not followed, so it does not
    // matter if the old button is gone.
    if (looked_ != &target) {
        // A new menu: a look at it first.
        looked_ = &target;
        cooldown_ = kLookFrames;
        return;
    }
    vec3 point = target.transform()->position();
    if (const auto* box = target.GetComponent<BoxCollider>())
        point = target.transform()->TransformPoint(box->center);
    // Four polls in a row must be on the button; a single miss starts the count again.
    settled_ = sweep(raw, kHandPosition, point) ? settled_ + 1 : 0;
    if (settled_ >= kSettleFrames) tap(raw, VirtualButton::PrimaryIndexTrigger);
}

void TutorialPlayer::playBoard(RawInput& raw, PuzzleRTutorialSystem& board) {
    PuzzleRBlockSet* set = board.m_HandSet.get();
    if (!set || set->isMoving()) return;
    if (active(board.SlideAnimation)) {
        tap(raw, VirtualButton::DpadUp);
        return;
    }
    if (!active(board.TabAnimation)) return;

    // The lowest marked cell of the last column that is still empty.
    const int last = board.wrapColumn(-1);
    const PuzzleControlButton* target = nullptr;
    for (const Ref<GameObject>& marker : board.TargetList) {
        if (!marker) continue;
        const PuzzleControlButton* cell = markedCell(board, *marker);
        if (!cell || cell->position().X != last) continue;
        const int row = cell->position().Y;
        // Row -1 has no blocks, so the row is tested before m_Blocks is read.
        if (row >= 0 && board.m_Blocks(last, row)) continue;
        // In lesson 4 the last column is marked at rows 1 and 4: row 1 is taken first, and row 4
        // once row 1 holds a block.
        if (!target || row < target->position().Y) target = cell;
    }
    if (!target) return;
    // The board casts its ray from the held set's first cell, which rides beside the remote.
    const Transform* space = InputState::current().trackingSpace();
    const vec3 hand = space ? space->TransformPoint(kHandPosition) : kHandPosition;
    const quat held = board.m_HandTransform ? board.m_HandTransform->rotation() : math::kIdentity;
    const vec3 origin = hand + held * PuzzleRBlockSet::BlockOffset();
    const bool onIt = sweep(raw, origin, target->transform()->position());
    const auto [x, y] = target->position();
    // Aiming close enough is not sufficient: the board must also have selected this very cell, or
    // the shot could land in another one.
    const bool previewed = board.NowSelected() == PuzzleRTutorialSystem::POSITION(x, y);
    settled_ = onIt && previewed ? settled_ + 1 : 0;
    if (settled_ >= kSettleFrames) tap(raw, VirtualButton::PrimaryIndexTrigger);
}

}  // namespace ringshot
