#pragma once

namespace ringshot {

class SceneBuildContext;

// "TitleScene": the title menu 2.5 units in front of the player with buttons for the game, the ranking,
// the tutorial, the settings, the information and the shop; the selected skin's block on its stand
// above them; and the wind loop circling the player.
void buildTitleScene(SceneBuildContext& context);

}  // namespace ringshot
