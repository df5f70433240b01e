#pragma once

namespace ringshot {

class World;

// Builds the renderer's demo scene into the world. Kept apart from the scene registry's headers: the
// screenshot command names its builder type SceneBuilder too, so the two cannot meet in one file.
void buildDesktopDemoScene(World& world);

}  // namespace ringshot
