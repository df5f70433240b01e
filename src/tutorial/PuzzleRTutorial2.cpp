#include "tutorial/PuzzleRTutorial2.h"

#include "tutorial/PuzzleRTutorialSystem.h"

namespace ringshot {

namespace {

// Coroutine bodies keep no braced lists (GCC 12 cannot compile them there): the lesson's cells are here.
using POSITION = PuzzleRBaseSystem::POSITION;
const std::vector<POSITION> kBoard{{-1, 0}, {-1, 1}, {0, 1}, {-1, 2}, {0, 2}, {-1, 3}, {0, 3}, {0, 5}};
const std::vector<POSITION> kTargets{{-1, 4}, {-1, 5}};
const std::vector<int> kRows{4};

// Either turn input stands the piece upright with one clockwise quarter turn.
std::function<bool()> turnUpright(PuzzleRTutorialSystem* system) {
    return [system] {
        system->Rotate(true);
        return true;
    };
}

}  // namespace

Routine PuzzleRTutorial2::TutorialWork() {
    PuzzleRTutorialSystem* system = board();
    if (!system) co_return;
    system->MakeController(bothColumns());
    system->MakeBoard(kBoard);
    system->MakeHandSet(pair(COLORTYPE::GREEN), COLORTYPE::NONE);
    system->MakeTarget(kTargets);
    system->VisibleSlideAnimation(true);

    const Step turn = turnUpright(system);
    co_await InputLoop(Step(), turn, turn);

    system->VisibleSlideAnimation(false);
    co_await WaitForSeconds(0.1f);
    system->VisibleTabAnimation(true);
    co_await ShootOnce(kRows);
    co_await EndLesson();
}

}  // namespace ringshot
