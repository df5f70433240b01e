#pragma once

#include <string_view>

namespace ringshot {

class PuzzleRBlock;

// Where the title finds the selected skin's block template and where it hands it to the game
// (PuzzleR::m_BlockOrigin). The skins come from the procedural skin registry until the shop's skin list
// lands; it is reached only through here, so swapping it in touches this one pair of files.
class TitleSkin {
public:
    // The block template of the named skin, built once per world; null for a name that is no skin.
    static PuzzleRBlock* findTemplate(std::string_view skinName);

    // The template the next game builds its blocks from.
    static void setGameTemplate(PuzzleRBlock* blockTemplate);
    static PuzzleRBlock* gameTemplate();
};

}  // namespace ringshot
