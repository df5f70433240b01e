#pragma once

#include <functional>
#include <string>

#include "menu/MenuIcons.h"
#include "menu/MenuStyle.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextAnchor.h"

namespace ringshot {

class ButtonLook;
class GameObject;
class MenuButton;
class TextMesh;
class Transform;

// Building pieces of the menu panels every screen shares (title, pause menu, shop, settings,
// information, tutorial, result screens, the prototype selector): panels, labels, icons and
// push-and-release buttons in the menu style (MenuStyle). A menu root has identity rotation (or faces
// away from the player), so text drawn on its -Z side reads correctly.
struct MenuPieces {
    static constexpr float kBodyLine = MenuStyle::kBodyLine;
    static constexpr float kHeadingLine = MenuStyle::kHeadingLine;
    static constexpr float kCaptionLine = MenuStyle::kCaptionLine;
    static inline const vec3 kButtonHalfExtents{0.34f, 0.12f, 0.02f};
    static inline const Color kPanelColor = MenuStyle::kPanelFill;
    static inline const Color kButtonColor = MenuStyle::kButtonFill;

    static MaterialPtr material(MaterialKind kind, const Color& color, const std::string& name);
    static MeshPtr box(const vec3& halfExtents, const std::string& name);
    static GameObject* shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
                             const vec3& localPosition = vec3(0.0f));
    // A backing panel in the menu style (rounded, soft border, shadow behind) whose front is at local
    // z = 0 of the returned object, which carries the MenuPanel that names it.
    static GameObject* panel(const std::string& name, Transform* parent, const vec2& halfSize,
                             const vec3& localPosition, const Color& color = kPanelColor);
    // The rounded plate alone (front at z = 0 of the returned object, `depth` deep), with a material of
    // its own in `color`; with `shadow` a soft shadow behind it.
    static GameObject* plate(const std::string& name, Transform* parent, const vec2& halfSize, float depth,
                             const Color& color, float radius, float border, bool shadow);
    // A button's plate under `parent` (the root or its moving part) for a root of half size
    // `halfExtents` (the plate's front at -z, as a box of those half extents would have it), coloured
    // by the state `button` shows: marks `parent` as the button's panel, named after the root, and
    // returns the look, which lives on the root (add the labels to it).
    static ButtonLook* buttonPlate(GameObject* root, Transform* parent, const vec3& halfExtents,
                                   MenuButton* button);
    // A button that shows a shape icon instead of words (`name` says what it does).
    static MenuButton* iconButton(const std::string& name, Transform* parent, const vec3& localPosition,
                                  MeshPtr icon, std::function<void()> action, const vec3& halfExtents);
    // A shape icon `size` units across, facing the player.
    static GameObject* icon(const std::string& name, Transform* parent, MeshPtr mesh, float size,
                            const Color& color, const vec3& localPosition = vec3(0.0f));
    // Anchored at its middle on the side of its alignment, so a column of labels lines up.
    static TextMesh* label(const std::string& name, Transform* parent, const std::string& text,
                           float lineHeight, const Color& color = Color(1.0f),
                           const vec3& localPosition = vec3(0.0f),
                           TextAlignment alignment = TextAlignment::Center);
    // A root on layer "UI" with a box collider, so the menu ray finds it.
    static GameObject* pointable(const std::string& name, Transform* parent, const vec3& localPosition,
                                 const vec3& halfExtents = kButtonHalfExtents);
    // A panel with a label that runs `action` on a completed press.
    static MenuButton* button(const std::string& name, Transform* parent, const vec3& localPosition,
                              const std::string& text, std::function<void()> action);
    // The same in another size, for rows of smaller buttons.
    static MenuButton* button(const std::string& name, Transform* parent, const vec3& localPosition,
                              const std::string& text, std::function<void()> action, const vec3& halfExtents,
                              float lineHeight);
};

}  // namespace ringshot
