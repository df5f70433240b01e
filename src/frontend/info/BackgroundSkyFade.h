#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class MeshRenderer;

// Shows fades of the camera's background colour on the backdrop, whose sky dome covers the whole
// background: a see-through veil just inside the sky takes the background's colour, the more opaque
// the lighter the background is than it was when the backdrop started. The information screen's fade
// to a light grey thus turns the sky light, and its fade back (to black, darker than at rest) leaves
// the sky as it was. The veil is drawn only while it shows.
class BackgroundSkyFade : public Component {
public:
    Ref<MeshRenderer> veil;  // set by the scene

    // How opaque the veil is for `background`, given the camera's background at rest: 0 at rest or
    // darker, 1 once it is half of full brightness lighter.
    static float strength(const Color& background, const Color& rest);

    void Start() override;
    void LateUpdate() override;

private:
    Color rest_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace ringshot
