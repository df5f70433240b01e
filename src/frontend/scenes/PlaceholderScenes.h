#pragma once

namespace ringshot {

class SceneRegistry;

// Minimal screens for the scenes whose own tasks have not landed: "ResultScene", "Tutorial",
// "Settings", "InfoScene" and "ShopScene", each a title and a working way back into the flow. Each is
// replaced by registering the real builder under the same name.
void registerPlaceholderScreens(SceneRegistry& registry);

}  // namespace ringshot
