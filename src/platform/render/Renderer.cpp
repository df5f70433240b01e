/*
 * Turns a world into a draw list and has the GL backend draw it, on screen, off screen or in
 * stereo. Each frame makes the context current, resets list_, and lets collect fill it from the
 * main camera's point of view before the backend sees it. collect gathers the components in one
 * walk, then appends lights, meshes, ribbons, particles and finally sprites, which it sorts by
 * group from far to near. lastDrawn_ records what the framebuffer holds, so that an unchanged
 * frame can be skipped; whatever else alters that framebuffer has to make it forget.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextFit.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextPlacement.h"
#include "platform/render/TrailRenderer.h"
#if RINGSHOT_HAS_PARTICLES
#include "platform/particles/ParticleSystem.h"
#endif

namespace ringshot {

using render::DrawList;
using render::GlyphAtlas;

namespace {

// White stands in for a missing material, so multiplying by the tint leaves the other colour
// unchanged.
Color tintOf(const BaseRenderer& renderer) {
    const Material* material = renderer.sharedMaterial();
    return material ? material->tint() : Color(1.0f);
}

// Blended things of one object (a text, a canvas) that are sorted as a group, far to near.
struct SpriteGroup {
    float distance;
    // Both `first` and `count` are in sprite vertices, as they index DrawList::sprites, not in
    // glyphs or images.
    std::size_t first;
    std::size_t count;
};

// Appends laid-out text as sprites: `toWorld` maps the text plane (units of `unit` per baked pixel) to
// world space; `origin` is where the layout's (0, 0) goes in that plane.
void appendText(DrawList& list, const render::TextLayout& layout, const mat4& toWorld, float unit,
                vec2 origin, const Color& color) {
    for (const render::GlyphQuad& q : layout.quads) {
        // With a unit of 0.01 and an origin of (-0.5, 0), a quad whose min is (10, 0) starts at
        // (-0.4, 0) in the text plane.
        const vec2 lo = origin + q.min * unit, hi = origin + q.max * unit;
        const vec3 corners[4] = {
            vec3(toWorld * vec4(lo.x, hi.y, 0, 1)), vec3(toWorld * vec4(hi.x, hi.y, 0, 1)),
            vec3(toWorld * vec4(hi.x, lo.y, 0, 1)), vec3(toWorld * vec4(lo.x, lo.y, 0, 1))};
        list.addSprite(corners, q.uvMin, q.uvMax, color);
    }
}

// Builds a strip that turns its flat side to `eye`, so a line keeps its width from whichever
// direction it is seen. `widthAt` and `colorAt` are given the position along the line, from 0 at
// the first point to 1 at the last.
void appendRibbon(DrawList& list, const std::vector<vec3>& points, const vec3& eye,
                  const std::function<float(float)>& widthAt, const std::function<Color(float)>& colorAt) {
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<vec3> left(n), right(n);
    std::vector<Color> colors(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point is taken from its two neighbours, which makes adjoining
        // segments share an edge at bends. At the ends the point itself replaces the absent
        // neighbour: of 3 points, the first uses points 1 and 0, the last 2 and 1.
        const vec3 ahead = points[std::min(i + 1, n - 1)], behind = points[i > 0 ? i - 1 : 0];
        const vec3 tangent = math::normalize(ahead - behind);
        // Perpendicular to both the line and the view direction, so the strip widens across the
        // view and not in depth.
        const vec3 side = math::normalize(math::cross(tangent, eye - points[i]));
        // Progress goes by index, not by length: the third of 5 points gets 0.5 however unevenly
        // they are spaced. The early return for fewer than 2 points keeps the divisor above 0.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        left[i] = points[i] - side * (widthAt(t) * 0.5f);
        right[i] = points[i] + side * (widthAt(t) * 0.5f);
        colors[i] = colorAt(t);
    }
    // Each segment becomes two triangles with no shared indices, so n points add 6 * (n - 1)
    // vertices.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        list.ribbons.push_back({left[i], colors[i]});
        list.ribbons.push_back({right[i], colors[i]});
        list.ribbons.push_back({right[i + 1], colors[i + 1]});
        list.ribbons.push_back({left[i], colors[i]});
        list.ribbons.push_back({right[i + 1], colors[i + 1]});
        list.ribbons.push_back({left[i + 1], colors[i + 1]});
    }
}

// Puts the canvas on a plane in front of its camera and scales it so that its height just fills
// the view. This writes the canvas's size and transform, so it has to run before anything reads
// the matrices of the canvas or its children.
void placeScreenCanvas(Canvas& canvas, Camera& fallback, vec2 pixels) {
    Camera* camera = canvas.worldCamera() ? canvas.worldCamera() : &fallback;
    const CanvasScaler* scaler = canvas.GetComponent<CanvasScaler>();
    const vec2 size = scaler ? scaler->canvasSizeFor(pixels) : pixels;
    canvas.setSize(size);
    const float distance = canvas.planeDistance();
    // The height seen at this distance: a 60 degree field of view at distance 10 shows about 11.55
    // world units. A canvas 1080 units high then gets about 0.0107 world units per canvas unit.
    const float viewHeight = 2.0f * distance * std::tan(camera->fieldOfView() * math::kDeg2Rad * 0.5f);
    const float unit = viewHeight / std::max(size.y, 1.0f);
    Transform* pose = canvas.transform();
    const Transform* eye = camera->transform();
    pose->SetPositionAndRotation(eye->position() + eye->forward() * distance, eye->rotation());
    const vec3 parentScale = pose->parent() ? pose->parent()->lossyScale() : vec3(1.0f);
    // Dividing by the parent's scale cancels it, so the canvas ends up with `unit` as its world
    // scale. The small floor prevents a division by zero under a parent that is scaled to nothing.
    pose->setLocalScale(vec3(unit) / glm::max(glm::abs(parentScale), vec3(1e-6f)));
}

// One canvas element's rectangle corners in canvas units relative to its own transform.
struct Rect {
    vec2 min;
    vec2 max;
};

// The pivot is the fraction of the size that lies before the origin: size (100, 40) with pivot
// (0.5, 0) spans (-50, 0) to (50, 40).
Rect rectOf(vec2 size, vec2 pivot) {
    return {-size * pivot, size * (vec2(1.0f) - pivot)};
}

void appendImage(DrawList& list, const Image& image, const GlyphAtlas& atlas) {
    Rect rect = rectOf(image.size(), image.pivot());
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    // The fill cuts the rectangle along one axis, and the side named by the origin stays put. A
    // rectangle from -50 to 50 filled to 0.25 becomes -50 to -25 from the start, or 25 to 50 from
    // the other end.
    const int axis = image.fillMethod() == Image::FillMethod::Horizontal ? 0 : 1;
    if (image.fillOrigin() == Image::FillOrigin::Start)
        rect.max[axis] = rect.min[axis] + (rect.max[axis] - rect.min[axis]) * fill;
    else
        rect.min[axis] = rect.max[axis] - (rect.max[axis] - rect.min[axis]) * fill;
    const mat4& toWorld = image.transform()->localToWorldMatrix();
    const vec3 corners[4] = {vec3(toWorld * vec4(rect.min.x, rect.max.y, 0, 1)),
                             vec3(toWorld * vec4(rect.max.x, rect.max.y, 0, 1)),
                             vec3(toWorld * vec4(rect.max.x, rect.min.y, 0, 1)),
                             vec3(toWorld * vec4(rect.min.x, rect.min.y, 0, 1))};
    // Both texture corners are the same atlas point, so the quad has one flat colour and can share
    // the sprite list with the glyphs, which keeps images and texts in order.
    list.addSprite(corners, atlas.solidUv(), atlas.solidUv(), image.color());
}

void appendPlaced(DrawList& list, const TextPlacement& placed, const Color& color) {
    appendText(list, placed.layout, placed.toWorld, placed.unit, placed.origin, color);
}

}  // namespace

// The steps depend on each other: resize uses context_, and the GL objects need a context to live
// in. ownContext_ is declared before backend_ and target_, so members are destroyed in reverse and
// the context goes last, also when a step fails and the half-made renderer is dropped.
std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height, int samples, std::string* error) {
    std::unique_ptr<Renderer> renderer(new Renderer);
    renderer->ownContext_ = render::GlContext::createHeadless(error);
    if (!renderer->ownContext_) return nullptr;
    renderer->context_ = renderer->ownContext_.get();
    renderer->backend_ = render::GlBackend::create(error);
    if (!renderer->backend_) return nullptr;
    if (!renderer->resize(width, height, samples)) {
        if (error)
            *error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return nullptr;
    }
    return renderer;
}

std::unique_ptr<Renderer> Renderer::createOnScreen(render::GraphicsContext& context, int width, int height,
                                                   std::string* error) {
    std::unique_ptr<Renderer> renderer(new Renderer);
    // The context is borrowed: ownContext_ stays empty, so destroying the renderer leaves the
    // window's context alone.
    renderer->context_ = &context;
    if (!context.makeCurrent()) {
        if (error) *error = "cannot make the window's OpenGL context current";
        return nullptr;
    }
    renderer->backend_ = render::GlBackend::create(error);
    if (!renderer->backend_) return nullptr;
    renderer->target_.useDefaultFramebuffer(width, height);
    return renderer;
}

bool Renderer::resize(int width, int height, int samples) {
    context_->makeCurrent();
    // A new size or new buffers no longer hold the last picture, so the next renderFrameIfChanged
    // must draw even if the list is the same.
    lastDrawn_.forget();
    if (target_.isDefaultFramebuffer()) {
        target_.useDefaultFramebuffer(width, height);
        return true;
    }
    return target_.create(width, height, samples);
}

void Renderer::finish() const {
    context_->makeCurrent();
    glFinish();
}

render::PixelImage Renderer::readPixels() const {
    context_->makeCurrent();
    return target_.read();
}

void Renderer::collectFrame(World& world) {
    context_->makeCurrent();
    list_.clear();
    // collect sets the light and the spot only when it finds one, so they start from their
    // defaults here and a light removed since the last frame does not linger.
    list_.view = render::DrawView{};
    list_.light = render::KeyLight{};
    list_.spot = render::SpotLight{};
    Camera* camera = nullptr;
    // The main camera is looked up for the current world, so another world gets no camera. Its
    // list then stays empty, which still goes to the backend and clears the picture.
    if (&world == &World::current()) camera = Camera::main();
    if (camera) {
        camera->setAspect(static_cast<float>(width()) / static_cast<float>(std::max(height(), 1)));
        collect(world, *camera, list_);
    }
}

render::FrameStats Renderer::renderFrame(World& world) {
    collectFrame(world);
    // This draw does not record what it drew, so the record is dropped and a following
    // renderFrameIfChanged cannot skip on the strength of an older frame.
    lastDrawn_.forget();
    return backend_->draw(list_, target_);
}

bool Renderer::renderFrameIfChanged(World& world) {
    collectFrame(world);
    // Texts met for the first time while collecting changed the atlas: that is part of the picture.
    const std::uint64_t atlasVersion = backend_->atlas().version();
    if (lastDrawn_.sameAs(list_, width(), height(), atlasVersion)) return false;
    backend_->draw(list_, target_);
    // Remembered after the draw and with the same values that were compared above, so the record
    // describes what is in the framebuffer.
    lastDrawn_.remember(list_, width(), height(), atlasVersion);
    return true;
}

bool Renderer::enableStereo(std::string* error) {
    context_->makeCurrent();
    return backend_->enableStereo(error);
}

// Follows the same steps as a flat frame but takes the aspect from the stereo target. It also
// fills the same list_, so drawList() returns the stereo frame's list afterwards.
render::FrameStats Renderer::renderStereoFrame(World& world, render::LayeredRenderTarget& target,
                                               const render::StereoViews& views) {
    context_->makeCurrent();
    list_.clear();
    list_.view = render::DrawView{};
    list_.light = render::KeyLight{};
    list_.spot = render::SpotLight{};
    Camera* camera = &world == &World::current() ? Camera::main() : nullptr;
    if (camera) {
        camera->setAspect(static_cast<float>(target.width()) /
                          static_cast<float>(std::max(target.height(), 1)));
        collect(world, *camera, list_);
    }
    return backend_->drawStereo(list_, target, views);
}

namespace {

// The components a frame draws, found in one walk over the world (one search per kind costs a list per
// object and kind). Every kind is a final class, so its exact type says which list it goes in.
struct SceneParts {
    // These pointers are borrowed from the world's objects and are good only while no object or
    // component is destroyed, which is why the lists are rebuilt for each collect.
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<TextMesh*> texts;
    std::vector<Canvas*> canvases;
#if RINGSHOT_HAS_PARTICLES
    std::vector<ParticleSystem*> particles;
#endif

    explicit SceneParts(World& world) {
        for (Transform* node : world.findObjectsOfType<Transform>()) {
            for (const auto& owned : node->gameObject()->components()) {
                Component* component = owned.get();
                if (!component->isActiveAndEnabled()) continue;
                // typeid on the dereferenced pointer gives the component's dynamic type, so one
                // comparison settles the kind and the static_cast that follows needs no check of
                // its own.
                const std::type_info& type = typeid(*component);
                if (type == typeid(MeshRenderer))
                    meshes.push_back(static_cast<MeshRenderer*>(component));
                else if (type == typeid(TextMesh))
                    texts.push_back(static_cast<TextMesh*>(component));
                else if (type == typeid(Canvas))
                    canvases.push_back(static_cast<Canvas*>(component));
                else if (type == typeid(Light))
                    lights.push_back(static_cast<Light*>(component));
                else if (type == typeid(LineRenderer))
                    lines.push_back(static_cast<LineRenderer*>(component));
                else if (type == typeid(TrailRenderer))
                    trails.push_back(static_cast<TrailRenderer*>(component));
#if RINGSHOT_HAS_PARTICLES
                else if (type == typeid(ParticleSystem))
                    particles.push_back(static_cast<ParticleSystem*>(component));
#endif
            }
        }
    }
};

// A subclass would have a type_info of its own, match none of the comparisons and silently not be
// drawn; this stops the build instead.
static_assert(std::is_final_v<MeshRenderer> && std::is_final_v<TextMesh> && std::is_final_v<Canvas> &&
                  std::is_final_v<Light> && std::is_final_v<LineRenderer> && std::is_final_v<TrailRenderer>,
              "SceneParts sorts components by their exact type");

}  // namespace

// Appends to `list` without clearing it, so callers pass an emptied one: sprites already in it
// would belong to no group and be lost in the final reordering. The method is const for the
// renderer only, since it moves screen-space canvases in the world.
void Renderer::collect(World& world, Camera& camera, DrawList& list) const {
    const GlyphAtlas& glyphs = backend_->atlas();
    // Comes before the walk and the layouts below, so that they see the world as the fitting left
    // it.
    TextFit::apply(world, glyphs, textScale(), camera);
    const SceneParts parts(world);
    list.view.cameraWorld = camera.transform()->localToWorldMatrix();
    list.view.fieldOfView = camera.fieldOfView();
    list.view.nearPlane = camera.nearClipPlane();
    list.view.farPlane = camera.farClipPlane();
    list.view.background = camera.backgroundColor();
    const vec3 eye = camera.transform()->position();

    // The first directional light and the first spot light in walk order are used, and further
    // ones are ignored. Intensity is multiplied into the colour, which may therefore exceed 1: (1,
    // 0.5, 0) at intensity 2 gives (2, 1, 0).
    bool haveKey = false;
    for (Light* light : parts.lights) {
        if (!light->isActiveAndEnabled()) continue;
        const vec3 color = vec3(light->color()) * light->intensity();
        if (light->type() == Light::Type::Directional && !haveKey) {
            list.light.direction = light->transform()->forward();
            list.light.color = color;
            haveKey = true;
        } else if (light->type() == Light::Type::Spot && !list.spot.enabled) {
            list.spot = {true,
                         light->transform()->position(),
                         light->transform()->forward(),
                         color,
                         light->range(),
                         light->spotAngle()};
        }
    }

    for (MeshRenderer* renderer : parts.meshes) {
        if (!renderer->isActiveAndEnabled() || !renderer->mesh()) continue;
        const Material* material = renderer->sharedMaterial();
        // The list gets a plain pointer while the renderer keeps the mesh, so the mesh must live
        // until the list has been drawn. A renderer without a material is drawn as Lit in white.
        list.meshes.push_back({renderer->mesh().get(), material ? material->kind() : MaterialKind::Lit,
                               renderer->transform()->localToWorldMatrix(), tintOf(*renderer)});
    }

    for (LineRenderer* line : parts.lines) {
        if (!line->isActiveAndEnabled() || line->positionCount() < 2) continue;
        // Works on a local copy, because the points may be moved to world space and get a closing
        // point, neither of which may reach the component.
        std::vector<vec3> points = line->positions();
        if (!line->useWorldSpace())
            for (vec3& p : points) p = line->transform()->TransformPoint(p);
        // Repeating the first point closes the outline: 4 corners become 5 points and 4 segments,
        // and the repeated one takes the end width and colour.
        if (line->loop()) points.push_back(points.front());
        const Color tint = tintOf(*line);
        appendRibbon(
            list, points, eye, [&](float t) { return math::lerp(line->startWidth(), line->endWidth(), t); },
            [&](float t) { return math::lerp(line->startColor(), line->endColor(), t) * tint; });
    }
    for (TrailRenderer* trail : parts.trails) {
        if (!trail->isActiveAndEnabled()) continue;
        std::vector<vec3> points;
        // The ribbon starts at the object's present position, so it stays attached between
        // recorded points, and then follows the stored points from the last to the first. Start
        // width and colour therefore belong to the object's end of the trail.
        points.push_back(trail->transform()->position());
        for (auto it = trail->points().rbegin(); it != trail->points().rend(); ++it)
            if (math::distance(it->position, points.back()) > 1e-4f) points.push_back(it->position);
        const Color tint = tintOf(*trail);
        appendRibbon(
            list, points, eye, [&](float t) { return math::lerp(trail->startWidth(), trail->endWidth(), t); },
            [&](float t) { return math::lerp(trail->startColor(), trail->endColor(), t) * tint; });
    }

#if RINGSHOT_HAS_PARTICLES
    for (ParticleSystem* system : parts.particles) {
        if (!system->isActiveAndEnabled()) continue;
        for (const Particle& particle : system->particles())
            list.billboards.push_back({particle.position, particle.size, particle.color});
    }
#endif

    // Text and canvases blend over each other: whole groups are ordered far to near, and a canvas's
    // own elements keep their hierarchy order.
    std::vector<SpriteGroup> groups;
    std::vector<render::SpriteVertex> scratch;
    // Every sprite added between beginGroup and endGroup belongs to that group. With 12 vertices
    // in the list at the start and 30 at the end, `first` is 12 and `count` 18. Groups cannot be
    // nested, because endGroup closes the latest one.
    auto beginGroup = [&](const vec3& at) {
        groups.push_back({math::distance(at, eye), list.sprites.size(), 0});
    };
    auto endGroup = [&] { groups.back().count = list.sprites.size() - groups.back().first; };

    for (TextMesh* text : parts.texts) {
        if (!text->isActiveAndEnabled() || text->text().empty()) continue;
        beginGroup(text->transform()->position());
        appendPlaced(list, TextPlacement::of(*text, glyphs, textScale()), text->color() * tintOf(*text));
        endGroup();
    }

    const vec2 pixels(static_cast<float>(width()), static_cast<float>(height()));
    for (Canvas* canvas : parts.canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        const Transform* parent = canvas->transform()->parent();
        if (parent && parent->GetComponentInParent<Canvas>())
            continue;  // nested canvases draw with their root
        // Placement moves the canvas, so it must come before beginGroup measures the distance and
        // before `visit` reads the matrices of the elements.
        if (canvas->renderMode() == Canvas::RenderMode::ScreenSpaceCamera)
            placeScreenCanvas(*canvas, camera, pixels);
        beginGroup(canvas->transform()->position());
        // Walks parents before children and siblings in order, with an object's image before its
        // text, so later elements blend over earlier ones. An inactive object hides its whole
        // subtree, whereas a disabled Image or Text hides just itself. It is a std::function
        // because a lambda held in `auto` could not name itself to recurse.
        std::function<void(Transform*)> visit = [&](Transform* node) {
            GameObject* object = node->gameObject();
            if (!object->activeInHierarchy()) return;
            if (const Image* image = object->GetComponent<Image>(); image && image->isActiveAndEnabled())
                appendImage(list, *image, glyphs);
            if (const Text* text = object->GetComponent<Text>(); text && text->isActiveAndEnabled())
                appendPlaced(list, TextPlacement::of(*text, glyphs, textScale()), text->color());
            for (Transform* child : node->children()) visit(child);
        };
        visit(canvas->transform());
        endGroup();
    }

    // Stable, so groups at equal distance keep the order they were collected in: texts first, then
    // canvases over them.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SpriteGroup& a, const SpriteGroup& b) { return a.distance > b.distance; });
    scratch.reserve(list.sprites.size());
    // Copies whole ranges in the sorted order, leaving the order inside each group alone. If a
    // near group holds vertices 0 to 5 and a far one 6 to 17, the result is 6 to 17 followed by 0
    // to 5.
    for (const SpriteGroup& group : groups)
        scratch.insert(scratch.end(), list.sprites.begin() + static_cast<std::ptrdiff_t>(group.first),
                       list.sprites.begin() + static_cast<std::ptrdiff_t>(group.first + group.count));
    list.sprites.swap(scratch);
}

}  // namespace ringshot
