#include "tutorial/PuzzleRTutorial5.h"

#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/PuzzleRTutorialUI.h"

namespace ringshot {

namespace {

// Coroutine bodies keep no braced lists (GCC 12 cannot compile them there): the lesson's cells are here.
using POSITION = PuzzleRBaseSystem::POSITION;
const std::vector<POSITION> kBoard{{0, 0},  {-1, 0}, {0, 1},  {-1, 1}, {0, 2},
                                   {-1, 2}, {0, 3},  {-1, 3}, {0, 5},  {-1, 5}};
const POSITION kCoin{-1, 1};
const std::vector<POSITION> kTargets{{0, 4}, {-1, 4}};
const std::vector<int> kRows{4};

}  // namespace

Routine PuzzleRTutorial5::TutorialWork() {
    PuzzleRTutorialSystem* system = board();
    if (!system) co_return;
    PuzzleRTutorialUI* ui = UISet.get();
    LayOut(kBoard, COLORTYPE::RED, kTargets);
    system->ChangeToCoin(kCoin);
    co_await ShowLife(ui, 0.6f);

    system->VisibleTabAnimation(true);
    co_await ShootPairs(kRows, COLORTYPE::RED);
    co_await EndLifeLesson(ui, 0.6f, 1.0f, true);
}

}  // namespace ringshot
