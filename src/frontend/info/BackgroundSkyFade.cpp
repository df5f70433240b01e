/*
 * Matches the veil to the main camera's background every frame, with an opacity taken from how far
 * the luminance has risen above the colour stored at the start. If there is no main camera at that
 * point, the reference stays black.
 */
#include "frontend/info/BackgroundSkyFade.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

namespace {

float luminance(const Color& c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

}  // namespace

float BackgroundSkyFade::strength(const Color& background, const Color& rest) {
    // With black at rest, a grey of 0.25 gives 0.25 / 0.5 = 0.5, and greys from 0.5 up give 1.
    return std::clamp((luminance(background) - luminance(rest)) / 0.5f, 0.0f, 1.0f);
}

void BackgroundSkyFade::Start() {
    if (Camera* camera = Camera::main()) rest_ = camera->backgroundColor();
    if (veil) veil->setEnabled(false);
}

void BackgroundSkyFade::LateUpdate() {
    MeshRenderer* renderer = veil.get();
    Camera* camera = Camera::main();
    if (!renderer || !camera) return;
    const Color background = camera->backgroundColor();
    const float alpha = strength(background, rest_);
    renderer->setEnabled(alpha > 0.0f);
    if (alpha > 0.0f)
        renderer->material()->SetColor("_TintColor", Color(background.x, background.y, background.z, alpha));
}

}  // namespace ringshot
