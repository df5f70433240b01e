#pragma once

#include <functional>
#include <vector>

#include "game/board/PuzzleRBaseSystem.h"
#include "game/effects/Effector.h"
#include "platform/engine/Component.h"

namespace ringshot {

class PuzzleRTutorialSystem;
class PuzzleRTutorialUI;

// The base of the tutorial's lessons: the lessons' controller mapping, a delayed action, and the steps
// the lessons on the board share (the input loop, the shot check, the gauge's blink and life animation,
// the fanfares). A lesson reaches the board through PuzzleRTutorialSystem::instance().
class PuzzleRTutorial : public Component {
public:
    // The lesson; the manager waits for it to end. The base waits one frame.
    virtual Routine TutorialWork();

protected:
    using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
    using POSITION = PuzzleRBaseSystem::POSITION;
    using ShapeRef = PuzzleRBaseSystem::ShapeRef;
    using EFFECT_EVENT = Effector::EFFECT_EVENT;
    // An input loop's answer to one input: true ends the loop. An empty step is a wrong action.
    using Step = std::function<bool()>;

    // Waits waitTime seconds of game time, then runs action; start it on the lesson.
    Routine WaitAction(float waitTime, std::function<void()> action);
    void _WrongAction();
    // Reads this frame's input and runs at most one action: on a tracked remote the trigger clicks and
    // the primary button turns (rotA); the d-pad turns on any controller (down rotA, up rotB); on any
    // other controller the primary button clicks.
    void _KestaBaseInput(const std::function<void()>& click, const std::function<void()>& rotA,
                         const std::function<void()>& rotB);

    static PuzzleRTutorialSystem* board();
    void play(EFFECT_EVENT evt);

    // Every frame: one _KestaBaseInput, then a frame's wait, until a step ends the loop.
    Routine InputLoop(Step click, Step rotA, Step rotB);
    // The click that shoots only when the aim is on the last column in one of the rows.
    Step ShotCheck(std::vector<int> rows);
    // The input loop that ends with one shot into one of the rows; turns are wrong actions.
    Routine ShootOnce(std::vector<int> rows);
    // Rows -1 to 5 of both columns next to the seam, column 0 first.
    static std::vector<POSITION> bothColumns();
    // A 2 x 2 shape: cells (i, j) listed are coloured, the others empty.
    static ShapeRef shape(COLORTYPE color, const std::vector<POSITION>& cells);
    // The flat pair that lies across the seam.
    static ShapeRef pair(COLORTYPE color);
    // Both columns aimable, the blocks (in one colour, or each random for NONE) and the target marks.
    static void LayOut(const std::vector<POSITION>& blocks, COLORTYPE color,
                       const std::vector<POSITION>& targets);

    // Shoots the same piece once into each listed row of the last column, in any order: a shot at a row
    // not (or no longer) listed is a wrong action; the next piece comes 0.3 s after a shot.
    Routine ShootRows(std::vector<int> rows, std::function<ShapeRef()> makeShape);
    // ShootRows with flat pairs of one colour.
    Routine ShootPairs(std::vector<int> rows, COLORTYPE color);
    // Shows the life gauge at normal size with the value, blinks it, and sets the value again.
    Routine ShowLife(PuzzleRTutorialUI* ui, float value);
    // Hides the gauge of the lesson's UISet, for a fanfare's finale.
    static std::function<void()> hideLife(PuzzleRTutorialUI* ui);

    // Three blinks of the life gauge, left shown.
    Routine Blink(PuzzleRTutorialUI* ui);
    // Four rising notes, then the fifth together with the board's removal and `finale`.
    Routine FanfareA(std::function<void()> finale);
    // Three notes, then the first an octave up together with `finale`.
    Routine FanfareB(std::function<void()> finale);
    // The life gauge grows to 1.5 times its size, then its value runs from a to b at one per second.
    Routine LifeAnimation(PuzzleRTutorialUI* ui, float a, float b);
    // The end of a lesson without the life gauge: the press hint and the target marks go; after half a
    // second FanfareA, then a second and a frame.
    Routine EndLesson();
    // The same for a lesson that changes life, after a second: the gauge runs from a to b, then FanfareA
    // hides it, or with coins FanfareB clears the board and hides it.
    Routine EndLifeLesson(PuzzleRTutorialUI* ui, float a, float b, bool coins = false);

private:
    // Coroutine bodies here hold no lambdas and no braced lists (GCC 12 miscompiles them there, freeing
    // twice): these make the callbacks for the routines.

    // One frame's input answered by the steps; true when a step ended the loop.
    bool AnswerInput(const Step& click, const Step& rotA, const Step& rotB);
    // ShootRows' click, on the routine's own rows and shape maker.
    Step RowShots(PuzzleRTutorialSystem* system, std::vector<int>& rows,
                  const std::function<ShapeRef()>& makeShape);
    static void EndShots();
};

}  // namespace ringshot
