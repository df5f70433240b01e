#pragma once

#include <array>
#include <vector>

#include "prototypes/bracket/BoardBase.h"

namespace ringshot::prototypes {

// Mode B: the ring starts full. A throw is accepted only if the thrown colour brackets a run of other
// colours in one of eight directions; every bracketed run then takes the thrown colour.
class PuzzleBBoard : public BoardBase {
public:
    enum class Direction { Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight };
    // The order every check tries the directions in.
    static constexpr std::array<Direction, 8> kDirections{
        Direction::Left,   Direction::Right,   Direction::Up,       Direction::Down,
        Direction::UpLeft, Direction::UpRight, Direction::DownLeft, Direction::DownRight};

    struct Bracket {
        Direction direction;
        std::vector<POSITION> cells;  // the run, then its cap when asked for
    };

    static constexpr float kHandedDelay = 0.2f;

    void MakeStartBoard() override;
    void getHandBlock() override;
    void Throw(POSITION position) override;

    // Runs after a throw has landed; the board's colours change at the half turn of each flip, so every
    // direction of one throw sees the board as it was before the throw's changes.
    virtual Routine CheckBoard(int x, int y);

    bool preCheckBoard(int x, int y, COLORTYPE baseColor) const;
    // Every direction that brackets, in the check order.
    std::vector<Bracket> findBrackets(int x, int y, COLORTYPE color, bool includeCap) const;

    bool _leftCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _rightCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _upCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _downCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _upleftCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _uprightCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _downleftCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool _downrightCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list, bool includeCap) const;
    bool check(Direction direction, int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
               bool includeCap) const;

    void ColorChanges(const std::vector<POSITION>& cells, COLORTYPE color);

protected:
    Routine OnHanded();
    Routine ThrowEnded(int x, int y);
    Routine ThrowFailed(Ref<BlockBase> block);
    // Takes the block out of the hand into the view, keeping its place in the world.
    BlockBase* releaseHand();
    // The thrown block takes the cell at once and ThrowEnded checks the board when it arrives.
    void land(BlockBase* block, int x, int y, vec3 target);
    // The thrown block flies to the cell and is dropped there by ThrowFailed.
    void miss(BlockBase* block, vec3 target);
    // Pillars two columns wide at random heights and rows, the start board of modes C and D.
    void makePillarBoard();

private:
    bool walk(int cx, int cy, int dx, int dy, COLORTYPE color, std::vector<POSITION>& list,
              bool includeCap) const;
};

}  // namespace ringshot::prototypes
