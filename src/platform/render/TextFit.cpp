#include "platform/render/TextFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlConventions.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextPlacement.h"
#include "platform/render/TextRegion.h"

namespace ringshot {

namespace {

// Sizes tried between the larger one and the scene's own.
constexpr int kSteps = 10;
// How far in front of (or behind) a region's plane a text still lies on it: texts stand a little in
// front of their plates, some well in front.
constexpr float kOnPlane = 0.35f;
// The distance the regions' margins are given for.
constexpr float kMarginDistance = 2.5f;
// Overlap areas below this (square units of the view, about a tenth of a pixel) are touching.
constexpr float kTouch = 1e-7f;
// Texts keep this much apart (units of the view, about two pixels of a 720-line picture), so neighbours
// that grow do not end up word against word.
constexpr float kApart = 0.003f;

// A rectangle in the view: across and up over the distance ahead, the way the picture shows it.
struct Box {
    vec2 lo{INFINITY}, hi{-INFINITY};

    float overlap(const Box& other) const {
        const float w = std::min(hi.x, other.hi.x) - std::max(lo.x, other.lo.x);
        const float h = std::min(hi.y, other.hi.y) - std::max(lo.y, other.lo.y);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }
    Box padded(float by) const { return {lo - vec2(by), hi + vec2(by)}; }
    bool inside(const Box& outer) const {
        constexpr float kSlack = 1e-6f;
        return lo.x >= outer.lo.x - kSlack && lo.y >= outer.lo.y - kSlack && hi.x <= outer.hi.x + kSlack &&
               hi.y <= outer.hi.y + kSlack;
    }
};

struct Region {
    const TextRegion* region;
    mat4 toWorld;
    mat4 fromWorld;
    float area;  // world units
    Box box;
    bool seen;  // wholly in front of the eye
};

struct Label {
    TextMesh* mesh = nullptr;
    Text* text = nullptr;
    render::TextLayout layout;
    int region = -1;
    Box rest;  // at the scene's own size
    Box now;
    vec3 middle{0.0f}, normal{0.0f, 0.0f, 1.0f};  // in the world, at the scene's own size
    float scale = 1.0f;
};

class View {
public:
    explicit View(const Camera& camera)
        : fromWorld_(render::GlConventions::viewMatrix(camera.transform()->localToWorldMatrix())) {}

