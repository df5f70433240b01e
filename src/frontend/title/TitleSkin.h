#pragma once

#include <string_view>

namespace ringshot {

class PuzzleRBlock;

// Where the title finds the selected skin's block template and where it hands it to the game. The
// shop's skin list and the game's shared template are reached only through here, so that swapping in
// their final homes touches this one pair of files.
class TitleSkin {
public:
    // The block template of the named skin, built once per world; null for a name that is no skin.
    static PuzzleRBlock* findTemplate(std::string_view skinName);

    // The template the next game builds its blocks from.
    static void setGameTemplate(PuzzleRBlock* blockTemplate);
    static PuzzleRBlock* gameTemplate();
};

}  // namespace ringshot
