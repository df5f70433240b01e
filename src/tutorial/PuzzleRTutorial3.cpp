#include "tutorial/PuzzleRTutorial3.h"

#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/PuzzleRTutorialUI.h"

namespace ringshot {

namespace {

// Coroutine bodies keep no braced lists (GCC 12 cannot compile them there): the lesson's cells are here.
using POSITION = PuzzleRBaseSystem::POSITION;
const std::vector<POSITION> kBoard{{0, 0}, {-1, 1}, {-1, 2}, {0, 2}, {-1, 3}, {0, 4}, {-1, 5}};
const std::vector<POSITION> kTargets{{0, 1}, {-1, 0}, {0, 3}, {-1, 4}, {0, 5}};
const std::vector<POSITION> kSquare{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
const std::vector<int> kRows{0, 1, 2, 3, 4, 5};

}  // namespace

Routine PuzzleRTutorial3::TutorialWork() {
    PuzzleRTutorialSystem* system = board();
    if (!system) co_return;
    PuzzleRTutorialUI* ui = UISet.get();
    LayOut(kBoard, COLORTYPE::NONE, kTargets);
    co_await ShowLife(ui, 1.0f);
    system->MakeHandSet(shape(COLORTYPE::BLUE, kSquare), COLORTYPE::NONE);
    system->VisibleTabAnimation(true);
    // The gaps are single cells: whatever row of the last column is aimed at, the square misses.
    co_await ShootOnce(kRows);
    co_await EndLifeLesson(ui, 1.0f, 0.7f);
}

}  // namespace ringshot
