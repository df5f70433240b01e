/*
 * Pointer calls tint the image looked up on enabling, or do nothing to it if there is none; a
 * release returns to Over, not Normal, until the ray leaves.
 */
#include "menu/ImageMenuButton.h"

#include "platform/render/Image.h"

namespace ringshot {

void ImageMenuButton::OnEnable() {
    img = GetComponent<Image>();
}

void ImageMenuButton::tint(const Color& color) {
    if (img) img->setColor(color);
}

void ImageMenuButton::OverPoint() {
    tint(Over);
}

void ImageMenuButton::OnPush() {
    tint(Pushed);
    MenuButton::OnPush();
}

void ImageMenuButton::OnRelease() {
    tint(Over);
    MenuButton::OnRelease();
}

void ImageMenuButton::OutPoint() {
    tint(Normal);
    MenuButton::OutPoint();
}

}  // namespace ringshot
