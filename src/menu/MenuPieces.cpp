/*
 * Assembles menu objects from small steps, each method building on the simpler ones. A single mesh
 * object comes from shape(), which plate() and icon() extend, and panel() puts a marked root above
 * a plate. Both kinds of button follow one path: a pointable root with a collider, then the
 * MenuButton, then its plate and look, then the label or icon, and last the action. Local -Z faces
 * the player throughout, so a more negative z lies nearer to the eye.
 */
#include "menu/MenuPieces.h"

#include "menu/ButtonLook.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"
#include "menu/PanelMesh.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

// Makes a new material on each call, so tinting one object later leaves the others alone; button
// plates depend on this. The colour goes in twice, through the setter and as "_TintColor", and the
// two should stay equal.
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

// Takes the mesh and material by value and moves them on: a caller that wants to reuse a mesh
// passes a copy of the pointer and still shares the mesh itself.
GameObject* MenuPieces::shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
                              const vec3& localPosition) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setSharedMaterial(std::move(material));
    return object;
}

// The root holds the marker and the position, while the drawn plate is a child at its origin.
// Content added under the root therefore moves and scales with the plate, and needs a slightly
// negative z to stand in front of it.
GameObject* MenuPieces::panel(const std::string& name, Transform* parent, const vec2& halfSize,
                              const vec3& localPosition, const Color& color) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->setLocalPosition(localPosition);
    auto* marker = root->AddComponent<MenuPanel>();
    marker->panelName = name;
    marker->halfSize = halfSize;
    plate("Plate", root->transform(), halfSize, MenuStyle::kPanelDepth, color, MenuStyle::kPanelRadius,
          MenuStyle::kPanelBorder, true);
    return root;
}

// Leaves the plate at the parent's origin; a caller that needs it elsewhere moves the returned
// object, as buttonPlate() does. The shadow is a child of the plate, so it follows such a move.
GameObject* MenuPieces::plate(const std::string& name, Transform* parent, const vec2& halfSize, float depth,
                              const Color& color, float radius, float border, bool shadow) {
    GameObject* made = shape(name, parent, PanelMesh::plate(halfSize, radius, border, depth),
                             material(MaterialKind::Unlit, color, name));
    // The halo mesh already carries black and its alpha in the vertex colours, so its material
    // stays white. For a panel 0.02 deep the shadow lies at z = 0.04, behind the plate's back.
    // With a spread of 0.07 and an offset of (0.025, -0.04) it shows 0.11 below the plate but only
    // 0.03 above.
    if (shadow) {
        // Behind the plate and a little lower, as if lit from above the player.
        shape("Shadow", made->transform(),
              PanelMesh::halo(halfSize, radius, MenuStyle::kShadowSpread,
                              Color(0.0f, 0.0f, 0.0f, MenuStyle::kShadowAlpha)),
              material(MaterialKind::Transparent, Color(1.0f), "PanelShadow"),
              vec3(MenuStyle::kShadowOffset, depth + 0.02f));
    }
    return made;
}

// Splits the work over two objects: the marker goes on `parent`, the look on `root`. They are the
// same object for the buttons built here, but a caller may pass a separate moving part.
ButtonLook* MenuPieces::buttonPlate(GameObject* root, Transform* parent, const vec3& halfExtents,
                                    MenuButton* button) {
    // The panel is the part that moves and grows, so the trace shows the plate as it is drawn.
    auto* marker = parent->gameObject()->AddComponent<MenuPanel>();
    marker->panelName = root->name();
    marker->halfSize = vec2(halfExtents);
    marker->button = true;
    // A label on a plate may come nearer its edge than one on a panel.
    marker->margin = 0.015f;
    GameObject* made = plate("Panel", parent, vec2(halfExtents), halfExtents.z * 2.0f, MenuStyle::kButtonFill,
                             MenuStyle::kButtonRadius, MenuStyle::kButtonBorder, false);
    // Moves the plate's front from z = 0 to the front of the button's box. With a half depth of
    // 0.02 the plate is 0.04 deep and runs from -0.02 to 0.02, filling the same depth as the
    // collider.
    made->transform()->setLocalPosition(vec3(0.0f, 0.0f, -halfExtents.z));
    auto* look = root->AddComponent<ButtonLook>();
    // The look gets the very material the plate draws with. As plate() made it for this one
    // object, a state colour written to it shows on this button alone.
    look->plate = made->GetComponent<MeshRenderer>()->sharedMaterialPtr();
    // The callback holds a Ref rather than the raw pointer, so that once the button is gone it
    // reports Normal instead of reading a destroyed object.
    Ref<MenuButton> source(button);
    look->state = [source] { return source ? source->visual() : MenuButton::Visual::Normal; };
    return look;
}