    // Empty (seen is false) when a corner is behind the eye.
    Box box(const std::array<vec3, 4>& corners, bool& seen) const {
        Box box;
        seen = true;
        for (const vec3& corner : corners) {
            const vec3 v(fromWorld_ * vec4(corner, 1.0f));
            if (-v.z < 1e-4f) {
                seen = false;
                return {};
            }
            const vec2 p = vec2(v) / -v.z;
            box.lo = glm::min(box.lo, p);
            box.hi = glm::max(box.hi, p);
        }
        return box;
    }

private:
    mat4 fromWorld_;
};

std::array<vec3, 4> cornersOf(const mat4& toWorld, const vec2& h) {
    auto world = [&](float x, float y) { return vec3(toWorld * vec4(x, y, 0.0f, 1.0f)); };
    return {world(-h.x, h.y), world(h.x, h.y), world(h.x, -h.y), world(-h.x, -h.y)};
}

// Whether a region stands between the eye and a text, more than a text's usual distance in front of its
// own plate: the game's display under the pause menu. Such a text is hidden and left as it is.
bool hiddenBehind(const Region& region, const vec3& eye, const vec3& point) {
    constexpr float kInFront = 0.05f;
    const vec3 from(region.fromWorld * vec4(eye, 1.0f));
    const vec3 to(region.fromWorld * vec4(point, 1.0f));
    if ((from.z > 0.0f) == (to.z > 0.0f) || std::abs(from.z - to.z) < 1e-6f) return false;
    const float t = from.z / (from.z - to.z);
    const vec3 crossing = from + (to - from) * t;
    const vec2 h = region.region->halfSize;
    if (std::abs(crossing.x) > h.x || std::abs(crossing.y) > h.y) return false;
    const vec3 worldCrossing(region.toWorld * vec4(crossing, 1.0f));
    return math::distance(eye, worldCrossing) + kInFront < math::distance(eye, point);
}

// Whether a world point lies on the region's rectangle, give or take kOnPlane in front or behind.
bool onRegion(const Region& region, const vec3& point) {
    const vec3 local(region.fromWorld * vec4(point, 1.0f));
    const vec2 h = region.region->halfSize;
    if (std::abs(local.x) > h.x || std::abs(local.y) > h.y) return false;
    return math::magnitude(vec3(region.toWorld * vec4(0.0f, 0.0f, local.z, 0.0f))) <= kOnPlane;
}

}  // namespace

void TextFit::apply(World& world, const render::GlyphAtlas& atlas, float scale, const Camera& camera) {
    std::vector<TextMesh*> meshes = world.findObjectsOfType<TextMesh>();
    std::vector<Text*> texts = world.findObjectsOfType<Text>();
    for (TextMesh* mesh : meshes) mesh->setFitScale(0.0f);
    for (Text* text : texts) text->setFitScale(0.0f);
    if (!(scale > 1.0f)) return;

    const View view(camera);
    const vec3 eye = camera.transform()->position();
    std::vector<Region> regions;
    for (TextRegion* region : world.findObjectsOfType<TextRegion>()) {
        if (!region->isActiveAndEnabled()) continue;
        const mat4 toWorld = region->transform()->localToWorldMatrix();
        const float area = math::magnitude(vec3(toWorld * vec4(region->halfSize.x, 0.0f, 0.0f, 0.0f))) *
                           math::magnitude(vec3(toWorld * vec4(0.0f, region->halfSize.y, 0.0f, 0.0f)));
        if (!(area > 1e-8f)) continue;  // shrunk away
        Region made{region, toWorld, glm::inverse(toWorld), area, {}, false};
        made.box = view.box(cornersOf(toWorld, region->halfSize), made.seen);
        regions.push_back(made);
    }

    std::vector<Label> labels;
    auto placed = [&](const Label& label, float at) {
        return label.mesh ? TextPlacement::at(*label.mesh, label.layout, atlas, at)
                          : TextPlacement::at(*label.text, label.layout, atlas, at);
    };
    auto add = [&](Label label) {
        if (label.layout.quads.empty()) return;
        const std::array<vec3, 4> corners = placed(label, 1.0f).worldBox();
        bool seen = false;
        label.rest = view.box(corners, seen);
        if (!seen) return;
        // The smallest region whose rectangle holds the text's middle.
        const vec3 middle = (corners[0] + corners[2]) * 0.5f;
        for (const Region& region : regions)
            if (region.seen && hiddenBehind(region, eye, middle)) return;
        label.middle = middle;
        const vec3 across = math::cross(corners[1] - corners[0], corners[3] - corners[0]);
        if (math::magnitude(across) > 1e-9f) label.normal = across / math::magnitude(across);
        for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
            const Region& region = regions[static_cast<std::size_t>(r)];
            if (!region.seen || !onRegion(region, middle)) continue;
            if (label.region < 0 || region.area < regions[static_cast<std::size_t>(label.region)].area)
                label.region = r;
        }
        label.scale = scale;
        labels.push_back(std::move(label));
    };
    for (TextMesh* mesh : meshes)
        if (mesh->isActiveAndEnabled() && !mesh->text().empty())
            add({mesh, nullptr, TextPlacement::layoutOf(*mesh, atlas)});
    for (Text* text : texts)
        if (text->isActiveAndEnabled() && !text->text().empty() && text->fontSize() > 0)
            add({nullptr, text, TextPlacement::layoutOf(*text, atlas)});
    if (labels.empty()) return;

