#pragma once

namespace ringshot {

class SceneBuildContext;

// "Background": the calm backdrop around the player behind menus and game: a gradient sky dome (deep
// blue-violet above, a soft glow at the horizon) and a dark floor disc with faint rings under the player.
void buildBackground(SceneBuildContext& context);

}  // namespace ringshot
