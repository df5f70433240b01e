#pragma once

#include <string_view>

#include "classic/board/PuzzleSystemBase.h"

namespace ringshot::classic {

// The mode's one-match tutorial: a full ring from the moment the scene wakes, and the first match
// clears the ring, marks the tutorial done ("TUTORIAL_CLEAR") and a second later loads the game scene.
// Items change nothing here: Work and AddPlayTime keep the base's empty bodies.
class TutorialSystem : public PuzzleSystemBase {
public:
    static constexpr std::string_view KEY_TUTORIAL = "TUTORIAL_CLEAR";
    static constexpr std::string_view kNextScene = "VRBlockScene";

    void AwakeWork() override;
    void Action(COLORTYPE color, int count) override;
    void Update() override;

    bool cleared() const { return _cleared; }

protected:
    Routine TutorialOK();

private:
    bool _cleared = false;
};

}  // namespace ringshot::classic
