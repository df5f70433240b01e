#pragma once

#include <string>

namespace ringshot {

// Shows why the windowed game cannot start in a small dialog of its own (the player may have started
// it without a terminal), and returns once it is closed. Without a display it returns at once: the
// line on standard error is then all there is.
void showStartFailure(const std::string& text);

}  // namespace ringshot
