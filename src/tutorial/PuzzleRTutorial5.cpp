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
const std::vector<POSITION> kPair{{0, 0}, {1, 0}};
const std::vector<int> kRows{4};

// The board goes with the life gauge.
std::function<void()> clearAll(PuzzleRTutorialUI* ui) {
    return [gauge = Ref<PuzzleRTutorialUI>(ui)] {
        if (PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance()) board->DestroyBoard();
        if (gauge) gauge->SetVisibleHP(false);
    };
}

}  // namespace

Routine PuzzleRTutorial5::TutorialWork() {
    PuzzleRTutorialSystem* system = board();
    if (!system) co_return;
    PuzzleRTutorialUI* ui = UISet.get();
    system->MakeController(bothColumns());
    system->MakeBoard(kBoard, COLORTYPE::RED);
    system->ChangeToCoin(kCoin);
    system->MakeTarget(kTargets);
    co_await ShowLife(ui, 0.6f);

    system->VisibleTabAnimation(true);
    co_await ShootRows(kRows, [] { return shape(COLORTYPE::RED, kPair); });

    system->VisibleTabAnimation(false);
    system->RemoveTarget();
    co_await WaitForSeconds(1.0f);
    co_await LifeAnimation(ui, 0.6f, 1.0f);
    co_await FanfareB(clearAll(ui));
    co_await EndWait();
}

}  // namespace ringshot
