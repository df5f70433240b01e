#pragma once

#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Math.h"

namespace ringshot {
class Effector;
class EffectManager;
class GameObject;
class Transform;
}  // namespace ringshot

namespace ringshot::classic {

class HeadFollower;
class PuzzleEffectAreaView;
class PuzzleSystemBase;
class VRController;
class VRPuzzleView;

// The classic mode's ring as a piece of a scene: the board and its view on one turning node (so the
// board's frame is the ring's, where effects of a cell are placed), block shapes for every colour,
// a visual for every item type, the hand in front of the head, the selection marker with its effect
// area, the controller, and the sound and particle players. build() creates it in the current world
// (inside a scene builder, in the scene being built). Nothing wakes a system: hand the ring to one
// with wire() before the system's object is activated.
class ClassicRing {
public:
    enum class AreaKind { Mesh, SpotLight };

    struct Options {
        int columns = 10;
        int rows = 5;
        float blockDepth = 2.0f;
        float meshScale = 0.5f;
        float cylinderSpeed = 10.0f;
        // The centre of the ring; the player stands at the origin with the eyes about this high.
        vec3 centre{0.0f, 1.6f, 0.0f};
        // Where the held block floats, in the main camera's frame.
        vec3 handOffset{0.0f, -0.35f, 0.8f};
        bool throwFailEnabled = true;
        AreaKind area = AreaKind::Mesh;
        std::vector<PuzzleBoard::COLORTYPE> preColors;
        // The sound player's clips and the particle systems; tests may leave them out.
        bool withEffects = true;
    };

    GameObject* root = nullptr;
    PuzzleBoard* board = nullptr;
    VRPuzzleView* view = nullptr;
    VRController* controller = nullptr;
    PuzzleEffectAreaView* effectArea = nullptr;
    GameObject* selectMarker = nullptr;
    GameObject* areaObject = nullptr;  // the shown area of the mesh kind, or the light's object
    Transform* hand = nullptr;
    Effector* effector = nullptr;
    EffectManager* effects = nullptr;

    static ClassicRing build(const Options& options);
    static ClassicRing build() { return build(Options{}); }

    // Sets the system's board, view, controller and players. Call before the system wakes.
    void wire(PuzzleSystemBase& system) const;
};

}  // namespace ringshot::classic
