#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class LicensePager;
class MenuButton;
class MenuPanel;
class Text;
class TextMesh;
class Transform;

// Lays the information page out for the player's text size. At the scene's own size it keeps the page
// as built. At a larger one the page grows with its text where the window leaves room (wider and
// taller), the how-to-play lines keep their whole larger size under the heading, and the licence
// area takes what is left below them, with as many licence lines a page as fit there. It follows the
// text size while the page is open.
class InformationLayout final : public Component {
public:
    // --- set by the scene ---
    Ref<MenuPanel> Backing;
    Ref<TextMesh> Heading;
    Ref<TextMesh> HowToPlay;
    Ref<Transform> LicenceCanvas;
    Ref<Text> LicenceView;
    Ref<LicensePager> Pager;
    Ref<MenuButton> PreviousButton;
    Ref<TextMesh> PageNumber;
    Ref<MenuButton> NextButton;
    Ref<MenuButton> BackButton;
    float canvasScale = 0.002f;

    // The page's own size and places (the scene's), read when it starts.
    void Start() override;
    void Update() override;

private:
    struct Places {
        vec2 halfSize{0.0f};
        vec3 root{0.0f}, heading{0.0f}, howToPlay{0.0f}, canvas{0.0f};
        vec2 licenceSize{0.0f};
        vec3 previous{0.0f}, pageNumber{0.0f}, next{0.0f}, back{0.0f};
        int linesPerPage = 0;
    };
    void apply(float textScale);
    Places own_;
    float applied_ = 0.0f;
};

}  // namespace ringshot
