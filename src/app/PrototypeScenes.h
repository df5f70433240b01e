#pragma once

namespace ringshot {

class SceneRegistry;

// Registers the prototype modes' scenes: "PuzzleB", "PuzzleC", "PuzzleD", "PuzzleE", "PuzzleF",
// "PuzzleG", "PuzzleAnother" and "PuzzleAnother2"; the selector "PrototypeSelect" that opens them; and
// the camera rig "MainCamera" they are played with, unless the registry has one.
void registerPrototypeScenes(SceneRegistry& registry);

}  // namespace ringshot
