/*
 * Drives a lesson as a chain of awaited routines: prepare the board, loop on input, then play an
 * ending. A frame's input passes through _KestaBaseInput into AnswerInput's wrappers and on to a
 * Step, whose true result ends InputLoop. The board is the shared state; sounds and the fanfares'
 * clean-up look it up anew after their waits and skip their work when there is none.
 */
#include "tutorial/PuzzleRTutorial.h"

#include <algorithm>
#include <array>

#include "platform/engine/Time.h"
#include "platform/input/InputState.h"
#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/PuzzleRTutorialUI.h"

namespace ringshot {

namespace {
constexpr float kNoteGap = 0.2f;
constexpr float kBlinkStep = 0.3f;
constexpr float kGrownScale = 1.5f;
const std::vector<PuzzleRBaseSystem::POSITION> kPairCells{{0, 0}, {1, 0}};
using EFFECT_EVENT = Effector::EFFECT_EVENT;
// The closing note is left out of the table because FanfareA plays it together with the board's
// removal.
const std::array<EFFECT_EVENT, 4> kFanfareA{EFFECT_EVENT::MISSION1, EFFECT_EVENT::MISSION2,
                                            EFFECT_EVENT::MISSION3, EFFECT_EVENT::MISSION4};
const std::array<EFFECT_EVENT, 3> kFanfareB{EFFECT_EVENT::MISSION1, EFFECT_EVENT::MISSION3,
                                            EFFECT_EVENT::MISSION5};

// The board goes with the life gauge.
std::function<void()> clearAll(PuzzleRTutorialUI* ui) {
    // Runs at the end of a fanfare, long after it was made, so both the board and the gauge are
    // tested at that moment. FanfareB needs this because, unlike FanfareA, it does not destroy the
    // board itself.
    return [gauge = Ref<PuzzleRTutorialUI>(ui)] {
        if (PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance()) board->DestroyBoard();
        if (gauge) gauge->SetVisibleHP(false);
    };
}
}  // namespace

Routine PuzzleRTutorial::TutorialWork() {
    co_await NextFrame();
}

// The action is taken by value: a caller such as RowShots starts this routine and returns before
// the wait is over.
Routine PuzzleRTutorial::WaitAction(float waitTime, std::function<void()> action) {
    co_await WaitForSeconds(waitTime);
    if (action) action();
}

PuzzleRTutorialSystem* PuzzleRTutorial::board() {
    return PuzzleRTutorialSystem::instance();
}

void PuzzleRTutorial::play(EFFECT_EVENT evt) {
    if (PuzzleRTutorialSystem* system = board())
        if (Effector* effector = system->m_Effector.get()) effector->Play(evt);
}

void PuzzleRTutorial::_WrongAction() {
    play(EFFECT_EVENT::WRONG_ACTION);
}

void PuzzleRTutorial::_KestaBaseInput(const std::function<void()>& click, const std::function<void()>& rotA,
                                      const std::function<void()>& rotB) {
    const InputState& input = InputState::current();
    const ControllerKind active = input.activeController();
    const bool remote = input.isTrackedRemoteActive();
    using B = VirtualButton;
    // On a tracked remote the primary button is a turn, so it must not count as a click there. A
    // click is tested first and wins over a turn pressed in the same frame.
    const bool clicked = remote ? input.getDown(B::PrimaryIndexTrigger, active) : input.getDown(B::One);
    if (clicked) {
        if (click) click();
    } else if (input.getDown(B::DpadDown) || (remote && input.getDown(B::One))) {
        if (rotA) rotA();
    } else if (input.getDown(B::DpadUp)) {
        if (rotB) rotB();
    }
}

bool PuzzleRTutorial::AnswerInput(const Step& click, const Step& rotA, const Step& rotB) {
    bool ended = false;
    // The wrappers hold references to ended and to the steps, which is enough because
    // _KestaBaseInput calls them before it returns. They are never empty themselves, so an input
    // without a step still reaches _WrongAction.
    auto answer = [this, &ended](const Step& step) {
        return [this, &ended, &step] {
            if (!step)
                _WrongAction();
            else if (step())
                ended = true;
        };
    };
    _KestaBaseInput(answer(click), answer(rotA), answer(rotB));
    return ended;
}

// The steps are parameters by value, so they live in the coroutine's frame across the waits. At
// least one must be able to return true, or the loop never ends.
Routine PuzzleRTutorial::InputLoop(Step click, Step rotA, Step rotB) {
    bool ended = false;
    while (!ended) {
        ended = AnswerInput(click, rotA, rotB);
        // Waited after the ending step too, so a loop that follows does not answer the same
        // frame's press again.
        co_await NextFrame();
    }
}

PuzzleRTutorial::Step PuzzleRTutorial::ShotCheck(std::vector<int> rows) {
    return [this, rows = std::move(rows)] {
        PuzzleRTutorialSystem* system = board();
        if (!system) return false;
        const POSITION aimed = system->NowSelected();
        const bool inRows = std::find(rows.begin(), rows.end(), aimed.y) != rows.end();
        // The aim is compared with the wrapped index of column -1. With rows {4}, a click on that
        // column's row 4 merges and ends the loop; row 3, or no piece in hand, is a wrong action.
        if (aimed.x == system->wrapColumn(-1) && inRows && system->m_HandSet) {
            system->Merge();
            return true;
        }
        _WrongAction();
        return false;
    };
}

// Not a coroutine of its own: the loop runs at the lesson's level, so no frame is added on its end.
Routine PuzzleRTutorial::ShootOnce(std::vector<int> rows) {
    return InputLoop(ShotCheck(std::move(rows)), {}, {});
}

std::vector<PuzzleRBaseSystem::POSITION> PuzzleRTutorial::bothColumns() {
    std::vector<POSITION> cells;
    for (int x : {0, -1})
        for (int y = -1; y <= 5; ++y) cells.emplace_back(x, y);
    return cells;
}

PuzzleRBaseSystem::ShapeRef PuzzleRTutorial::shape(COLORTYPE color, const std::vector<POSITION>& cells) {
    auto made = std::make_shared<PuzzleRBaseSystem::ShapeArray>();
    for (auto& column : *made) column.fill(COLORTYPE::NONE);
    // Cells index the array directly, so both coordinates must be 0 or 1. The -1 used for board
    // cells is not allowed here: the cast would turn it into a huge index.
    for (const POSITION& cell : cells)
        (*made)[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = color;
    return made;
}

PuzzleRBaseSystem::ShapeRef PuzzleRTutorial::pair(COLORTYPE color) {
    return shape(color, kPairCells);
}

void PuzzleRTutorial::LayOut(const std::vector<POSITION>& blocks, COLORTYPE color,
                             const std::vector<POSITION>& targets) {
    PuzzleRTutorialSystem* system = board();
    if (!system) return;
    system->MakeController(bothColumns());
    system->MakeBoard(blocks, color);
    system->MakeTarget(targets);
}

PuzzleRTutorial::Step PuzzleRTutorial::RowShots(PuzzleRTutorialSystem* system, std::vector<int>& rows,
                                                const std::function<ShapeRef()>& makeShape) {
    // rows and makeShape are references into ShootRows' coroutine frame, which stays alive while
    // it awaits the input loop. The step must not outlive that routine.
    return [this, system, &rows, &makeShape] {
        const POSITION aimed = system->NowSelected();
        const auto row = std::find(rows.begin(), rows.end(), aimed.y);
        // Between a shot and the next piece the aim stays on the row just filled.
        if (aimed.x != system->wrapColumn(-1) || row == rows.end() || !system->m_HandSet) {
            _WrongAction();
            return false;
        }
        // Removing the row is what counts progress: from {2, 4}, a shot at 4 leaves {2} and asks
        // for another piece, and a shot at 2 then empties the list and ends the loop. A row listed
        // twice needs two shots.
        rows.erase(row);
        system->Merge();
        if (rows.empty()) return true;
        Ref<PuzzleRTutorialSystem> target(system);
        // The delayed action copies makeShape and holds the board in a Ref, since it runs after
        // this step has returned.
        StartCoroutine(WaitAction(0.3f, [target, makeShape] {
            if (target) target->MakeHandSet(makeShape(), COLORTYPE::NONE);
        }));
        return false;
    };
}

Routine PuzzleRTutorial::ShootRows(std::vector<int> rows, std::function<ShapeRef()> makeShape) {
    PuzzleRTutorialSystem* system = board();
    // An empty list of rows would never finish, as the loop ends on the shot that removes the last
    // one.
    if (!system) co_return;
    system->MakeHandSet(makeShape(), COLORTYPE::NONE);
    co_await InputLoop(RowShots(system, rows, makeShape), Step(), Step());
}

// Not a coroutine: the lambda stays out of coroutine bodies, and no nesting frame is added.
Routine PuzzleRTutorial::ShootPairs(std::vector<int> rows, COLORTYPE color) {
    return ShootRows(std::move(rows), [color] { return pair(color); });
}

Routine PuzzleRTutorial::ShowLife(PuzzleRTutorialUI* ui, float value) {
    if (!ui) co_return;
    ui->SetHPScale(1.0f);
    ui->SetHP(value);
    co_await Blink(ui);
    ui->SetHP(value);
}

std::function<void()> PuzzleRTutorial::hideLife(PuzzleRTutorialUI* ui) {
    return [gauge = Ref<PuzzleRTutorialUI>(ui)] {
        if (gauge) gauge->SetVisibleHP(false);
    };
}

// Three rounds of two 0.3 s steps take about 1.8 s.
Routine PuzzleRTutorial::Blink(PuzzleRTutorialUI* ui) {
    if (!ui) co_return;
    for (int i = 0; i < 3; ++i) {
        ui->SetVisibleHP(true);
        co_await WaitForSeconds(kBlinkStep);
        ui->SetVisibleHP(false);
        co_await WaitForSeconds(kBlinkStep);
    }
    ui->SetVisibleHP(true);
}

Routine PuzzleRTutorial::FanfareA(std::function<void()> finale) {
    for (EFFECT_EVENT note : kFanfareA) {
        play(note);
        co_await WaitForSeconds(kNoteGap);
    }
    // The last note sounds 0.8 s after the first, four gaps of 0.2 s. The board goes before finale
    // runs, so a finale for this fanfare has only the gauge left to hide.
    play(EFFECT_EVENT::MISSION5);
    if (PuzzleRTutorialSystem* system = board()) system->DestroyBoard();
    if (finale) finale();
}

Routine PuzzleRTutorial::FanfareB(std::function<void()> finale) {
    for (EFFECT_EVENT note : kFanfareB) {
        play(note);
        co_await WaitForSeconds(kNoteGap);
    }
    if (PuzzleRTutorialSystem* system = board())
        if (Effector* effector = system->m_Effector.get()) effector->PlayUp(EFFECT_EVENT::MISSION1);
    if (finale) finale();
}

Routine PuzzleRTutorial::LifeAnimation(PuzzleRTutorialUI* ui, float a, float b) {
    if (!ui) co_return;
    ui->SetHPScale(1.0f);
    // Grows by one unit of scale per second, so reaching 1.5 takes about half a second. The exact
    // end value is set after the loop because a frame's step can overshoot it.
    for (float s = 1.0f + Time::deltaTime(); s < kGrownScale; s += Time::deltaTime()) {
        ui->SetHPScale(s);
        co_await NextFrame();
    }
    ui->SetHPScale(kGrownScale);
    ui->SetHP(a);
    const float direction = b < a ? -1.0f : 1.0f;
    // Multiplying by direction lets one test serve both ways: from 1 to 0.7 direction is -1, and
    // the loop runs while t is above 0.7. When a equals b it is skipped.
    for (float t = a + direction * Time::deltaTime(); (t - b) * direction < 0.0f;
         t += direction * Time::deltaTime()) {
        ui->SetHP(t);
        co_await NextFrame();
    }
    ui->SetHP(b);
    co_await WaitForSeconds(1.0f);
}

void PuzzleRTutorial::EndShots() {
    if (PuzzleRTutorialSystem* system = board()) {
        system->VisibleTabAnimation(false);
        system->RemoveTarget();
        // The board is done: its aimed cells must not stay lit through the fanfare.
        system->clearPreview();
    }
}

// The closing second and frame are waited here, not in a routine of their own: each nested routine's
// end costs a frame, and the lessons end as many frames after their fanfare as they always have.
Routine PuzzleRTutorial::EndLesson() {
    // Called before the first wait, so the hint and marks vanish in the same frame the lesson's
    // shots end.
    EndShots();
    co_await WaitForSeconds(0.5f);
    co_await FanfareA(nullptr);
    co_await WaitForSeconds(1.0f);
    co_await NextFrame();
}

Routine PuzzleRTutorial::EndLifeLesson(PuzzleRTutorialUI* ui, float a, float b, bool coins) {
    EndShots();
    co_await WaitForSeconds(1.0f);
    // With no gauge this returns at once, and the fanfare still plays. For 1 to 0.7 it takes about
    // 1.8 s: 0.5 growing, 0.3 running down and 1 holding.
    co_await LifeAnimation(ui, a, b);
    if (coins)
        co_await FanfareB(clearAll(ui));
    else
        co_await FanfareA(hideLife(ui));
    co_await WaitForSeconds(1.0f);
    co_await NextFrame();
}

}  // namespace ringshot
