#pragma once

#include "platform/engine/Math.h"

namespace ringshot {

// The one look of every menu: its type scale, colours and the metrics of panels and buttons. Sizes are
// world units for a menu 2 to 3 units in front of the player: a body line of 0.12 at 2.5 units gives
// capitals about 14 pixels high in a 1280 x 720 window and is readable in a headset; headings are twice
// that. Nothing that is read is smaller than a body line at 2.5 units (closer menus scale it down with
// their distance): captions differ from body text in colour, not in size.
struct MenuStyle {
    // --- type scale: the height of a line's glyph box ---
    static constexpr float kHeadingLine = 0.24f;
    static constexpr float kSubheadingLine = 0.17f;
    static constexpr float kBodyLine = 0.12f;
    static constexpr float kCaptionLine = kBodyLine;

    // --- text colours (each at least 4.5:1 against the panel and button fills) ---
    static inline const Color kText{0.96f, 0.97f, 1.0f, 1.0f};
    static inline const Color kHeadingText{1.0f, 0.88f, 0.52f, 1.0f};
    static inline const Color kCaptionText{0.72f, 0.8f, 1.0f, 1.0f};
    static inline const Color kDisabledText{0.62f, 0.64f, 0.7f, 1.0f};
    static inline const Color kAccent{1.0f, 0.8f, 0.25f, 1.0f};

    // --- panels ---
    static inline const Color kPanelFill{0.12f, 0.135f, 0.3f, 1.0f};
    static constexpr float kPanelRadius = 0.07f;
    static constexpr float kPanelBorder = 0.014f;
    static constexpr float kPanelDepth = 0.02f;
    // Space between a panel's edge and any text on it.
    static constexpr float kPanelPadding = 0.06f;
    static constexpr float kShadowSpread = 0.07f;
    static inline const vec2 kShadowOffset{0.025f, -0.04f};
    static constexpr float kShadowAlpha = 0.45f;

    // --- buttons: a fill per visual state ---
    static inline const Color kButtonFill{0.19f, 0.27f, 0.6f, 1.0f};
    static inline const Color kButtonPointed{0.27f, 0.4f, 0.86f, 1.0f};
    static inline const Color kButtonPressed{0.13f, 0.18f, 0.42f, 1.0f};
    static inline const Color kButtonDisabled{0.24f, 0.25f, 0.3f, 1.0f};
    static constexpr float kButtonRadius = 0.045f;
    static constexpr float kButtonBorder = 0.01f;
    // How long a button's fill takes to follow a change of state, seconds.
    static constexpr float kButtonFade = 0.08f;
    // Panels grow in (and out) over this time with an ease-out, seconds.
    static constexpr float kPanelOpenTime = 0.2f;
    static constexpr float kPanelOpenFrom = 0.85f;
};

}  // namespace ringshot
