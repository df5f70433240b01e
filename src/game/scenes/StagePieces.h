#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"

namespace ringshot {

class EffectManager;
class Effector;
class PuzzleRBaseSystem;
class Transform;

// Pieces that the game's stage and the tutorial build alike, so that the tutorial's board and gauges
// stand, turn and sound as the game's do.
struct StagePieces {
    // The turning board: the board object's node turns; blocks, aiming targets and effects turn with it.
    struct Board {
        Transform* graphics = nullptr;
        Transform* blockRoot = nullptr;
        Transform* controllerRoot = nullptr;
        EffectManager* effects = nullptr;
        Effector* effector = nullptr;  // the board's sound effects, on the "SFX" mixer group
    };
    static Board board(GameObject* boardObject);
    // Gives the board's system its parts and the node of the held set.
    static void attach(PuzzleRBaseSystem& system, const Board& board, GameObject* hand);
    // An aiming target's box, the size of a cell; the scene gives it its lit and unlit looks.
    static MeshPtr aimCell();

    // The held set rides on a node in front of the player that lines it up with the aimed cell.
    static GameObject* handSet();

    // The world-space canvas of the gauges, below the board in front of the player.
    static GameObject* display(const std::string& name, Transform* parent = nullptr);

    // A gauge on the display: a dark track with a coloured bar over it.
    template <class View>
    static View* gauge(const std::string& name, Transform* canvas, const vec3& position, const Color& color) {
        Image* bar = nullptr;
        auto* view = gaugeObject(name, canvas, position, color, &bar)->AddComponent<View>();
        view->Bar = bar;
        return view;
    }

private:
    static GameObject* gaugeObject(const std::string& name, Transform* canvas, const vec3& position,
                                   const Color& color, Image** bar);
};

}  // namespace ringshot
