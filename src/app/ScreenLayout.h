#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/ScreenProjection.h"

namespace ringshot {

class Camera;
class World;
namespace render {
class GlyphAtlas;
}

// What a player sees of the menus in window pixels: every drawn text (3-D text and canvas text) and
// every menu panel or button plate, so that traces and tests can check that text sits inside its
// panel, that texts do not overlap and that they are large enough.
struct LayoutItem {
    enum class Kind { Label, Panel };
    Kind kind = Kind::Label;
    std::string name;  // a label's text, a panel's name
    PixelRect rect;
    bool button = false;  // a panel that is a button's plate
    int lines = 1;        // a label's lines
    Color color{1.0f};    // a label's colour as drawn
    std::string path;     // the object's place in the hierarchy, to tell items apart
    vec3 centre{0.0f};    // the item's middle in world space
};

class ScreenLayout {
public:
    // The items in view of `camera` in a picture of width x height pixels, labels first. `textScale` is
    // the player's text size, as the renderer applies it. A text whose middle lies behind a nearer panel
    // (the game's display under the pause menu) is hidden from the player and left out.
    static std::vector<LayoutItem> collect(World& world, const Camera& camera,
                                           const render::GlyphAtlas& atlas, int width, int height,
                                           float textScale);
    // The trace's line for an item without its topic: "TEXT x0,y0,x1,y1" (line breaks as "\n").
    static std::string describe(const LayoutItem& item);
};

}  // namespace ringshot
