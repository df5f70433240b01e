#pragma once

#include "platform/engine/Ref.h"
#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

class PuzzleRTutorialUI;

// Lesson 5: a coin block in a completed column.
class PuzzleRTutorial5 : public PuzzleRTutorial {
public:
    // --- set by the scene ---
    Ref<PuzzleRTutorialUI> UISet;

    Routine TutorialWork() override;
};

}  // namespace ringshot
