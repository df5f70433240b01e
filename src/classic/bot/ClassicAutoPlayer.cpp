/*
 * Plays the classic scene by writing raw input, one decision at a time. Each poll either releases
 * what the last one pressed, counts down a wait, or lets playGame or playMenus decide by the state
 * machine's state. Those two only turn the camera and set the pending fields (_press, _pull,
 * _padButton, _keysTyped, _wait); poll then copies these into the raw input, so a decision reaches
 * the game in the same frame. Target choice rests on groupSize, which measures connected blocks of
 * one colour on the wrapping ring.
 */
#include "classic/bot/ClassicAutoPlayer.h"

#include <algorithm>
#include <vector>

#include "classic/board/PuzzleBlock.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classic/mission/MissionBase.h"
#include "classic/mission/PuzzleMission.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "results/KeyButton.h"
#include "results/KeyController.h"

namespace ringshot::classic {

namespace {

constexpr ControllerKind kRemote = ControllerKind::RightTrackedRemote;
// Frames to look at a menu before pressing, as a player's eyes settle on it.
constexpr int kMenuGlance = 12;
// Frames between two moves of the gamepad's highlight, a thumb's pace on the d-pad.
constexpr int kPadStep = 6;
// Frames between deciding on a block and the next decision: 0.55 to 1.5 s at 72 frames a second.
constexpr int kThinkMin = 40;
constexpr int kThinkMax = 110;

}  // namespace

int ClassicAutoPlayer::thinkingFrames() {
    return _random.Range(kThinkMin, kThinkMax);
}

// The release frame returns before _wait is touched, so it adds to the pause. With _wait at 12, a
// press in frame 0 is released in frame 1, frames 2 to 13 count down, and frame 14 decides again.
void ClassicAutoPlayer::poll(RawInput& raw) {
    raw.setConnected(kRemote, true);
    if (_nameEntry == NameEntry::Gamepad) raw.setConnected(ControllerKind::Gamepad, true);
    // Set before the early return as well, so that a release comes from the device in hand; it is
    // set again below because a decision may change _padActive.
    raw.active = _padActive ? ControllerKind::Gamepad : kRemote;
    // A press is always followed by a release in the next frame: the controller and the menus act on
    // the edges.
    if (_pressedLastFrame) {
        raw.setButton(kRemote, VirtualButton::One, false);
        raw.setButton(kRemote, VirtualButton::PrimaryIndexTrigger, false);
        if (_padHeld) raw.setButton(ControllerKind::Gamepad, *_padHeld, false);
        _padHeld.reset();
        _pressedLastFrame = false;
        return;
    }
    if (!World::hasCurrent()) return;
    if (!_gsm) _gsm = World::current().findObjectOfType<GameStateMachine>();
    // The pending fields start empty in every deciding frame, so a frame spent waiting presses
    // nothing.
    _press = false;
    _pull = false;
    _padButton.reset();
    if (_gsm) {
        if (_wait > 0)
            --_wait;
        else if (_gsm->m_State() == GameStateMachine::GAME_STATE::GAME_STATE)
            playGame(*_gsm);
        else
            playMenus(*_gsm);
    }
    raw.active = _padActive ? ControllerKind::Gamepad : kRemote;
    raw.setButton(kRemote, VirtualButton::One, _press);
    raw.setButton(kRemote, VirtualButton::PrimaryIndexTrigger, _pull);
    // The pose is written only together with a pull, since the menus and the ring are aimed at
    // with the head.
    if (_pull) raw.setHandPose(Hand::Right, _remotePosition, _remoteRotation);
    if (_padButton) raw.setButton(ControllerKind::Gamepad, *_padButton, true);
    _padHeld = _padButton;
    // Typed characters have no release: they are sent once and cleared, and do not count as a
    // press below.
    raw.typed += _keysTyped;
    _keysTyped.clear();
    _pressedLastFrame = _press || _pull || _padButton;
}

// True tells playMenus to go on to the next character; false makes it ask for the same key again.
bool ClassicAutoPlayer::enterKey(GameObject& keyboard, const std::string& keyName) {
    switch (_nameEntry) {
        case NameEntry::Remote:
            return typeKey(keyName);
        case NameEntry::Keyboard:
            _keysTyped = keyName == KeyController::kDoneKey ? std::string("\n") : keyName;
            _wait = kMenuGlance;
            return true;
        case NameEntry::Gamepad:
            return padToKey(keyboard, keyName);
    }
    return false;
}

bool ClassicAutoPlayer::padToKey(GameObject& keyboard, const std::string& keyName) {
    _padActive = true;
    KeyButton* highlighted = nullptr;
    KeyButton* target = nullptr;
    for (KeyButton* key : keyboard.GetComponentsInChildren<KeyButton>()) {
        if (key->isPointed()) highlighted = key;
        if (key->gameObject()->name() == keyName) target = key;
    }
    // The highlight shows once the gamepad is in hand.
    if (!highlighted || !target) return false;
    // Only the press on the target itself counts as typed. The moves before it return false, so
    // the highlight is read afresh before each step.
    if (highlighted == target) {
        _padButton = VirtualButton::A;
        _wait = kMenuGlance;
        return true;
    }
    // To the target's row first, then along it: a row is a whole key pitch apart, a key half one at least.
    const vec3 offset = target->transform()->localPosition() - highlighted->transform()->localPosition();
    constexpr float kRowTolerance = 0.05f;
    // An offset of (0.3, 0.12) gives DpadUp; once y is within 0.05 of the target's row, the same x
    // gives DpadRight.
    if (offset.y > kRowTolerance)
        _padButton = VirtualButton::DpadUp;
    else if (offset.y < -kRowTolerance)
        _padButton = VirtualButton::DpadDown;
    else
        _padButton = offset.x > 0.0f ? VirtualButton::DpadRight : VirtualButton::DpadLeft;
    _wait = kPadStep;
    return false;
}

bool ClassicAutoPlayer::typeKey(const std::string& keyName) {
    GameObject* key = World::current().find(keyName);
    Camera* camera = Camera::main();
    if (!key || !camera) return false;
    // The ray starts at the head, so the direction is simply from the camera to the key.
    _remotePosition = camera->transform()->position();
    _remoteRotation = math::lookRotation(key->transform()->position() - _remotePosition);
    _pull = true;
    _wait = kMenuGlance;
    return true;
}

// When the button or camera is not there, nothing is pressed and _wait stays 0, so playMenus tries
// again in the next frame.
bool ClassicAutoPlayer::pressAt(const char* buttonName) {
    GameObject* button = World::current().find(buttonName);
    Camera* camera = Camera::main();
    if (!button || !camera) return false;
    camera->transform()->LookAt(button->transform()->position());
    _press = true;
    _wait = kMenuGlance;
    return true;
}

void ClassicAutoPlayer::playMenus(GameStateMachine& gsm) {
    using STATE = GameStateMachine::GAME_STATE;
    switch (gsm.m_State()) {
        case STATE::MENU_STATE:
            // The title shows both before the game and after it; only a result seen in between
            // tells the two apart.
            if (_sawResult) {
                _finished = true;
                return;
            }
            pressAt("StartButton");
            break;
        case STATE::RESULT_STATE:
            // The result is taken once, in the first deciding frame of the result state, however
            // many presses that screen needs.
            if (!_sawResult) {
                _sawResult = true;
                _result = gsm.LastData;
            }
            pressAt("NextButton");
            break;
        case STATE::RANKING_STATE: {
            GameObject* keyboard = World::current().find("Keyboard");
            if (!keyboard) {
                _padActive = false;  // back to the remote for the menus
                pressAt("TitleButton");
                break;
            }
            // With the name "BOTA", _typed 0 to 3 gives B, O, T and A, and 4 gives the done key,
            // which is repeated for as long as the keyboard stays.
            const std::string key =
                _typed < _name.size() ? _name.substr(_typed, 1) : std::string(KeyController::kDoneKey);
            if (enterKey(*keyboard, key)) ++_typed;
            break;
        }
        default:
            break;
    }
}

void ClassicAutoPlayer::aimAt(const PuzzleBlock* block) {
    if (Camera* camera = Camera::main()) camera->transform()->LookAt(block->transform()->position());
}

// Flood fill with an explicit stack. The start counts as 1 without being checked, so callers pass
// touchable blocks that are not items.
int ClassicAutoPlayer::groupSize(const PuzzleBoard& board, const PuzzleBlock& start) const {
    std::vector<const PuzzleBlock*> seen{&start};
    std::vector<const PuzzleBlock*> open{&start};
    while (!open.empty()) {
        const PuzzleBlock* at = open.back();
        open.pop_back();
        const int nx[] = {at->X() + 1, at->X() - 1, at->X(), at->X()};
        const int ny[] = {at->Y(), at->Y(), at->Y() + 1, at->Y() - 1};
        for (int k = 0; k < 4; ++k) {
            // Rows end at the top and bottom, while columns wrap: with 10 columns, the right
            // neighbour of column 9 is column 0.
            if (ny[k] < 0 || ny[k] >= board.YCounts) continue;
            const PuzzleBlock* next = board.PickBlock(board.wrapColumn(nx[k]), ny[k]);
            if (!next || !next->isTouchable() || next->isItem() || next->color() != start.color()) continue;
            // Without this check two neighbours would add each other for ever, as would a colour
            // that runs right round the ring.
            if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
            seen.push_back(next);
            open.push_back(next);
        }
    }
    return static_cast<int>(seen.size());
}

// A group of n in the held colour scores 2n, so even a single block (2) beats a complementary one
// (1). Ties keep the first block found, and null means nothing on the ring is worth a throw.
PuzzleBlock* ClassicAutoPlayer::throwTarget(const PuzzleBoard& board, const PuzzleBlock& held) const {
    PuzzleBlock* best = nullptr;
    int bestSize = 0;
    for (const Ref<PuzzleBlock>& ref : board.blocks()) {
        PuzzleBlock* block = ref.get();
        // Negative columns are the hand, the reward slots and the gone code, none of which is a
        // cell to hit.
        if (!block || !block->isTouchable() || block->isItem() || block->X() < 0) continue;
        int size = 0;
        if (held.isItem())
            size = 1;  // any block serves a bomb or a paint: the first one
        else if (block->color() == held.color())
            size = 2 * groupSize(board, *block);
        else if (block->color() == PuzzleBoard::Complement(held.color()))
            size = 1;
        if (size > bestSize) {
            best = block;
            bestSize = size;
        }
    }
    return best;
}

PuzzleBlock* ClassicAutoPlayer::blockToGrab(GameStateMachine& gsm, const PuzzleBoard& board) const {
    // A reward waiting in its slot comes first: using it also brings the next mission.
    for (const Ref<PuzzleBlock>& ref : board.blocks())
        if (ref && ref->isTouchable() && ref->X() == PuzzleBoard::kSlotColumn) return ref.get();

    std::vector<COLORTYPE> wanted;
    // The game, its mission manager or a panel's mission may be absent; wanted then stays shorter
    // or empty and only group sizes decide.
    if (PuzzleSystem* game = gsm.PuzzleGame.get())
        if (PuzzleMissionManager* missions = game->MissionManager.get())
            for (const MissionPanel& panel : missions->MissionPanels)
                if (panel.mission && panel.mission->m_NowMission && !panel.mission->m_NowMission->isCleared())
                    wanted.push_back(
                        panel.mission->m_NowMission->ColorDex(panel.mission->m_NowMission->ClearIndex()));

    PuzzleBlock* best = nullptr;
    int bestScore = 0;
    for (const Ref<PuzzleBlock>& ref : board.blocks()) {
        PuzzleBlock* block = ref.get();
        if (!block || !block->isTouchable() || block->isItem() || block->X() < 0) continue;
        // Worth grabbing when another block of its colour is left to hit: the larger that one's group,
        // the better, and a mission's next colour beats everything.
        int target = 0;
        for (const Ref<PuzzleBlock>& other : board.blocks())
            if (other && other.get() != block && other->isTouchable() && !other->isItem() &&
                other->X() >= 0 && other->color() == block->color())
                target = std::max(target, groupSize(board, *other));
        // A colour with no second block on the ring is skipped, so the result is null when no
        // colour occurs twice.
        if (target == 0) continue;
        // The second term is at most 3, less than the 4 points of one more target block, so it
        // only breaks ties in favour of grabbing from a small group. A target of 3 and an own
        // group of 1 give 12 + 3 = 15. The default ring of 50 cells stays below 204, so the 1000
        // for a mission colour always wins there.
        int score = target * 4 + (4 - std::min(4, groupSize(board, *block)));
        if (std::find(wanted.begin(), wanted.end(), block->color()) != wanted.end()) score += 1000;
        if (score > bestScore) {
            best = block;
            bestScore = score;
        }
    }
    return best;
}

void ClassicAutoPlayer::playGame(GameStateMachine& gsm) {
    PuzzleSystem* game = gsm.PuzzleGame.get();
    PuzzleBoard* board = game ? game->GameBoard.get() : nullptr;
    if (!board) return;
    // What lies in the hand decides the turn: a held block is thrown, an empty hand grabs.
    PuzzleBlock* held = board->PickBlock(PuzzleBoard::kHand);
    if (held) {
        if (!held->isTouchable()) return;  // still on its way to the hand
        if (PuzzleBlock* target = throwTarget(*board, *held)) {
            aimAt(target);
            _press = true;
            _wait = thinkingFrames();
        } else if (Camera* camera = Camera::main()) {
            // Nothing to hit: throw it away into the sky.
            camera->transform()->LookAt(camera->transform()->position() + vec3(0.0f, 1.0f, 0.05f));
            // No thinking time is set here, so the next decision follows right after the release
            // frame.
            _press = true;
        }
        return;
    }
    if (PuzzleBlock* grab = blockToGrab(gsm, *board)) {
        aimAt(grab);
        _press = true;
        _wait = thinkingFrames();
        // Counted at the press, before the item reaches the hand; blockToGrab returns items only
        // from the reward slots.
        if (grab->isItem()) ++_itemsUsed;
    }
}

}  // namespace ringshot::classic
