#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ringshot {

// `ringshot --headless --autoplay-flow [--seed N] [--games K] [--data-dir DIR]`: the built-in player
// goes through the whole main flow as a player would, from the logo (and, on a first start, the
// tutorial) to the title, then K times the game button, a game, the result screens and back to the
// title. One JSON line per game, as --autoplay prints, with the screens visited since the line before.
int runFlowAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ringshot
