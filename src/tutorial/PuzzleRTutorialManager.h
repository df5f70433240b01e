#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class PuzzleRTutorial;

// Plays the lessons once, in order, then ends the tutorial through the scene flow. The Escape key
// skips the tutorial once it has been finished before; on the first run it offers to quit instead.
//
// A lesson's object is active only while the lesson plays, so what it carries (its instruction) shows
// with it.
class PuzzleRTutorialManager : public Component {
public:
    // --- set by the scene ---
    std::vector<Ref<PuzzleRTutorial>> Tutorials;

    bool backFlag = false;

    void TutorialEndWork();

    void Start() override;
    void Update() override;

private:
    Routine StartWork();
};

}  // namespace ringshot
