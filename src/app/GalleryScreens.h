#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ringshot {

class Runtime;

// Every screen a player meets, by a short name, with the scenes that show it and the steps that bring
// a fresh runtime into its state ("shop" with coins to spend, "pause" with the game paused, a lesson
// of the tutorial played up to its start). `ringshot --screenshot FILE --screen NAME` draws one of
// them; tools/gallery draws them all.
struct GalleryScreen {
    std::string name;
    // Loaded in order, the first one alone; from the classic mode's registry when `classic`.
    std::vector<std::string> scenes;
    bool classic = false;
    // Once the runtime (and with it the store) is made, before the scenes load.
    std::function<void()> before;
    // After the scenes have opened; false (and `error` says why) when the state was not reached.
    std::function<bool(Runtime& runtime, std::string& error)> into;
};

class GalleryScreens {
public:
    static const std::vector<GalleryScreen>& all();
    static const GalleryScreen* find(const std::string& name);
};

}  // namespace ringshot
