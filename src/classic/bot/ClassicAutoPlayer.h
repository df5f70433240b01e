#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "classic/board/PuzzleBoard.h"
#include "common/PuzzleResultData.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"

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
// throws them into the ring, and after the result goes on to the ranking, types its name there on the
// keyboard, and goes back to the title. It plays at a person's pace, not a machine's: with a throw every
// few frames the combo, and with it the time bonus, would never run out.
class ClassicAutoPlayer : public InputBackend {
public:
    // The three ways a player types a name on the ranking's keyboard.
    enum class NameEntry : std::uint8_t {
        Remote,    // points the remote at each key and pulls the trigger
        Keyboard,  // types the letters on a physical keyboard, then Enter
        Gamepad,   // moves the highlight key by key with the d-pad and presses A on each key
    };

    // The seed sets the player's pace: each grab and each throw takes a thinking time of its own.
    explicit ClassicAutoPlayer(std::uint32_t seed, NameEntry nameEntry = NameEntry::Remote)
        : _random(seed),
          _name("BOT" + std::string(1, static_cast<char>('A' + seed % 26))),
          _nameEntry(nameEntry) {}

    void poll(RawInput& raw) override;

    // The result screen's game, once one was shown.
    const std::optional<PuzzleResultData>& result() const { return _result; }
    // Reward items taken from their slots: each one is used, by its arrival in the hand (time) or by
    // its throw (bombs and paints).
    int itemsUsed() const { return _itemsUsed; }
    // True once the player is back on the title after a result.
    bool finished() const { return _finished; }
    // The name it types for a new row of the ranking: "BOT" and a letter of its seed.
    const std::string& name() const { return _name; }

private:
    using COLORTYPE = PuzzleBoard::COLORTYPE;

    void playMenus(GameStateMachine& gsm);
    void playGame(GameStateMachine& gsm);
    bool pressAt(const char* buttonName);
    // One step of typing the key named keyName (a letter, or "Done") in the player's way; true once
    // the key is typed.
    bool enterKey(GameObject& keyboard, const std::string& keyName);
    // Points the remote from the head at a key of the keyboard and pulls the trigger.
    bool typeKey(const std::string& keyName);
    // Moves the gamepad's highlight one key towards the key, or presses A on it once it is there.
    bool padToKey(GameObject& keyboard, const std::string& keyName);
    void aimAt(const PuzzleBlock* block);
    PuzzleBlock* throwTarget(const PuzzleBoard& board, const PuzzleBlock& held) const;
    PuzzleBlock* blockToGrab(GameStateMachine& gsm, const PuzzleBoard& board) const;
    int groupSize(const PuzzleBoard& board, const PuzzleBlock& start) const;

    int thinkingFrames();

    Random _random;
    Ref<GameStateMachine> _gsm;
    std::string _name;
    NameEntry _nameEntry;
    std::size_t _typed = 0;  // characters of _name typed, then one more for "Done"
    bool _press = false;
    bool _pull = false;                       // the remote's trigger, for the keyboard
    std::string _keysTyped;                   // on the physical keyboard, this frame
    bool _padActive = false;                  // the gamepad is in hand (while typing the name)
    std::optional<VirtualButton> _padButton;  // pressed on it this frame
    std::optional<VirtualButton> _padHeld;    // pressed last frame, released in this one
    vec3 _remotePosition{0.0f};
    quat _remoteRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _pressedLastFrame = false;
    int _wait = 0;
    bool _sawResult = false;
    bool _finished = false;
    int _itemsUsed = 0;
    std::optional<PuzzleResultData> _result;
};

}  // namespace ringshot::classic
