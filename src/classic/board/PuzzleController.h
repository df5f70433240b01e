#pragma once

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

// Turns the player's input into grabs and throws on the board; the game calls UpdateController once
// per game frame. The VR mode's controller is VRController.
class PuzzleController : public Component {
public:
    using POSITION = PuzzleBoard::POSITION;

    PuzzleController();
    PuzzleController(const PuzzleController& other);
    ~PuzzleController() override;

    // Stored for scenes that set it; nothing reads it.
    bool ActiveControl() const { return _activeControl; }
    void setActiveControl(bool active) { _activeControl = active; }

    void RegistBoard(PuzzleBoard* board);
    PuzzleBoard* board() const { return mBoard.get(); }
    void UpdateController();

    virtual void UpdateControl() {}
    // Throws std::logic_error here: only a concrete controller knows where the player points.
    virtual POSITION getInputToPosition();
    virtual bool OnBlock(int x, int y);

    // The headset's mirror of the stereo image to the device screen costs frame time: switched off.
    void Start() override;

protected:
    Ref<PuzzleBoard> mBoard;

private:
    bool _activeControl = false;
};

}  // namespace ringshot::classic
