#include "menu/ScreenZoom.h"

#include <algorithm>
#include <cmath>

#include "menu/MenuPanel.h"
#include "menu/PanelTransition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlConventions.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

// The share of the view a grown screen may fill, so it keeps a little sky around it.
constexpr float kInView = 0.94f;
// Growth steps closer than this are not worth a change of layout.
constexpr float kSettle = 0.01f;
constexpr int kSearchSteps = 12;

}  // namespace

void ScreenZoom::Awake() {
    // An ease that has begun shows the root smaller than its own scale.
    const PanelTransition* ease = GetComponent<PanelTransition>();
    own_ = ease ? ease->rest() : transform()->localScale();
    ownPosition_ = transform()->localPosition();
    applied = 1.0f;
}

void ScreenZoom::Update() {
    const float wanted = std::max(Renderer::textScale(), 1.0f);
    const float zoom = wanted > 1.0f ? room(wanted) : 1.0f;
    if (std::abs(zoom - applied) > kSettle || (zoom == 1.0f && applied != 1.0f)) grow(zoom);
}

float ScreenZoom::room(float wanted) const {
    const Camera* camera = Camera::main();
    if (!camera) return 1.0f;
    const mat4 view = render::GlConventions::viewMatrix(camera->transform()->localToWorldMatrix());
    const float upward = std::tan(glm::radians(camera->fieldOfView()) * 0.5f) * kInView;
    const float across = upward * camera->aspect();
    const mat4 toWorld = transform()->localToWorldMatrix();
    const mat4 fromWorld = glm::inverse(toWorld);
    // How much larger than its own the root is drawn now: the growth, and the ease while it opens.
    const float now = std::max(transform()->localScale().x / std::max(own_.x, 1e-6f), 1e-6f);
    // Every panel's corners in the root's frame as it is now.
    std::vector<vec3> corners;
    for (MenuPanel* panel : GetComponentsInChildren<MenuPanel>()) {
        const mat4 panelToRoot = fromWorld * panel->transform()->localToWorldMatrix();
        const vec2 h = panel->halfSize;
        for (const vec2 corner : {vec2(-h.x, -h.y), vec2(h.x, -h.y), vec2(h.x, h.y), vec2(-h.x, h.y)})
            corners.push_back(vec3(panelToRoot * vec4(corner, 0.0f, 1.0f)));
    }
    // And the texts that stand off the panels (a warning above them), by their lines' height at the
    // text size about their anchors: their widths are the fit's to keep.
    for (TextMesh* text : GetComponentsInChildren<TextMesh>()) {
        if (text->text().empty()) continue;
        const float lines =
            1.0f + static_cast<float>(std::count(text->text().begin(), text->text().end(), '\n'));
        const float reach = text->lineHeight() * lines * wanted / std::max(now, 1e-6f);
        const mat4 textToRoot = fromWorld * text->transform()->localToWorldMatrix();
        for (const float y : {-reach, reach}) corners.push_back(vec3(textToRoot * vec4(0.0f, y, 0.0f, 1.0f)));
    }
    auto fits = [&](float zoom) {
        for (const vec3& corner : corners) {
            const vec3 v(view * (toWorld * vec4(pivot + (corner - pivot) * (zoom / now), 1.0f)));
            if (-v.z <= camera->nearClipPlane()) return false;
            if (std::abs(v.x / -v.z) > across || std::abs(v.y / -v.z) > upward) return false;
        }
        return true;
    };
    if (fits(wanted)) return wanted;
    if (!fits(1.0f)) return 1.0f;
    float low = 1.0f, high = wanted;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float middle = (low + high) * 0.5f;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

void ScreenZoom::grow(float zoom) {
    applied = zoom;
    // The pivot stays where it is at the root's own scale.
    transform()->setLocalPosition(ownPosition_ +
                                  transform()->localRotation() * (own_ * pivot * (1.0f - zoom)));
    if (PanelTransition* ease = GetComponent<PanelTransition>())
        ease->setRest(own_ * zoom);
    else
        transform()->setLocalScale(own_ * zoom);
}

}  // namespace ringshot
