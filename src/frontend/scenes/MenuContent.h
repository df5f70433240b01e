#pragma once

#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot {

class GameObject;
class MenuButton;
class TextMesh;
class Transform;

// The pieces the front-end scenes are built from: panels, labels and pointable buttons, in one look.
// Menus stand 2 to 3 units in front of the player with identity rotation, so their +Z points away from
// the player and their text reads the right way round.
struct MenuContent {
    static constexpr float kBodyLine = 0.12f;     // line height of body text
    static constexpr float kHeadingLine = 0.24f;  // line height of headings
    static inline const vec3 kButtonHalfExtents{0.34f, 0.12f, 0.02f};

    static MaterialPtr material(MaterialKind kind, const Color& color, const std::string& name);
    static MeshPtr box(const vec3& halfExtents, const std::string& name);

    // A child drawing the mesh with the material.
    static GameObject* shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
                             const vec3& localPosition = vec3(0.0f));
    // A centred label of the given line height; its front faces the player.
    static TextMesh* label(const std::string& name, Transform* parent, const std::string& text, float lineHeight,
                           const Color& color = Color(1.0f), const vec3& localPosition = vec3(0.0f));

    // A pointable root on layer "UI" with a box collider the size of a button, at a local position.
    static GameObject* pointable(const std::string& name, Transform* parent, const vec3& localPosition,
                                 const vec3& halfExtents = kButtonHalfExtents);
    // A plain push-and-release button with a panel and a label; `action` is added to its m_Action.
    static MenuButton* button(const std::string& name, Transform* parent, const vec3& localPosition,
                              const std::string& text, std::function<void()> action);
};

}  // namespace ringshot
