#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"

namespace ringshot::render {

// What the picture in a framebuffer was last drawn from, to tell whether a new draw list would draw the
// very same picture again. A menu at rest shows one picture for minutes, and drawing it anew every frame
// costs most of a core on a software rasteriser for nothing. Everything that makes the picture is
// compared: the view, the lights, every draw with its mesh's identity and version, the texts' and
// images' quads, ribbons and particles, the framebuffer's size and the glyph atlas's version.
class LastDrawnFrame {
public:
    // True when `list`, drawn at `width` x `height` with the atlas at `atlasVersion`, is what was
    // remembered last; false when nothing is remembered.
    bool sameAs(const DrawList& list, int width, int height, std::uint64_t atlasVersion) const;
    void remember(const DrawList& list, int width, int height, std::uint64_t atlasVersion);
    // The framebuffer no longer holds the remembered picture (drawn over, resized, lost).
    void forget() { valid_ = false; }

private:
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t atlasVersion_ = 0;
    DrawList list_;
    // Per mesh draw, the mesh's id and version: its vertices may change under the same pointer, and a
    // freed mesh's address may come back as another.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> meshes_;
};

}  // namespace ringshot::render
