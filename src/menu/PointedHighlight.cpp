#include "menu/PointedHighlight.h"

#include "menu/ButtonLook.h"
#include "menu/PointableElement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

namespace {

constexpr const char* kName = "PointedHighlight";
// A little wider than the collider and well deeper, so the glow lies in front of whatever the
// collider holds, also while it grows toward the player when pointed.
constexpr float kGrowth = 1.04f;
constexpr float kDepthMargin = 0.03f;

}  // namespace

PointedHighlight* PointedHighlight::attach(Component& owner, const PointableElement& element, bool overLook) {
    // A button coloured by its plate's look shows its state already.
    if (!overLook && owner.GetComponent<ButtonLook>()) return nullptr;
    Transform* node = owner.transform();
    if (Transform* existing = node->Find(kName))
        if (auto* highlight = existing->GetComponent<PointedHighlight>()) {
            highlight->element_ = &element;
            return highlight;
        }
    render::MeshBuilder builder;
    vec3 centre(0.0f);
    if (const auto* box = owner.GetComponent<BoxCollider>()) {
        centre = box->center;
        const vec3 half = box->size * 0.5f;
        builder.box(vec3(0.0f), vec3(half.x * kGrowth, half.y * kGrowth, half.z + kDepthMargin));
    } else if (const auto* sphere = owner.GetComponent<SphereCollider>()) {
        centre = sphere->center;
        builder.sphere(vec3(0.0f), sphere->radius * kGrowth + kDepthMargin, 8, 12);
    } else {
        return nullptr;
    }
    GameObject* object = GameObject::Create(kName, node);
    object->transform()->setLocalPosition(centre);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(builder.build(kName));
    renderer->setSharedMaterial(std::make_shared<Material>(MaterialKind::Transparent, kName));
    renderer->setEnabled(false);
    auto* highlight = object->AddComponent<PointedHighlight>();
    highlight->element_ = &element;
    highlight->glow_ = renderer;
    if (overLook) highlight->pointed_ = kPointedOverLook;
    return highlight;
}

void PointedHighlight::LateUpdate() {
    MeshRenderer* glow = glow_.get();
    if (!element_ || !glow) return;
    const int look = element_->isPressed() ? 2 : element_->isPointed() ? 1 : 0;
    if (look == shown_) return;
    shown_ = look;
    glow->setEnabled(look != 0);
    if (look == 0) return;
    // The material is this highlight's own (made with it), so it is changed in place.
    const Color& color = look == 2 ? kPressedGlow : pointed_;
    glow->sharedMaterial()->setColor(color);
    glow->sharedMaterial()->SetColor("_TintColor", color);
}

}  // namespace ringshot
