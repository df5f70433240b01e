#pragma once

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

// "Settings": the music and effects sliders on a panel in front of the player and a button back to
// the title. The scene carries its own SettingDataApply, created first, so the stored volumes are loaded
// before the window places its handles.
struct SettingsScene {
    static void build(SceneBuildContext& context);
    static void registerIn(SceneRegistry& registry);
};

}  // namespace ringshot
