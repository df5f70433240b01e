#pragma once

#include "platform/engine/Math.h"
#include "platform/render/TextZoom.h"

namespace ringshot {

// Grows a menu screen as a whole with the player's larger text size, as far as the window (the main
// camera's view) leaves room around its panels: the root's scale becomes its own times the growth,
// panels, buttons, their hit areas and the spaces between them alike, and the texts on it take only
// what the growth does not give (TextZoom). What the growth cannot give, TextFit fits text by text.
// At the scenes' own text size the screen is exactly as built. The growth follows the text size and
// the window's shape while the screen is shown; a root that eases in and out (PanelTransition) is
// grown through it, so the ease keeps its own size.
//
// The screen grows about `pivot` (in the root's frame): a screen whose own control changes the text
// size grows about that control, so it stays under the pointer that pressed it.
class ScreenZoom final : public TextZoom {
public:
    vec3 pivot{0.0f};

    void Awake() override;
    void Update() override;

    // The largest growth up to `wanted` that keeps every panel under the root inside the view.
    float room(float wanted) const;

private:
    void grow(float zoom);
    vec3 own_{1.0f};
    vec3 ownPosition_{0.0f};
};

}  // namespace ringshot
