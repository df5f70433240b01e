/*
 * Clones the drawn parts of a panel into a detached tree and plays a short exit on the clone.
 * leave() builds the tree, then records its starting scale and the alpha of each text. Update()
 * works out every frame from those recorded values and destroys the tree when the time is up. The
 * source panel is only read, and nothing refers back to it afterwards.
 */
#include "menu/PanelAfterimage.h"

#include "menu/PanelTransition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

// The copies take the names of what they show, marked, so that nothing looking a live object up by
// name finds one.
std::string copyName(const std::string& name) {
    return name + " (closing)";
}

}  // namespace

// Copies the components of `from` onto `into`, then recurses into the children, creating one
// object for each. The result tells whether anything in the subtree is drawn, which lets the
// caller drop empty branches.
bool PanelAfterimage::copyVisible(const GameObject& from, Transform* into) {
    bool drawn = false;
    if (const auto* mesh = from.GetComponent<MeshRenderer>(); mesh && mesh->enabled()) {
        into->gameObject()->AddComponent<MeshRenderer>(*mesh);
        drawn = true;
    }
    if (const auto* text = from.GetComponent<TextMesh>(); text && text->enabled() && !text->text().empty()) {
        into->gameObject()->AddComponent<TextMesh>(*text);
        drawn = true;
    }
    const Transform* node = from.transform();
    for (int i = 0; i < node->childCount(); ++i) {
        const GameObject* child = node->GetChild(i)->gameObject();
        // Tests the child's own flag, not its state in the hierarchy: the panel may be going
        // inactive at this moment, and then every child would count as inactive.
        if (!child->activeSelf()) continue;
        GameObject* copy = GameObject::Create(copyName(child->name()), into);
        copy->transform()->setLocalPosition(child->transform()->localPosition());
        copy->transform()->setLocalRotation(child->transform()->localRotation());
        copy->transform()->setLocalScale(child->transform()->localScale());
        if (copyVisible(*child, copy->transform()))
            drawn = true;
        else
            Destroy(copy);
    }
    return drawn;
}

PanelAfterimage* PanelAfterimage::leave(const GameObject& panel) {
    World& world = World::current();
    if (world.shuttingDown()) return nullptr;
    // Outside every scene: the panel's own may be unloading with it.
    const int scene = world.activeScene();
    // The active scene is switched just for the creation of the root and put back at once, so that
    // objects created later land where they should.
    world.setActiveScene(World::kNoScene);
    GameObject* root = GameObject::Create(copyName(panel.name()));
    world.setActiveScene(scene);
    // The copy has no parent, so it takes the panel's world pose and overall scale. A panel scaled
    // 0.85 under a parent scaled 2 gets 1.7 here.
    root->transform()->SetPositionAndRotation(panel.transform()->position(), panel.transform()->rotation());
    root->transform()->setLocalScale(panel.transform()->lossyScale());
    if (!copyVisible(panel, root->transform())) {
        Destroy(root);
        return nullptr;
    }
    auto* afterimage = root->AddComponent<PanelAfterimage>();
    // Kept apart from the live scale because Update() multiplies it afresh each frame; shrinking
    // the current scale instead would compound.
    afterimage->rest_ = root->transform()->localScale();
    for (TextMesh* text : root->GetComponentsInChildren<TextMesh>())
        afterimage->texts_.emplace_back(Ref<TextMesh>(text), text->color().w);
    return afterimage;
}

float PanelAfterimage::progress() const {
    return math::clamp01(elapsed_ / kDuration);
}

void PanelAfterimage::Update() {
    // Menus close while the game is paused too: real time.
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ >= kDuration) {
        Destroy(gameObject());
        return;
    }
    // Halfway through, at 0.075 s, the eased value is already 0.875: the scale is 0.5625 of the
    // start and each text keeps an eighth of its own alpha.
    const float eased = PanelTransition::easeOut(progress());
    transform()->setLocalScale(rest_ * math::lerp(1.0f, kEndScale, eased));
    for (const auto& [text, alpha] : texts_) {
        if (!text) continue;
        Color color = text->color();
        color.w = alpha * (1.0f - eased);
        text->setColor(color);
    }
}

}  // namespace ringshot
