#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// The view the renderer draws from: the object's pose, a vertical field of view, clip planes and the
// colour the picture is cleared to.
class Camera final : public Component {
public:
    // The active, enabled camera on an object tagged "MainCamera"; failing that, the first active,
    // enabled camera; null when there is none.
    static Camera* main();

    // Whether the picture is shown flat (a desktop window, a screenshot) rather than in a headset: the
    // game then adds screen-space layers and keeps the held piece out of the aim. Set by the app's
    // window and screenshot commands; off by default, as the game is made for the headset.
    static bool flatScreen() { return flatScreen_; }
    static void setFlatScreen(bool flat) { flatScreen_ = flat; }

    void OnEnable() override;
    void OnDisable() override;

    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float distance) { far_ = distance; }
    // Width over height of the last picture drawn from this camera.
    float aspect() const { return aspect_; }
    void setAspect(float aspect) { aspect_ = aspect; }
    // Whether a headset mirrors its stereo image to the device screen; there is no mirror here.
    bool stereoMirrorMode() const { return stereoMirrorMode_; }
    void setStereoMirrorMode(bool mirror) { stereoMirrorMode_ = mirror; }

    // A point in front of the camera at the given distance, from viewport coordinates (0..1, origin at
    // the bottom left, as in the picture's usual maths).
    vec3 ViewportToWorldPoint(const vec3& viewport) const;
    // The inverse: x, y in 0..1 from the bottom left, z the distance along the camera's forward.
    vec3 WorldToViewportPoint(const vec3& world) const;

private:
    Color backgroundColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float fieldOfView_ = 60.0f;
    float near_ = 0.1f;
    float far_ = 500.0f;
    float aspect_ = 16.0f / 9.0f;
    bool stereoMirrorMode_ = true;
    // How the process shows its pictures, chosen once by the app shell for every world it runs.
    static inline bool flatScreen_ = false;
};

}  // namespace ringshot
