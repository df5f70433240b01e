#pragma once

#include <string>

#include "platform/engine/Ref.h"

namespace ringshot {

class PuzzleRBlock;

// One skin of the shop: the name it is unlocked and selected under, the block template the game builds
// from it, and its price in coins.
struct BlockSetItem {
    std::string m_Name;
    Ref<PuzzleRBlock> m_BlockPrefab;
    int m_CoinPrice = 0;
};

}  // namespace ringshot
