/*
 * Builds menu parts from game objects, from single materials and meshes up to whole buttons. The
 * larger pieces are made of the smaller ones: panel goes through shape, and button joins a
 * pointable root, a shape, a label and a MenuButton. Sizes are given as half extents, and the
 * readable side of a piece faces local -Z.
 */
#include "frontend/menu/MenuPieces.h"

#include "frontend/menu/MenuButton.h"
#include "frontend/menu/PointedHighlight.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

// Makes a new material on each call, so recolouring one piece leaves the others alone. To share
// one, pass the same MaterialPtr to several shape calls. The colour is written both as the main
// colour and as "_TintColor".
MaterialPtr MenuPieces::material(MaterialKind kind, const Color& color, const std::string& name) {
    auto made = std::make_shared<Material>(kind, name);
    made->setColor(color);
    made->SetColor("_TintColor", color);
    return made;
}

MeshPtr MenuPieces::box(const vec3& halfExtents, const std::string& name) {
    render::MeshBuilder builder;
    builder.box(vec3(0.0f), halfExtents);
    return builder.build(name);
}

GameObject* MenuPieces::shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
                              const vec3& localPosition) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setSharedMaterial(std::move(material));
    return object;
}

// The box is centred on its own origin, so it is pushed back by its half depth: it then spans 0 to
// 0.04 behind localPosition, with its front exactly there.
GameObject* MenuPieces::panel(const std::string& name, Transform* parent, const vec2& halfSize,
                              const vec3& localPosition, const Color& color) {
    constexpr float kDepth = 0.02f;
    return shape(name, parent, box(vec3(halfSize, kDepth), name), material(MaterialKind::Lit, color, name),
                 localPosition + vec3(0.0f, 0.0f, kDepth));
}

TextMesh* MenuPieces::label(const std::string& name, Transform* parent, const std::string& text,
                            float lineHeight, const Color& color, const vec3& localPosition, TextAlignment alignment) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->setText(text);
    // The anchor follows the alignment, so localPosition is the left edge of left-aligned text,
    // the right edge of right-aligned text and the centre otherwise.
    mesh->setAnchor(alignment == TextAlignment::Left    ? TextAnchor::MiddleLeft
                    : alignment == TextAlignment::Right ? TextAnchor::MiddleRight
                                                        : TextAnchor::MiddleCenter);
    mesh->setAlignment(alignment);
    mesh->setFontSize(TextMesh::kDefaultFontSize);
    // Dividing by the font size cancels it out, so the drawn height depends on lineHeight alone:
    // at 0.12 the product of character size and font size is 1.2 for any default font size.
    mesh->setCharacterSize(lineHeight * 10.0f / static_cast<float>(TextMesh::kDefaultFontSize));
    mesh->setColor(color);
    return mesh;
}

GameObject* MenuPieces::pointable(const std::string& name, Transform* parent, const vec3& localPosition,
                                  const vec3& halfExtents) {
    GameObject* object = GameObject::Create(name, parent);
    object->setLayer(Layers::UI);
    object->transform()->setLocalPosition(localPosition);
    // The collider takes full sizes, so a half width of 0.34 becomes 0.68.
    object->AddComponent<BoxCollider>()->size = halfExtents * 2.0f;
    return object;
}

MenuButton* MenuPieces::button(const std::string& name, Transform* parent, const vec3& localPosition,
                               const std::string& text, std::function<void()> action) {
    // The standard button is 0.68 wide and 0.24 high, with body-size text.
    return button(name, parent, localPosition, text, std::move(action), kButtonHalfExtents, kBodyLine);
}

MenuButton* MenuPieces::button(const std::string& name, Transform* parent, const vec3& localPosition,
                               const std::string& text, std::function<void()> action, const vec3& halfExtents,
                               float lineHeight) {
    // The collider has to exist before PointedHighlight::attach below, which lays its glow over
    // it.
    GameObject* root = pointable(name, parent, localPosition, halfExtents);
    // The visible box uses the collider's half extents, so the area that reacts to the ray is the
    // area the player sees.
    shape("Panel", root->transform(), box(halfExtents, "ButtonPanel"),
          material(MaterialKind::Lit, kButtonColor, "ButtonPanel"));
    // Sits 0.005 in front of the box's face, at z = -0.025 for the standard depth, so the text is
    // not drawn in the same plane as the box.
    label("Label", root->transform(), text, lineHeight, Color(1.0f), vec3(0.0f, 0.0f, -halfExtents.z - 0.005f));
    auto* button = root->AddComponent<MenuButton>();
    button->m_Action.add(std::move(action));
    // Now, not when the button first wakes: a panel built hidden has its whole look from the start.
    PointedHighlight::attach(*button, *button);
    return button;
}

}  // namespace ringshot
