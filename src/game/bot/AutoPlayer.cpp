#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"

namespace ringshot {

namespace {

// A person sweeps a pointer at a few hundred degrees a second and needs a moment to size up a new
// piece; these keep the bot's pace in that range.
constexpr float kSweepDegreesPerSecond = 240.0f;
constexpr int kThinkFrames = 14;  // about 0.2 s at 72 frames per second
constexpr int kSettleFrames = 3;
constexpr int kTapFrames = 4;  // between presses of the same finger
constexpr float kAimedWithinDegrees = 1.5f;
constexpr int kReplanFrames = 9;

constexpr ControllerKind kRemote = ControllerKind::RightTrackedRemote;

}  // namespace

AutoPlayer::AutoPlayer(Strategy strategy, std::uint32_t seed)
    : strategy_(strategy), random_(seed ^ 0xB07B07u) {}

void AutoPlayer::setGame(PuzzleR* game) {
    game_ = game;
}

PuzzleR* AutoPlayer::game() {
    if (!game_ && World::hasCurrent()) game_ = World::current().findObjectOfType<PuzzleR>();
    return game_.get();
}

PuzzleRBaseSystem::ShapeArray AutoPlayer::turnedRight(const ShapeArray& shape) {
    // As the piece turns: the cell at column i, row j moves to column j, row 1 - i.
    ShapeArray turned{};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            turned[static_cast<std::size_t>(j)][static_cast<std::size_t>(1 - i)] = shape[i][j];
    return turned;
}

bool AutoPlayer::fits(const PuzzleR& game, const ShapeArray& shape, int x, int y) const {
    bool any = false;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            if (shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] == COLORTYPE::NONE) continue;
            const int tx = game.wrapColumn(x + i);
            const int ty = y + j;
            if (ty < 0 || ty >= game.m_YCount || game.m_Blocks(tx, ty)) return false;
            any = true;
        }
    return any;
}

float AutoPlayer::evaluate(const PuzzleR& game, const ShapeArray& shape, int x, int y, float aimAngle) const {
    float value = 0.0f;
    for (int i = 0; i < 2; ++i) {
        const int column = game.wrapColumn(x + i);
        int added = 0;
        for (int j = 0; j < 2; ++j)
            added += shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != COLORTYPE::NONE;
        if (added == 0) continue;
        // The column as it would be after the shot.
        int filled = 0;
        COLORTYPE colour = COLORTYPE::NONE;
        bool oneColour = true;
        for (int row = 0; row < game.m_YCount; ++row) {
            COLORTYPE c = COLORTYPE::NONE;
            if (const PuzzleRBlock* block = game.m_Blocks(column, row).get())
                c = block->Color();
            else if (row >= y && row < y + 2)
                c = shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(row - y)];
            if (c == COLORTYPE::NONE) continue;
            ++filled;
            if (c == COLORTYPE::COIN && row > 0) continue;  // a coin above the bottom matches any colour
            if (colour == COLORTYPE::NONE)
                colour = c;
            else if (c != colour)
                oneColour = false;
        }
        if (filled >= game.m_YCount) {
            value += oneColour ? 1500.0f : 1000.0f;
        } else {
            // Nearly full columns first, so that lines complete soon; keeping a column to one colour
            // keeps a same-colour line possible.
            value += static_cast<float>(filled * filled) * 12.0f;
            value += oneColour ? 40.0f * static_cast<float>(added) : -25.0f;
        }
    }
    return value - aimAngle * 0.8f;
}

vec3 AutoPlayer::aimPoint(const PuzzleR& game) const {
    const Transform* frame = game.ControllerRoot ? game.ControllerRoot.get() : game.transform();
    return frame->TransformPoint(game._getGridPosition(plan_.x, plan_.y));
}

vec3 AutoPlayer::rayOrigin(const RawInput& raw, const PuzzleR& game) const {
    const Transform* space = InputState::current().trackingSpace();
    vec3 hand = space ? space->TransformPoint(raw.handPosition[1]) : raw.handPosition[1];
    const quat held = game.m_HandTransform ? game.m_HandTransform->rotation() : math::kIdentity;
    return hand + held * PuzzleRBlockSet::BlockOffset();
}

