#pragma once

#include <cstdint>
#include <optional>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"
#include "results/PuzzleResultData.h"

namespace ringshot {
class GameObject;
}

namespace ringshot::classic {

class GameStateMachine;
class PuzzleBlock;

// A built-in player of the classic scene that acts only as a player would: it turns the head (the main
// camera, which is the gaze) and presses and releases the primary button of a right tracked remote.
// From the title it starts a game, grabs blocks whose colour has another group to hit (the next colour
// of a running mission first, the largest group otherwise), collects reward items from their slots and
// throws them into the ring, and after the result goes through the ranking back to the title. It plays at
// a person's pace, not a machine's: with a throw every few frames the combo, and with it the time
// bonus, would never run out.
class ClassicAutoPlayer : public InputBackend {
public:
    // The seed sets the player's pace: each grab and each throw takes a thinking time of its own.
    explicit ClassicAutoPlayer(std::uint32_t seed) : _random(seed) {}

    void poll(RawInput& raw) override;

    // The result screen's game, once one was shown.
    const std::optional<PuzzleResultData>& result() const { return _result; }
    // Reward items taken from their slots: each one is used, by its arrival in the hand (time) or by
    // its throw (bombs and paints).
    int itemsUsed() const { return _itemsUsed; }
    // True once the player is back on the title after a result.
    bool finished() const { return _finished; }

private:
    using COLORTYPE = PuzzleBoard::COLORTYPE;

    void playMenus(GameStateMachine& gsm);
    void playGame(GameStateMachine& gsm);
    bool pressAt(const char* buttonName);
    void aimAt(const PuzzleBlock* block);
    PuzzleBlock* throwTarget(const PuzzleBoard& board, const PuzzleBlock& held) const;
    PuzzleBlock* blockToGrab(GameStateMachine& gsm, const PuzzleBoard& board) const;
    int groupSize(const PuzzleBoard& board, const PuzzleBlock& start) const;

    int thinkingFrames();

    Random _random;
    Ref<GameStateMachine> _gsm;
    bool _press = false;
    bool _pressedLastFrame = false;
    int _wait = 0;
    bool _sawResult = false;
    bool _finished = false;
    int _itemsUsed = 0;
    std::optional<PuzzleResultData> _result;
};

}  // namespace ringshot::classic