GameObject* MenuPieces::icon(const std::string& name, Transform* parent, MeshPtr mesh, float size,
                             const Color& color, const vec3& localPosition) {
    GameObject* made =
        shape(name, parent, std::move(mesh), material(MaterialKind::Unlit, color, name), localPosition);
    // Icon meshes are about one unit across, so the scale is directly the icon's size in the
    // parent's units.
    made->transform()->setLocalScale(vec3(size));
    return made;
}

TextMesh* MenuPieces::label(const std::string& name, Transform* parent, const std::string& text,
                            float lineHeight, const Color& color, const vec3& localPosition,
                            TextAlignment alignment) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->setText(text);
    // The anchor follows the alignment, so `localPosition` is the left end, the right end or the
    // middle of the text, halfway up its height.
    mesh->setAnchor(alignment == TextAlignment::Left    ? TextAnchor::MiddleLeft
                    : alignment == TextAlignment::Right ? TextAnchor::MiddleRight
                                                        : TextAnchor::MiddleCenter);
    mesh->setAlignment(alignment);
    mesh->setFontSize(TextMesh::kDefaultFontSize);
    // Font size times character size comes to ten times the line height, 1.2 for a body line of
    // 0.12, so a change of the default font size leaves this product as it is.
    mesh->setCharacterSize(lineHeight * 10.0f / static_cast<float>(TextMesh::kDefaultFontSize));
    mesh->setColor(color);
    return mesh;
}

GameObject* MenuPieces::pointable(const std::string& name, Transform* parent, const vec3& localPosition,
                                  const vec3& halfExtents) {
    GameObject* object = GameObject::Create(name, parent);
    object->setLayer(Layers::UI);
    object->transform()->setLocalPosition(localPosition);
    // The collider takes full sizes, hence the doubling: the default half extents (0.34, 0.12,
    // 0.02) give a box of 0.68 x 0.24 x 0.04.
    object->AddComponent<BoxCollider>()->size = halfExtents * 2.0f;
    return object;
}

MenuButton* MenuPieces::button(const std::string& name, Transform* parent, const vec3& localPosition,
                               const std::string& text, std::function<void()> action) {
    return button(name, parent, localPosition, text, std::move(action), kButtonHalfExtents, kBodyLine);
}

MenuButton* MenuPieces::button(const std::string& name, Transform* parent, const vec3& localPosition,
                               const std::string& text, std::function<void()> action, const vec3& halfExtents,
                               float lineHeight) {
    // The order matters from here: the root must exist before the MenuButton, and the MenuButton
    // before the plate, because the look's state callback refers to it.
    GameObject* root = pointable(name, parent, localPosition, halfExtents);
    auto* button = root->AddComponent<MenuButton>();
    ButtonLook* look = buttonPlate(root, root->transform(), halfExtents, button);
    // The label floats 0.005 in front of the plate, at z = -0.025 for a half depth of 0.02, so the
    // two surfaces do not coincide. Listing it in the look's labels is what ties it to the
    // button's look.
    look->labels.emplace_back(label("Label", root->transform(), text, lineHeight, MenuStyle::kText,
                                    vec3(0.0f, 0.0f, -halfExtents.z - 0.005f)));
    button->m_Action.add(std::move(action));
    return button;
}

MenuButton* MenuPieces::iconButton(const std::string& name, Transform* parent, const vec3& localPosition,
                                   MeshPtr mesh, std::function<void()> action, const vec3& halfExtents) {
    GameObject* root = pointable(name, parent, localPosition, halfExtents);
    auto* button = root->AddComponent<MenuButton>();
    buttonPlate(root, root->transform(), halfExtents, button);
    // The icon takes 55% of the button's height: a half height of 0.12 gives an icon of 0.132 on a
    // plate 0.24 high. Unlike a label, it is not handed to the look.
    icon("Icon", root->transform(), std::move(mesh), halfExtents.y * 1.1f, MenuStyle::kText,
         vec3(0.0f, 0.0f, -halfExtents.z - 0.005f));
    button->m_Action.add(std::move(action));
    return button;
}

}  // namespace ringshot
