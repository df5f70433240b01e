#pragma once

#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

// Lesson 2: turn the piece upright, then shoot it into the gap that completes a column.
class PuzzleRTutorial2 : public PuzzleRTutorial {
public:
    Routine TutorialWork() override;
};

}  // namespace ringshot
