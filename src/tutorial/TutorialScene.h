#pragma once

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

// "Tutorial": the tutorial's board in front of the player with its markers, the press and swipe hints
// and the tracked-remote models beside it, the life and time gauges below, an instruction for each
// lesson to the right, and the imitation title and shop of the last lesson.
struct TutorialScene {
    static void build(SceneBuildContext& context);
    static void registerIn(SceneRegistry& registry);

    // The skin the last lesson hands out.
    static constexpr const char* kRewardSkin = "Round";
};

}  // namespace ringshot
