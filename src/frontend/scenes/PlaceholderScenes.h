#pragma once

namespace ringshot {

class SceneRegistry;

// The screens of the flow that register from this library: "Tutorial", "Settings", "InfoScene" and
// "ShopScene" (the result screen registers from its own). PlaceholderScreen remains for stand-ins of
// screens still to come.
void registerPlaceholderScreens(SceneRegistry& registry);

}  // namespace ringshot
