#pragma once

#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Event.h"

namespace ringshot::classic {

// One mission: a sequence of colours to explode in order. A matching explosion advances it, any other
// resets it to the first step (even one equal to the first colour), and the last step raises
// onClearMission once.
class MissionBase {
public:
    using COLORTYPE = PuzzleBoard::COLORTYPE;
    using ITEMTYPE = PuzzleBoard::ITEMTYPE;

    // `count` random colours of the eight (repeats allowed), then a random reward among the six items.
    explicit MissionBase(int count);
    // A mission with the given colours and reward.
    MissionBase(std::vector<COLORTYPE> colors, ITEMTYPE reward);

    Event<> onClearMission;

    int length() const { return static_cast<int>(list.size()); }
    int ClearIndex() const { return index; }
    ITEMTYPE reward() const { return _reward; }
    bool isCleared() const { return index == length(); }
    COLORTYPE ColorDex(int idx) const { return list.at(static_cast<std::size_t>(idx)); }

    // The step reached after an explosion of `color` (0 after a reset).
    int Action(COLORTYPE color);

protected:
    std::vector<COLORTYPE> list;
    int index = 0;

private:
    ITEMTYPE _reward = ITEMTYPE::NOTITEM;
};

}  // namespace ringshot::classic
