#include "tutorial/PuzzleRTutorial1.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "tutorial/PuzzleRTutorialSystem.h"

namespace ringshot {

namespace {

// Coroutine bodies keep no braced lists (GCC 12 cannot compile them there): the lesson's cells are here.
using POSITION = PuzzleRBaseSystem::POSITION;
const std::vector<POSITION> kCells{{0, 2}, {0, 3}, {-1, 2}, {-1, 3}};
const std::vector<POSITION> kSquare{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
const std::vector<int> kRows{2};

}  // namespace

Routine PuzzleRTutorial1::TutorialWork() {
    PuzzleRTutorialSystem* system = board();
    if (!system) co_return;
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
    system->MakeController(kCells);
    system->MakeHandSet(shape(COLORTYPE::RED, kSquare), COLORTYPE::NONE);
    system->VisibleTabAnimation(true);
    system->MakeTarget(kCells);

    // No input counts until the aim has found the marked cells once.
    const POSITION aimed(system->wrapColumn(-1), 2);
    while (!(system->NowSelected() == aimed)) co_await NextFrame();
    co_await WaitForSeconds(0.1f);
    co_await ShootOnce(kRows);
    co_await EndLesson();
}

}  // namespace ringshot
