#pragma once

#include <string_view>

#include "prototypes/scenes/PrototypeSceneBuilder.h"

namespace ringshot::prototypes {

// What the selector tells a player about a mode: a short name and one line on how it plays. The
// scene names stay internal (the buttons' object names, the scene loads).
class PrototypeModeText {
public:
    static std::string_view name(PrototypeSceneBuilder::Mode mode);
    static std::string_view description(PrototypeSceneBuilder::Mode mode);
};

}  // namespace ringshot::prototypes
