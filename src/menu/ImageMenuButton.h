#pragma once

#include "menu/MenuButton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Image;

// A menu button that tints the image on its own object: Over while pointed, Pushed while pushed.
class ImageMenuButton : public MenuButton {
public:
    // --- set by the scene ---
    Color Normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color Over{0.5f, 0.5f, 0.5f, 1.0f};
    Color Pushed{1.0f, 0.0f, 0.0f, 1.0f};

    Ref<Image> img;

    void OnEnable() override;

    void OnPush() override;
    void OnRelease() override;
    void OverPoint() override;
    void OutPoint() override;

private:
    void tint(const Color& color);
};

}  // namespace ringshot
