#pragma once

namespace ringshot {

class SceneRegistry;

// Registers the prototype modes' scenes: "PuzzleB", "PuzzleC", "PuzzleD", "PuzzleAnother" and
// "PuzzleAnother2", and the camera rig "MainCamera" they are played with, unless the registry has one.
void registerPrototypeScenes(SceneRegistry& registry);

}  // namespace ringshot
