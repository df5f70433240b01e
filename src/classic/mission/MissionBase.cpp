/*
 * Creates a mission's colours and reward, then tracks how far the explosions have followed the
 * sequence.
 */
#include "classic/mission/MissionBase.h"

#include "platform/engine/Random.h"

namespace ringshot::classic {

MissionBase::MissionBase(int count) {
    Random& random = Random::shared();
    list.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) list.push_back(static_cast<COLORTYPE>(random.Range(0, 8)));
    // Range gives 0 to 5, so the reward values run from 2 to 7.
    _reward = static_cast<ITEMTYPE>(random.Range(0, 6) + 2);
}

MissionBase::MissionBase(std::vector<COLORTYPE> colors, ITEMTYPE reward)
    : list(std::move(colors)), _reward(reward) {}

int MissionBase::Action(COLORTYPE color) {
    // A finished mission ignores further colours, so onClearMission cannot be raised twice.
    if (index >= length()) return index;
    if (color != list[static_cast<std::size_t>(index)]) {
        index = 0;
        return 0;
    }
    ++index;
    if (index == length()) onClearMission.raise();
    return index;
}

}  // namespace ringshot::classic
