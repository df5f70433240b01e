#pragma once

#include <optional>
#include <string_view>

namespace ringshot {
class GameObject;
}

namespace ringshot::prototypes {

// Builds the prototype modes' scenes: each mode's components under one root, with procedural block
// templates, aiming targets, the hand in front of the head and the queue preview. The camera is not
// part of them (the "MainCamera" scene brings it).
class PrototypeSceneBuilder {
public:
    enum class Mode { B, C, D, E, F, G, Another, Another2 };
    static constexpr Mode kModes[] = {Mode::B, Mode::C, Mode::D,       Mode::E,
                                      Mode::F, Mode::G, Mode::Another, Mode::Another2};

    static std::string_view sceneName(Mode mode);
    static std::optional<Mode> modeOf(std::string_view sceneName);

    // Builds in the current world. The root is kept inactive while its parts are made and activated at
    // the end, so its components wake wired up even when no scene load holds them.
    static GameObject* build(Mode mode);
};

}  // namespace ringshot::prototypes
