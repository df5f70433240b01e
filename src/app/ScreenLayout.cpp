/*
 * Lists the texts and panels a camera sees as pixel rectangles. Text sizes are fitted first, then
 * 3-D texts, canvas texts and panels are projected, and whatever falls outside the window is
 * dropped. The visible panels are also kept aside, because a last pass casts a ray from the eye to
 * each label and removes those that a nearer panel covers. That pass can only run once all panels
 * are known.
 */
#include "app/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "menu/MenuPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/Text.h"
#include "platform/render/TextFit.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextPlacement.h"

namespace ringshot {

namespace {

// Climbs from the node to its root and puts each name in front, so a label under "Menu" and
// "Panel" gives "/Menu/Panel/Label". A null node gives an empty path.
std::string pathOf(const Transform* node) {
    std::string path;
    for (; node; node = node->parent()) path = "/" + node->gameObject()->name() + path;
    return path;
}

// Partly visible counts as in view, but merely touching the edge does not: with a width of 100, a
// rectangle starting at x0 = 100 is out.
bool inWindow(const PixelRect& rect, int width, int height) {
    return rect.x1 > 0.0f && rect.y1 > 0.0f && rect.x0 < static_cast<float>(width) &&
           rect.y0 < static_cast<float>(height);
}

}  // namespace

std::vector<LayoutItem> ScreenLayout::collect(World& world, const Camera& camera,
                                              const render::GlyphAtlas& atlas, int width, int height,
                                              float textScale) {
    // The sizes the renderer draws the texts at.
    TextFit::apply(world, atlas, textScale, camera);
    const ScreenProjection projection(camera, width, height);
    std::vector<LayoutItem> items;
    // Shared by both text loops, so 3-D and canvas texts pass the same checks. Texts with nothing
    // laid out or without a projection are skipped.
    auto addLabel = [&](const TextPlacement& placed, const std::string& text, const Color& color,
                        const Transform* node) {
        if (placed.empty()) return;
        const std::optional<PixelRect> rect = projection.bounds(placed.worldBox());
        if (!rect || !inWindow(*rect, width, height)) return;
        LayoutItem item;
        item.name = text;
        item.rect = *rect;
        item.lines = placed.layout.lines;
        item.color = color;
        item.path = pathOf(node);
        const auto box = placed.worldBox();
        // Corners 0 and 2 are taken as opposite ones, so their mean is the middle of the box.
        item.centre = (box[0] + box[2]) * 0.5f;
        items.push_back(std::move(item));
    };
    for (TextMesh* text : world.findObjectsOfType<TextMesh>()) {
        if (!text->isActiveAndEnabled()) continue;
        const Material* material = text->sharedMaterial();
        addLabel(TextPlacement::of(*text, atlas, textScale), text->text(),
                 text->color() * (material ? material->tint() : Color(1.0f)), text->transform());
    }
    for (Text* text : world.findObjectsOfType<Text>()) {
        if (!text->isActiveAndEnabled() || !text->GetComponentInParent<Canvas>()) continue;
        addLabel(TextPlacement::of(*text, atlas, textScale), text->text(), text->color(), text->transform());
    }
    // Holds just the panels that passed the window and size checks; only these can hide a label
    // below.
    std::vector<const MenuPanel*> panels;
    for (MenuPanel* panel : world.findObjectsOfType<MenuPanel>()) {
        if (!panel->isActiveAndEnabled()) continue;
        const mat4& toWorld = panel->transform()->localToWorldMatrix();
        const vec2 h = panel->halfSize;
        auto world3 = [&](float x, float y) { return vec3(toWorld * vec4(x, y, 0.0f, 1.0f)); };
        const std::optional<PixelRect> rect =
            projection.bounds({world3(-h.x, h.y), world3(h.x, h.y), world3(h.x, -h.y), world3(-h.x, -h.y)});
        // A panel shrunk to nothing is one a screen has put away.
        if (!rect || !inWindow(*rect, width, height) || rect->width() < 1.0f || rect->height() < 1.0f)
            continue;
        LayoutItem item;
        item.kind = LayoutItem::Kind::Panel;
        item.name = panel->panelName;
        item.rect = *rect;
        item.button = panel->button;
        item.path = pathOf(panel->transform());
        items.push_back(std::move(item));
        panels.push_back(panel);
    }
    // Text sits a little in front of its own panel; a panel the line of sight meets more than that
    // before the text hides it.
    constexpr float kInFront = 0.05f;
    const vec3 eye = camera.transform()->position();
    // Example: a label 5 units away stays when the ray meets a panel at 4.97, since 4.97 + 0.05
    // reaches 5; a panel met at 4 hides it if the hit lies within its half sizes.
    std::erase_if(items, [&](const LayoutItem& label) {
        if (label.kind != LayoutItem::Kind::Label) return false;
        const vec3 sight = label.centre - eye;
        const float reach = math::magnitude(sight);
        if (reach < 1e-4f) return false;
        const vec3 along = sight / reach;
        return std::any_of(panels.begin(), panels.end(), [&](const MenuPanel* panel) {
            const Transform* frame = panel->transform();
            const vec3 normal = frame->forward();
            const float facing = math::dot(along, normal);
            // A panel seen edge-on covers nothing, and dividing by a facing near zero would blow
            // up `t`.
            if (std::abs(facing) < 1e-4f) return false;
            const float t = math::dot(frame->position() - eye, normal) / facing;
            if (t <= 0.0f || t + kInFront >= reach) return false;
            // In the panel's own frame the hit can be compared directly with `halfSize`, whatever
            // the panel's rotation or scale.
            const vec3 local = frame->InverseTransformPoint(eye + along * t);
            return std::abs(local.x) <= panel->halfSize.x && std::abs(local.y) <= panel->halfSize.y;
        });
    });
    return items;
}

std::string ScreenLayout::describe(const LayoutItem& item) {
    std::string text;
    // A break becomes a backslash and an "n", which keeps an item on one trace line.
    for (char c : item.name) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    char rect[96];
    std::snprintf(rect, sizeof rect, " %d,%d,%d,%d", static_cast<int>(std::lround(item.rect.x0)),
                  static_cast<int>(std::lround(item.rect.y0)), static_cast<int>(std::lround(item.rect.x1)),
                  static_cast<int>(std::lround(item.rect.y1)));
    return text + rect;
}

}  // namespace ringshot
