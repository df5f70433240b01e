#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextAnchor.h"

namespace ringshot {

class GameObject;
class MenuButton;
class TextMesh;
class Transform;

// Building pieces of the menu panels every screen shares (title, pause menu, shop, settings,
// information, tutorial, result screens, the prototype selector): panels, labels and push-and-release
// buttons in the title's look. A menu root has
// identity rotation (or faces away from the player), so text drawn on its -Z side reads correctly.
struct MenuPieces {
    static constexpr float kBodyLine = 0.12f;
    static constexpr float kHeadingLine = 0.24f;
    static inline const vec3 kButtonHalfExtents{0.34f, 0.12f, 0.02f};
    static inline const Color kPanelColor{0.12f, 0.14f, 0.3f, 1.0f};
    static inline const Color kButtonColor{0.2f, 0.26f, 0.5f, 1.0f};

    static MaterialPtr material(MaterialKind kind, const Color& color, const std::string& name);
    static MeshPtr box(const vec3& halfExtents, const std::string& name);
    static GameObject* shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
                             const vec3& localPosition = vec3(0.0f));
    // A flat backing panel whose front is at local z = 0.
    static GameObject* panel(const std::string& name, Transform* parent, const vec2& halfSize,
                             const vec3& localPosition, const Color& color = kPanelColor);
    // Anchored at its middle on the side of its alignment, so a column of labels lines up.
    static TextMesh* label(const std::string& name, Transform* parent, const std::string& text,
                           float lineHeight, const Color& color = Color(1.0f),
                           const vec3& localPosition = vec3(0.0f), TextAlignment alignment = TextAlignment::Center);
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
