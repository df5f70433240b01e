#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace ringshot {
class GameObject;
class MenuButton;
class Text;
class TextMesh;
class Transform;
}  // namespace ringshot

namespace ringshot::classic {

// The pieces the classic scenes are built from, in one look: the head camera, 3D labels, gaze buttons
// and world-space texts. Panels keep identity rotation so their +Z points away from the player and
// their text reads the right way round.
struct ClassicSceneContent {
    static constexpr float kBodyLine = 0.12f;
    static constexpr float kHeadingLine = 0.24f;
    // Where the head camera stands: a standing player's eyes.
    static constexpr vec3 kEyes{0.0f, 1.6f, 0.0f};

    // The main camera at eye height, with the listener, as the head of a standing player.
    static GameObject* headCamera();
    static TextMesh* label(const std::string& name, Transform* parent, const std::string& text,
                           float lineHeight, const vec3& localPosition = vec3(0.0f),
                           const Color& color = Color(1.0f));
    // A gaze button on layer "UI": a panel, its label, and `action` on push-then-release.
    static MenuButton* button(const std::string& name, Transform* parent, const vec3& localPosition,
                              const std::string& text, std::function<void()> action);
    // A line of text on a world-space canvas of its own.
    static Text* canvasText(const std::string& name, Transform* parent, const vec3& localPosition,
                            int fontSize, const Color& color);
};

}  // namespace ringshot::classic
