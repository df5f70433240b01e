#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ringshot {

// `ringshot --vr [--no-mirror] [desktop options]`: the game on an OpenXR headset, with a desktop window
// mirroring the left eye unless --no-mirror is given (or the game switches the camera's stereo mirror
// off). Without a runtime or headset it prints one line saying so and runs the desktop game with the
// remaining options. Returns the exit code.
int runVrCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ringshot