void AutoPlayer::replan(const PuzzleR& game, const ShapeArray& current) {
    if (strategy_ == Strategy::Random) {
        // One random cell per piece, whatever is there.
        if (!planned_)
            plan_ = Plan{random_.Range(0, game.m_XCount), random_.Range(-1, game.m_YCount), 0, 0.0f};
        planned_ = true;
        return;
    }
    const vec3 forward = aim_ * math::kForward;
    const Transform* frame = game.ControllerRoot ? game.ControllerRoot.get() : game.transform();
    Plan best;
    float keptValue = -1e9f;
    ShapeArray shape = current;
    for (int turns = 0; turns < 4; ++turns) {
        for (int x = 0; x < game.m_XCount; ++x) {
            for (int y = -1; y < game.m_YCount; ++y) {
                if (!fits(game, shape, x, y)) continue;
                const vec3 point = frame->TransformPoint(game._getGridPosition(x, y));
                // Each extra turn costs a moment; ties go to fewer turns.
                const float value = evaluate(game, shape, x, y, math::angle(forward, point)) -
                                    static_cast<float>(turns) * 6.0f;
                if (value > best.value) best = Plan{x, y, turns, value};
                if (planned_ && x == plan_.x && y == plan_.y && turns == plan_.turns) keptValue = value;
            }
        }
        shape = turnedRight(shape);
    }
    // Stick to the chosen cell unless another one is clearly better, so the aim does not wander as the
    // ring turns under it.
    if (!planned_ || best.value > keptValue + 20.0f)
        plan_ = best;
    else
        plan_.value = keptValue;
    planned_ = true;
}

void AutoPlayer::tap(RawInput& raw, VirtualButton button) {
    raw.setButton(kRemote, button, true);
    pressed_ = true;
    tapCooldown_ = kTapFrames;
}

void AutoPlayer::releaseAll(RawInput& raw) {
    for (VirtualButton b :
         {VirtualButton::PrimaryIndexTrigger, VirtualButton::DpadUp, VirtualButton::DpadDown})
        raw.setButton(kRemote, b, false);
}

void AutoPlayer::poll(RawInput& raw) {
    raw.active = kRemote;
    raw.setConnected(kRemote, true);
    // A tap is one frame down, then up again.
    if (pressed_) {
        releaseAll(raw);
        pressed_ = false;
    }
    if (tapCooldown_ > 0) --tapCooldown_;

    PuzzleR* playing = game();
    const float maxStep = kSweepDegreesPerSecond *
                          (World::hasCurrent() ? World::current().time().unscaledDeltaTime : 1.0f / 72.0f);
    if (!playing || !playing->isGamePlaying() || playing->isPaused() || !playing->m_HandSet) {
        handSet_ = nullptr;
        raw.setHandPose(Hand::Right, kHandPosition, aim_);
        return;
    }
    PuzzleRBlockSet* set = playing->m_HandSet.get();
    if (set != handSet_) {
        handSet_ = set;
        planned_ = false;
        thinkFrames_ = kThinkFrames;
        settledFrames_ = 0;
    }
    if (thinkFrames_ > 0) {
        --thinkFrames_;
        raw.setHandPose(Hand::Right, kHandPosition, aim_);
        return;
    }
    // Re-plan when the piece has turned, and now and then as the ring turns under the aim.
    if (!planned_ || set->Shape() != plannedShape_ || --replanIn_ <= 0) {
        plannedShape_ = set->Shape();
        replanIn_ = kReplanFrames;
        replan(*playing, set->Shape());
    }

    const vec3 origin = rayOrigin(raw, *playing);
    const quat wanted = math::lookRotation(aimPoint(*playing) - origin, math::kUp);
    aim_ = math::rotateTowards(aim_, wanted, maxStep);
    raw.setHandPose(Hand::Right, kHandPosition, aim_);

    if (tapCooldown_ > 0 || set->isMoving()) return;
    if (plan_.turns > 0) {
        tap(raw, VirtualButton::DpadUp);
        return;
    }
    const bool onTarget = math::angle(aim_, wanted) < kAimedWithinDegrees && playing->Selected.x == plan_.x &&
                          playing->Selected.y == plan_.y;
    settledFrames_ = onTarget ? settledFrames_ + 1 : 0;
    if (settledFrames_ >= kSettleFrames) {
        tap(raw, VirtualButton::PrimaryIndexTrigger);
        settledFrames_ = 0;
    }
}

}  // namespace ringshot
