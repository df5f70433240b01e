/*
 * Hands the canvas its camera, render mode and plane distance once, on waking.
 */
#include "frontend/info/CanvasCameraRegister.h"

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"

namespace ringshot {

void CanvasCameraRegister::Awake() {
    Canvas* canvas = m_Canvas.get();
    if (!canvas) return;
    canvas->setWorldCamera(Camera::main());
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setPlaneDistance(planeDistance);
    // The scaler is looked up on this component's own object, not through m_Canvas.
    if (auto* scaler = GetComponent<CanvasScaler>()) scaler->setReferenceResolution(vec2(800.0f, 600.0f));
}

}  // namespace ringshot
