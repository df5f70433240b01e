#pragma once

#include <vector>

namespace ringshot {

// The "BlockSetList" resource: every skin of the renderer, in the renderer's order ("Cube" first), with
// its price. "Cube" costs nothing: a fresh record does not list it as unlocked, so a player who moved to
// another skin takes it back by "buying" it for 0 coins.
class BlockSetList {
public:
    // Prices by position in the list; skins past the table cost 20 more each.
    static int priceAt(int index);

    // Makes the resource template in the current world unless a live one is already registered. The
    // block templates are the title's own, so the shop and the title hand the game the same template.
    static void install();
};

}  // namespace ringshot
