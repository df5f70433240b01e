#pragma once

#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

// Lesson 1: aim at the marked cells and shoot.
class PuzzleRTutorial1 : public PuzzleRTutorial {
public:
    Routine TutorialWork() override;
};

}  // namespace ringshot
