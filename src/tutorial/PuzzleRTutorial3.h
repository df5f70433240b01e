#pragma once

#include "platform/engine/Ref.h"
#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

class PuzzleRTutorialUI;

// Lesson 3: a shot that does not fit bounces off and costs life.
class PuzzleRTutorial3 : public PuzzleRTutorial {
public:
    // --- set by the scene ---
    Ref<PuzzleRTutorialUI> UISet;

    Routine TutorialWork() override;
};

}  // namespace ringshot
