#pragma once

#include <string_view>

namespace ringshot {

class SceneRegistry;

// How the main flow and the classic mission mode meet. The two are separate registries, because the
// classic mode keeps its own scene names (its one-match tutorial is also called "Tutorial") and its
// scenes load singly, each with its own camera, while the main flow keeps "MainCamera" loaded for as
// long as it runs. So the modes never share a moment:
// - entering the classic mode ends the main flow: the scene flow (GameSceneLoader, kept across loads)
//   is destroyed, the scene manager is handed the classic registry, and the classic logo is loaded
//   singly, which unloads every main-flow scene ("MainCamera" included);
// - leaving it hands the main registry back and loads "MainFlow" singly, which unloads the classic
//   scene and starts a fresh scene flow; that one loads "MainCamera" again and, the main tutorial being
//   cleared by the time the title offered the classic mode, the backdrop and the title.
// The app shell owns both registries and makes one ModeSwitch for the run; without one (a scene run on
// its own, a test of one mode) the two calls do nothing and say so.
class ModeSwitch {
public:
    ModeSwitch(const SceneRegistry& main, const SceneRegistry& classic);
    ~ModeSwitch();
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The switch of the current world's scene manager (the one holding the registry it loads from), or
    // null.
    static ModeSwitch* current();

    const SceneRegistry& mainRegistry() const { return main_; }
    const SceneRegistry& classicRegistry() const { return classic_; }

    // Both run inside a frame (a button's action): the single load replaces the caller's own scene,
    // whose memory the engine keeps until the frame ends. False (logged) without a scene manager.
    static bool enterClassic();
    static bool returnToMainFlow();

private:
    static bool handOver(const SceneRegistry* registry, std::string_view scene);

    const SceneRegistry& main_;
    const SceneRegistry& classic_;
};

}  // namespace ringshot
