#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ringshot {

class Runtime;

// The scenes a run starts with, loaded in order: the first alone, the rest added to it. False (with one
// line on `err` naming the scene) when one cannot be built; the ones before it stay loaded.
bool loadStartScenes(Runtime& runtime, const std::vector<std::string>& scenes, std::ostream& err);

}  // namespace ringshot
