#pragma once

#include <array>
#include <functional>

#include "game/board/PuzzleRBaseSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {

class MeshRenderer;
class Transform;

// One block of the main mode, built from a skin's block template. It shows the mesh of its colour,
// faces the player, and runs its own animations as step routines. Positions and scales given to the
// moves are in the parent's frame. Every timed animation freezes while System is paused; a block
// without a System (shown on a menu) never counts as paused and plays no sounds.
class PuzzleRBlock : public Component {
public:
    using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
    using POSITION = PuzzleRBaseSystem::POSITION;
    // Called with the block itself when a move has arrived.
    using Action = std::function<void(PuzzleRBlock*)>;

    // --- set by the template ---
    Ref<MeshRenderer> m_MeshFilter;  // holds the shown mesh (the engine's renderer holds its mesh)
    Ref<MeshRenderer> m_MeshRenderer;
    // RED, GREEN, BLUE, YELLOW, BLACK, WHITE, COIN: index = colour - 1.
    std::array<MeshPtr, 7> m_BlockMeshes;

    Ref<PuzzleRBaseSystem> System;
    // Rest position in the parent's frame; the shake oscillates around it.
    vec3 BasePosition{0.0f};

    COLORTYPE Color() const { return _color; }
    POSITION Position() const { return _position; }

    // RED to COIN show their mesh; any other value (NONE) destroys the block.
    void ChangeColor(COLORTYPE color);
    void RegistSystem(PuzzleRBaseSystem* system) { System = system; }
    void SetPosition(int x, int y) { _position = POSITION(x, y); }

    // Ease-out move; with stopRumble false the running shake (and other moves) go on alongside.
    void MoveAction(const vec3& position, float scale, float time, Action action, bool stopRumble = true);
    // Moves there, then bounces off toward the player and destroys itself.
    void FailAction(const vec3& position, float scale, float time);
    // Moves there, then drops away and destroys itself.
    void DestroyAction(const vec3& position, float scale, float time);
    // Shrinks away in `time` and destroys itself; a coin block pays one coin unless in the tutorial.
    void deleteAction(float time, bool tutorial = false);

    void FallAction(PuzzleRBlock* block);
    void BoundAction(PuzzleRBlock* block);
    void SelfDestroy(PuzzleRBlock* block);

    // Starts the warning shake without stopping the block's other routines.
    void Rumble(float waitTime, float time, float min, float max);

    Routine _MoveAction(vec3 position, vec3 scale, float time, Action action);
    Routine _MoveAction2(vec3 dir, float speed, float time, Action action);
    Routine _deleteAction(float time, bool tutorial);
    Routine _rumbleAction(float waitTime, float time, float min, float max);

    // Faces the player, upright.
    void Update() override;

    COLORTYPE _color = COLORTYPE::NONE;
    POSITION _position{0, 0};

private:
    bool paused() const;

    // What the facing was last computed from: the node and its own pose, the eye in the parent's frame.
    const Transform* facedNode_ = nullptr;
    const Transform* facedParent_ = nullptr;
    std::uint64_t facedVersion_ = 0;
    vec3 facedEye_{0.0f};
};

}  // namespace ringshot
