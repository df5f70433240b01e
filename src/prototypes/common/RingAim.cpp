/*
 * Builds the targets around the ring, finds the one a ray meets, and reads the press that acts on
 * it. target() and cast() must agree on two things: the Block layer, to which the ray is limited,
 * and the button sitting on the same object as the collider, since it is looked up from there.
 */
#include "prototypes/common/RingAim.h"

#include <string>

#include "game/board/PuzzleControlButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::prototypes {

PuzzleControlButton* RingAim::target(Transform* parent, int x, int y, const vec3& position,
                                     const vec3& colliderSize, const MeshPtr& mesh,
                                     const MaterialPtr& material) {
    GameObject* object =
        GameObject::Create("KeyControl_" + std::to_string(x) + "_" + std::to_string(y), parent);
    object->transform()->setPosition(position);
    object->transform()->setLocalScale(vec3(1.0f));
    // The point looked at has the target's own height, so the target turns about the vertical axis
    // without tilting.
    object->transform()->LookAt(vec3(0.0f, object->transform()->position().y, 0.0f));
    object->setLayer(Layers::Block);
    if (mesh) {
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->setMesh(mesh);
        renderer->setSharedMaterial(material);
    }
    object->AddComponent<BoxCollider>()->size = colliderSize;
    auto* button = object->AddComponent<PuzzleControlButton>();
    button->SetControlPosition(x, y);
    return button;
}

PuzzleControlButton* RingAim::cast(const vec3& start, const vec3& direction) {
    RaycastHit hit;
    if (!Physics::Raycast(start, direction, hit, kRayLength, Layers::maskOf(Layers::Block))) return nullptr;
    // The nearest hit decides: a collider on this layer without a button gives null, even with a
    // target behind it.
    return hit.collider ? hit.collider->GetComponent<PuzzleControlButton>() : nullptr;
}

bool RingAim::pressed() {
    const InputState& input = InputState::current();
    // These are edges, not held states, so a second input going down while the first is held
    // counts as another press.
    return input.getDown(VirtualButton::One) || input.getKeyDown(Key::Space) || input.getMouseButtonDown(0);
}

bool RingAim::released() {
    const InputState& input = InputState::current();
    return input.getUp(VirtualButton::One) || input.getKeyUp(Key::Space) || input.getMouseButtonUp(0);
}

}  // namespace ringshot::prototypes
