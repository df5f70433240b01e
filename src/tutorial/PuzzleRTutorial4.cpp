#include "tutorial/PuzzleRTutorial4.h"

#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/PuzzleRTutorialUI.h"

namespace ringshot {

namespace {

// Coroutine bodies keep no braced lists (GCC 12 cannot compile them there): the lesson's cells are here.
using POSITION = PuzzleRBaseSystem::POSITION;
const std::vector<POSITION> kBoard{{0, 0}, {-1, 0}, {0, 2}, {-1, 2}, {0, 3}, {-1, 3}, {0, 5}, {-1, 5}};
const std::vector<POSITION> kTargets{{0, 1}, {-1, 1}, {0, 4}, {-1, 4}};
const std::vector<POSITION> kPair{{0, 0}, {1, 0}};
const std::vector<int> kRows{1, 4};

}  // namespace

Routine PuzzleRTutorial4::TutorialWork() {
    PuzzleRTutorialSystem* system = board();
    if (!system) co_return;
    PuzzleRTutorialUI* ui = UISet.get();
    system->MakeController(bothColumns());
    system->MakeBoard(kBoard, COLORTYPE::BLUE);
    system->MakeTarget(kTargets);
    co_await ShowLife(ui, 0.2f);

    system->VisibleTabAnimation(true);
    // A flat pair across the seam, once into each gap row.
    co_await ShootRows(kRows, [] { return shape(COLORTYPE::BLUE, kPair); });

    system->VisibleTabAnimation(false);
    system->RemoveTarget();
    co_await WaitForSeconds(1.0f);
    co_await LifeAnimation(ui, 0.2f, 0.6f);
    co_await FanfareA(hideLife(ui));
    co_await EndWait();
}

}  // namespace ringshot
