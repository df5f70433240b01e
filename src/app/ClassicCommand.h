#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"

namespace ringshot {

// `ringshot --mode classic --headless --autoplay [--seed N] [--games K] [--data-dir DIR]`: the built-in
// player plays K classic games (title, game, result, ranking, back to the title) at a fixed 72 frames
// per second of game time, as fast as the machine allows, without a window or a sound device. Game i
// uses seed N + i and prints one JSON line: seed, score, playtime, explosions, best_combo,
// missions_cleared, items_used, frames, whether it finished, and the name its row got in the local
// table (typed on the ranking screen's keyboard; null when the game has no row).
struct ClassicOptions : AutoplaySeries {};

// Empty (and `error` says why) for arguments that are not a valid classic command.
std::optional<ClassicOptions> parseClassicArguments(const std::vector<std::string>& args, std::string* error);

// For the arguments of a run that has "--mode classic"; 2 for bad arguments.
int runClassicCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ringshot
