#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Camera;

// The root of a user-interface panel. Images and texts below it are laid out in canvas units from the
// canvas's centre (x right, y up) through their own transforms and drawn in hierarchy order, later
// ones on top.
//   WorldSpace: the canvas is an object in the scene; its transform (usually scaled down) places it.
//   ScreenSpaceCamera: before each frame the renderer puts the canvas `planeDistance` in front of
//     `worldCamera` (the main camera if unset), facing the same way, scaled so that it fills the view;
//     its size in canvas units follows the CanvasScaler on the same object, else the picture's pixels.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void setWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void setPlaneDistance(float distance) { planeDistance_ = distance; }

    // Width and height in canvas units: set by the renderer for screen-space canvases; a world-space
    // canvas keeps what the scene sets (only its centre matters for drawing).
    vec2 size() const { return size_; }
    void setSize(const vec2& size) { size_ = size; }

private:
    RenderMode renderMode_ = RenderMode::WorldSpace;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    vec2 size_{800.0f, 600.0f};
};

// Scales a screen-space canvas so that it keeps the layout made for its reference resolution: with
// `matchWidthOrHeight` 0 the width decides, with 1 the height, in between a logarithmic blend.
class CanvasScaler final : public Component {
public:
    vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(const vec2& resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { match_ = match; }

    // Canvas units that cover a picture of the given pixel size.
    vec2 canvasSizeFor(const vec2& pixels) const;

private:
    vec2 referenceResolution_{800.0f, 600.0f};
    float match_ = 0.0f;
};

}  // namespace ringshot
