#pragma once

namespace ringshot {

class Camera;
class World;
namespace render {
class GlyphAtlas;
}

// Fits the player's text size into the screens. A scene is laid out for its own text size; at a larger
// one a text grows about its anchor, and where it would then leave the TextRegion it lies on, come
// nearer its edge than the region's margin, cover a smaller region on it (a button on a panel), run
// into another text or out of the picture, it is drawn smaller: step by step toward, never below, the
// size the scene was laid out for. Texts that fit keep the whole larger size. The result is each text's
// fit scale, which TextPlacement applies, so the renderer and the layout trace agree; at the scenes' own
// size every fit scale is cleared and nothing changes.
class TextFit {
public:
    // Texts are measured as `camera` sees them: what the picture shows apart is apart.
    static void apply(World& world, const render::GlyphAtlas& atlas, float scale, const Camera& camera);
};

}  // namespace ringshot