    // Where each text may reach: its region less the margin (or as far as it already reaches at the
    // scene's own size), and not over the smaller regions on its region that it does not lie on. A text
    // on no region only keeps clear of the others and inside the picture.
    // Nothing grows out of the picture (or further out than at the scene's own size).
    const float upward = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const Box picture{vec2(-upward * camera.aspect(), -upward), vec2(upward * camera.aspect(), upward)};
    std::vector<Box> allowed(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        allowed[i] = {glm::min(picture.lo, labels[i].rest.lo), glm::max(picture.hi, labels[i].rest.hi)};
    std::vector<std::vector<std::pair<Box, float>>> obstacles(labels.size());
    std::vector<std::vector<int>> obstacleRegions(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].region < 0) continue;
        const Region& own = regions[static_cast<std::size_t>(labels[i].region)];
        const vec3 centre(own.toWorld * vec4(0.0f, 0.0f, 0.0f, 1.0f));
        // The margin as the eye sees it: given at kMarginDistance, in proportion nearer, no less farther.
        const float margin =
            own.region->margin / std::min(kMarginDistance, std::max(math::distance(eye, centre), 1e-3f));
        const Box inner{own.box.lo + vec2(margin), own.box.hi - vec2(margin)};
        allowed[i] = {glm::max(allowed[i].lo, glm::min(inner.lo, labels[i].rest.lo)),
                      glm::min(allowed[i].hi, glm::max(inner.hi, labels[i].rest.hi))};
        for (std::size_t r = 0; r < regions.size(); ++r) {
            if (static_cast<int>(r) == labels[i].region || !regions[r].seen || regions[r].area >= own.area)
                continue;
            if (!onRegion(own, vec3(regions[r].toWorld * vec4(0.0f, 0.0f, 0.0f, 1.0f)))) continue;
            obstacles[i].push_back({regions[r].box, labels[i].rest.overlap(regions[r].box)});
            obstacleRegions[i].push_back(static_cast<int>(r));
        }
    }
    const std::size_t n = labels.size();
    // A text on a plate that lies on another text's panel is kept clear of that text by the plate: the
    // text on the panel keeps off the plate, so the plate's words need not give way to it.
    auto behindPlate = [&](std::size_t i, std::size_t j) {
        const auto& mine = obstacleRegions[i];
        return labels[j].region >= 0 && std::find(mine.begin(), mine.end(), labels[j].region) != mine.end();
    };
    std::vector<float> restOverlap(n * n, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            restOverlap[i * n + j] = labels[i].rest.padded(kApart).overlap(labels[j].rest.padded(kApart));

    const float step = (scale - 1.0f) / static_cast<float>(kSteps);
    std::vector<bool> crowded(n);
    for (int round = 0; round <= kSteps; ++round) {
        for (Label& label : labels) {
            bool seen = false;
            label.now = view.box(placed(label, label.scale).worldBox(), seen);
        }
        std::fill(crowded.begin(), crowded.end(), false);
        for (std::size_t i = 0; i < n; ++i) {
            if (!labels[i].now.inside(allowed[i])) crowded[i] = true;
            for (const auto& [plate, before] : obstacles[i])
                if (labels[i].now.overlap(plate) > before + kTouch) crowded[i] = true;
            for (std::size_t j = i + 1; j < n; ++j) {
                if (labels[i].scale <= 1.0f && labels[j].scale <= 1.0f) continue;
                // Texts on no panel are kept apart only from those in their own plane.
                if (labels[i].region < 0 && labels[j].region < 0 &&
                    std::abs(math::dot(labels[j].middle - labels[i].middle, labels[i].normal)) > kOnPlane)
                    continue;
                if (labels[i].now.padded(kApart).overlap(labels[j].now.padded(kApart)) <=
                    restOverlap[i * n + j] + kTouch)
                    continue;
                if (behindPlate(i, j))
                    crowded[i] = true;
                else if (behindPlate(j, i))
                    crowded[j] = true;
                else
                    crowded[i] = crowded[j] = true;
            }
        }
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!crowded[i] || labels[i].scale <= 1.0f) continue;
            labels[i].scale = std::max(1.0f, labels[i].scale - step);
            changed = true;
        }
        if (!changed) break;
    }
    // Alike texts side by side (a table's column heads: one parent, one row, one line height, one
    // region) keep one size, the smallest any of them fits at; smaller about its anchor, a text still
    // fits.
    for (std::size_t i = 0; i < n; ++i) {
        if (!labels[i].mesh) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!labels[j].mesh || labels[j].region != labels[i].region ||
                labels[j].mesh->transform()->parent() != labels[i].mesh->transform()->parent() ||
                std::abs(labels[j].mesh->lineHeight() - labels[i].mesh->lineHeight()) > 1e-5f ||
                std::abs(labels[j].mesh->transform()->localPosition().y -
                         labels[i].mesh->transform()->localPosition().y) > 1e-3f)
                continue;
            labels[i].scale = labels[j].scale = std::min(labels[i].scale, labels[j].scale);
        }
    }
    for (const Label& label : labels) {
        if (label.scale >= scale) continue;
        if (label.mesh)
            label.mesh->setFitScale(label.scale);
        else
            label.text->setFitScale(label.scale);
    }
}

}  // namespace ringshot
