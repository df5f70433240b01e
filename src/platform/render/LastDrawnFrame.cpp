/*
 * Decides whether a new draw list would repaint exactly the picture that was drawn last. After
 * drawing, the caller hands the list to remember(), which copies it together with the framebuffer
 * size, the atlas version and the identity of each mesh. Before the next draw, sameAs() compares
 * these from cheap to costly and stops at the first difference. Floats are compared exactly, so
 * the smallest movement counts as a new picture.
 */
#include "platform/render/LastDrawnFrame.h"

#include <algorithm>

namespace ringshot::render {

namespace {

bool same(const DrawView& a, const DrawView& b) {
    return a.cameraWorld == b.cameraWorld && a.fieldOfView == b.fieldOfView && a.nearPlane == b.nearPlane &&
           a.farPlane == b.farPlane && a.background == b.background;
}

bool same(const KeyLight& a, const KeyLight& b) {
    return a.direction == b.direction && a.color == b.color && a.ambient == b.ambient;
}

bool same(const SpotLight& a, const SpotLight& b) {
    // Two switched-off spot lights are equal whatever their other fields hold, so moving a
    // disabled light does not force a redraw.
    if (a.enabled != b.enabled) return false;
    return !a.enabled || (a.position == b.position && a.direction == b.direction && a.color == b.color &&
                          a.range == b.range && a.spotAngle == b.spotAngle);
}

bool same(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.kind == b.kind && a.model == b.model && a.color == b.color;
}

bool same(const SpriteVertex& a, const SpriteVertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

bool same(const RibbonVertex& a, const RibbonVertex& b) {
    return a.position == b.position && a.color == b.color;
}

bool same(const Billboard& a, const Billboard& b) {
    return a.center == b.center && a.size == b.size && a.color == b.color;
}

template <typename T>
bool sameItems(const std::vector<T>& a, const std::vector<T>& b) {
    // The form of std::equal with four iterators returns false for lists of different length
    // instead of reading past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return same(x, y); });
}

}  // namespace

bool LastDrawnFrame::sameAs(const DrawList& list, int width, int height, std::uint64_t atlasVersion) const {
    if (!valid_ || width != width_ || height != height_ || atlasVersion != atlasVersion_) return false;
    if (!same(list.view, list_.view) || !same(list.light, list_.light) || !same(list.spot, list_.spot))
        return false;
    if (!sameItems(list.meshes, list_.meshes)) return false;
    // The list's own mesh pointers are followed, not the remembered ones, which may outlive their
    // meshes. sameItems() has just shown both lists to be equally long, so index i is also valid
    // in meshes_.
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const Mesh* mesh = list.meshes[i].mesh;
        if (mesh && std::pair(mesh->id(), mesh->version()) != meshes_[i]) return false;
    }
    return sameItems(list.sprites, list_.sprites) && sameItems(list.ribbons, list_.ribbons) &&
           sameItems(list.billboards, list_.billboards);
}

void LastDrawnFrame::remember(const DrawList& list, int width, int height, std::uint64_t atlasVersion) {
    valid_ = true;
    width_ = width;
    height_ = height;
    atlasVersion_ = atlasVersion;
    // Assignment keeps the vectors' room: no allocation once the lists have reached their size.
    list_.view = list.view;
    list_.light = list.light;
    list_.spot = list.spot;
    list_.meshes = list.meshes;
    list_.sprites = list.sprites;
    list_.ribbons = list.ribbons;
    list_.billboards = list.billboards;
    meshes_.clear();
    // A draw without a mesh still gets an entry (0, 0), because sameAs() looks entries up by the
    // draw's index.
    for (const MeshDraw& draw : list.meshes)
        meshes_.emplace_back(draw.mesh ? draw.mesh->id() : 0, draw.mesh ? draw.mesh->version() : 0);
}

}  // namespace ringshot::render
