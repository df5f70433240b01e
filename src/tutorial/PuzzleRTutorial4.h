#pragma once

#include "platform/engine/Ref.h"
#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

class PuzzleRTutorialUI;

// Lesson 4: two shots complete both columns, and full lines give life back.
class PuzzleRTutorial4 : public PuzzleRTutorial {
public:
    // --- set by the scene ---
    Ref<PuzzleRTutorialUI> UISet;

    Routine TutorialWork() override;
};

}  // namespace ringshot
