#include "frontend/info/InformationLayout.h"

#include <algorithm>
#include <cmath>

#include "frontend/info/LicensePager.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"
#include "menu/MenuStyle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

// Space kept free: at the panel's top, between the blocks of text, and at the window's edges.
constexpr float kTop = 0.1f;
constexpr float kGap = 0.06f;
constexpr float kInset = 0.1f;
constexpr float kInView = 0.94f;
// A line's pitch over its glyph box, a little more than the font's own so the estimate errs roomy.
constexpr float kPitch = 1.06f;
// The button row: its middle above the panel's bottom, and the buttons' half height.
constexpr float kRowAboveBottom = 0.22f;
constexpr float kButtonHalf = 0.12f;

float blockHeight(float lineBox, int lines) {
    return lineBox * (1.0f + static_cast<float>(std::max(lines, 1) - 1) * kPitch);
}

int linesOf(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

void InformationLayout::Start() {
    own_.root = transform()->localPosition();
    if (MenuPanel* backing = Backing.get()) own_.halfSize = backing->halfSize;
    if (TextMesh* heading = Heading.get()) own_.heading = heading->transform()->localPosition();
    if (TextMesh* howTo = HowToPlay.get()) own_.howToPlay = howTo->transform()->localPosition();
    if (Transform* canvas = LicenceCanvas.get()) own_.canvas = canvas->localPosition();
    if (Text* view = LicenceView.get()) own_.licenceSize = view->size();
    if (MenuButton* b = PreviousButton.get()) own_.previous = b->transform()->localPosition();
    if (TextMesh* label = PageNumber.get()) own_.pageNumber = label->transform()->localPosition();
    if (MenuButton* b = NextButton.get()) own_.next = b->transform()->localPosition();
    if (MenuButton* b = BackButton.get()) own_.back = b->transform()->localPosition();
    if (LicensePager* pager = Pager.get()) own_.linesPerPage = pager->linesPerPage;
}

void InformationLayout::Update() {
    const float scale = Renderer::textScale();
    // The how-to-play names the controls in use, so its line count may change with them.
    if (scale != applied_ || scale > 1.0f) apply(scale);
}

void InformationLayout::apply(float scale) {
    applied_ = scale;
    MenuPanel* backing = Backing.get();
    TextMesh* heading = Heading.get();
    TextMesh* howTo = HowToPlay.get();
    Transform* canvas = LicenceCanvas.get();
    Text* view = LicenceView.get();
    if (!backing || !heading || !howTo || !canvas || !view) return;
    if (!(scale > 1.0f)) {
        // The page as the scene built it.
        backing->transform()->setLocalScale(vec3(1.0f));
        heading->transform()->setLocalPosition(own_.heading);
        howTo->transform()->setLocalPosition(own_.howToPlay);
        canvas->setLocalPosition(own_.canvas);
        view->setSize(own_.licenceSize);
        if (MenuButton* b = PreviousButton.get()) b->transform()->setLocalPosition(own_.previous);
        if (TextMesh* label = PageNumber.get()) label->transform()->setLocalPosition(own_.pageNumber);
        if (MenuButton* b = NextButton.get()) b->transform()->setLocalPosition(own_.next);
        if (MenuButton* b = BackButton.get()) b->transform()->setLocalPosition(own_.back);
        if (LicensePager* pager = Pager.get()) pager->setLinesPerPage(own_.linesPerPage);
        return;
    }

    // Taller as the text grows, and wider by half as much (the lines are far shorter than the page is
    // wide), as far as the view leaves room around the page.
    vec2 half = own_.halfSize * vec2(1.0f + (scale - 1.0f) * 0.5f, scale);
    if (const Camera* camera = Camera::main()) {
        const float distance = std::abs(own_.root.z - camera->transform()->position().z);
        const float viewHalfHeight = distance * std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
        const float viewHalfWidth = viewHalfHeight * camera->aspect();
        const float below = std::abs(own_.root.y - camera->transform()->position().y);
        half = glm::min(half, vec2(viewHalfWidth * kInView, viewHalfHeight * kInView - below));
    }
    half = glm::max(half, own_.halfSize);
    backing->transform()->setLocalScale(vec3(half / own_.halfSize, 1.0f));

    const float headingLine = heading->lineHeight() * scale;
    const float headingY = half.y - kTop - headingLine * 0.5f;
    heading->transform()->setLocalPosition(vec3(own_.heading.x, headingY, own_.heading.z));

    const float howToHeight = blockHeight(howTo->lineHeight() * scale, linesOf(howTo->text()));
    const float howToTop = headingY - headingLine * 0.5f - kGap;
    howTo->transform()->setLocalPosition(
        vec3(-half.x + kInset, howToTop - howToHeight * 0.5f, own_.howToPlay.z));

    const float row = -half.y + kRowAboveBottom;
    const float licenceTop = howToTop - howToHeight - kGap;
    const float licenceBottom = row + kButtonHalf + kGap;
    const float licenceHeight = std::max(licenceTop - licenceBottom, 0.0f);
    canvas->setLocalPosition(vec3(own_.canvas.x, (licenceTop + licenceBottom) * 0.5f, own_.canvas.z));
    view->setSize(vec2((half.x - kInset) * 2.0f, licenceHeight) / canvasScale);
    const float licenceLine = static_cast<float>(view->fontSize()) * canvasScale * scale;
    const int lines = 1 + static_cast<int>(std::floor((licenceHeight / licenceLine - 1.0f) / kPitch));
    if (LicensePager* pager = Pager.get()) pager->setLinesPerPage(std::max(lines, 2));

    // The page's buttons keep their distances from the panel's sides.
    auto atRow = [&](const vec3& own, float fromSide) { return vec3(fromSide, row, own.z); };
    if (MenuButton* b = PreviousButton.get())
        b->transform()->setLocalPosition(atRow(own_.previous, -half.x + (own_.previous.x + own_.halfSize.x)));
    if (TextMesh* label = PageNumber.get())
        label->transform()->setLocalPosition(
            atRow(own_.pageNumber, -half.x + (own_.pageNumber.x + own_.halfSize.x)));
    if (MenuButton* b = NextButton.get())
        b->transform()->setLocalPosition(atRow(own_.next, -half.x + (own_.next.x + own_.halfSize.x)));
    if (MenuButton* b = BackButton.get())
        b->transform()->setLocalPosition(atRow(own_.back, half.x - (own_.halfSize.x - own_.back.x)));
}

}  // namespace ringshot
