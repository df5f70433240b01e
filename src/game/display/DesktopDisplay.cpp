/*
 * Builds and refreshes a flat panel of value rows for play on a flat screen. The add methods
 * append a row, keep a weak link to its source and re-stack the panel. After that LateUpdate
 * drives everything: it switches between this canvas and the world-space pieces, copies each
 * source's state into its row, re-stacks if rows came or went, and then places the panel. The
 * panel's rectangle goes to HeldPiecePlacement under this component as the key, so every path that
 * hides the panel must also hand in an empty list.
 */
#include "game/display/DesktopDisplay.h"

#include <algorithm>

#include "game/display/TrackGaugeView.h"
#include "game/pointer/HeldPiecePlacement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

constexpr float kMargin = 16.0f;
constexpr float kPadding = 14.0f;
constexpr float kPanelWidth = 300.0f;
constexpr float kBarWidth = 190.0f;
constexpr float kBarHeight = 16.0f;
// Just beyond the near plane: nothing of the scene comes between the layer and the eye.
constexpr float kPlaneDistance = 0.15f;
// White on a near-black panel that hides most of what is behind it: far above 4.5:1 whatever that is.
const Color kPanelColor{0.02f, 0.02f, 0.06f, 0.86f};
const Color kLabelColor{0.78f, 0.84f, 1.0f, 1.0f};
const Color kValueColor{1.0f, 1.0f, 1.0f, 1.0f};
const Color kTrackColor{0.16f, 0.16f, 0.26f, 1.0f};

// The pivot is the top left corner, as for the images below, so a local position names that corner
// and content further down has a more negative y.
Text* text(const std::string& name, Transform* parent, int size, const Color& color, const vec2& box) {
    GameObject* object = GameObject::Create(name, parent);
    auto* label = object->AddComponent<Text>();
    label->setFontSize(size);
    label->setColor(color);
    label->setSize(box);
    label->setPivot({0.0f, 1.0f});
    label->setAlignment(TextAnchor::UpperLeft);
    return label;
}

Image* image(const std::string& name, Transform* parent, const vec2& size, const Color& color) {
    auto* picture = GameObject::Create(name, parent)->AddComponent<Image>();
    picture->setSize(size);
    picture->setPivot({0.0f, 1.0f});
    picture->setColor(color);
    return picture;
}

}  // namespace

DesktopDisplay* DesktopDisplay::create(const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setPlaneDistance(kPlaneDistance);
    auto* scaler = root->AddComponent<CanvasScaler>();
    // A 16:9 reference of 1280 by 720 units; with the match at 1 only the 720 counts.
    scaler->setReferenceResolution({kReferenceHeight * 16.0f / 9.0f, kReferenceHeight});
    scaler->setMatchWidthOrHeight(1.0f);  // sizes follow the window's height, whatever its shape
    auto* display = root->AddComponent<DesktopDisplay>();
    display->panel_ = GameObject::Create("Panel", root->transform());
    // The backing has no height until layout() has measured the rows.
    display->backing_ = image("Backing", display->panel_->transform(), {kPanelWidth, 0.0f}, kPanelColor);
    return display;
}

// The reference points into rows_ and the next addRow may move the vector's storage, so callers
// must finish with it before adding another row.
DesktopDisplay::Row& DesktopDisplay::addRow(const std::string& label, float height) {
    Row row;
    row.row = GameObject::Create(label, panel_->transform());
    text(label + "Label", row.row->transform(), kLabelSize, kLabelColor,
         {kPanelWidth - 2 * kPadding, kLabelSize})
        ->setText(label);
    // The label's line plus what stands under it: large digits give 20 + 44 = 64 units.
    row.height = kLabelSize + height;
    rows_.push_back(std::move(row));
    return rows_.back();
}

void DesktopDisplay::addText(const std::string& label, Component* source, std::function<std::string()> read,
                             bool large) {
    const int size = large ? kDigitSize : kLabelSize + 8;
    Row& row = addRow(label, static_cast<float>(size));
    row.source = source;
    row.figure = std::move(read);
    row.value = text(label + "Value", row.row->transform(), size, kValueColor,
                     {kPanelWidth - 2 * kPadding, static_cast<float>(size)});
    row.value->transform()->setLocalPosition({0.0f, -static_cast<float>(kLabelSize), 0.0f});
    layout();
}

void DesktopDisplay::addNumber(const std::string& label, TextMesh* source, bool large) {
    // The reader holds a Ref, not the raw pointer, so it yields an empty string once the source is
    // destroyed.
    addText(
        label, source, [from = Ref<TextMesh>(source)] { return from ? from->text() : std::string(); }, large);
}

void DesktopDisplay::addNumber(const std::string& label, Text* source, bool large) {
    addText(
        label, source, [from = Ref<Text>(source)] { return from ? from->text() : std::string(); }, large);
}

void DesktopDisplay::addGauge(const std::string& label, TrackGaugeView* source, const Color& color,
                              std::function<std::string()> figure) {
    // The 26 units under the label just hold the figure: it starts 22 below the row's top and is
    // 24 tall, ending at 46, the row's height.
    Row& row = addRow(label, kLabelSize + 6.0f);
    row.source = source;
    row.gauge = source;
    row.figure = std::move(figure);
    const vec3 barAt(0.0f, -static_cast<float>(kLabelSize) - 6.0f, 0.0f);
    image(label + "Track", row.row->transform(), {kBarWidth, kBarHeight}, kTrackColor)
        ->transform()
        ->setLocalPosition(barAt);
    row.bar = image(label + "Bar", row.row->transform(), {kBarWidth, kBarHeight}, color);
    row.bar->transform()->setLocalPosition(barAt);
    row.value =
        text(label + "Value", row.row->transform(), kLabelSize + 4, kValueColor, {80.0f, kLabelSize + 4.0f});
    row.value->transform()->setLocalPosition(barAt + vec3(kBarWidth + 10.0f, 4.0f, 0.0f));
    layout();
}

// Stacks the active rows downward with one padding above, between and below them. Rows of 64 and
// 46 units take y from -14 to -92 and then -152, so the backing becomes 152 tall. Without an
// active row y stays at -14 and the height is 0.
void DesktopDisplay::layout() {
    float y = -kPadding;
    for (Row& row : rows_) {
        if (!row.row->activeSelf()) continue;
        row.row->transform()->setLocalPosition({kPadding, y, 0.0f});
        y -= row.height + kPadding;
    }
    backing_->setSize({kPanelWidth, y < -kPadding ? -y : 0.0f});
}

void DesktopDisplay::LateUpdate() {
    auto* canvas = GetComponent<Canvas>();
    const bool onScreen = Camera::flatScreen();
    if (canvas && canvas->enabled() != onScreen) canvas->setEnabled(onScreen);
    if (!onScreen) HeldPiecePlacement::reserve(this, {});
    // Toggles the components and not their objects: a row decides whether to show by its source's
    // object being active, so deactivating that object here would hide the row too.
    for (const Ref<Component>& piece : worldPieces_)
        if (piece && piece->enabled() == onScreen) piece->setEnabled(!onScreen);
    if (!onScreen) return;

    bool changed = false;
    bool any = false;
    for (Row& row : rows_) {
        const Component* source = row.source.get();
        // A destroyed source reads as null and hides its row.
        const bool shown = source && source->gameObject()->activeInHierarchy();
        // Compares the row's own flag, which stays meaningful while the panel above it is switched
        // off; layout() goes by the same flag.
        if (row.row->activeSelf() != shown) {
            row.row->SetActive(shown);
            changed = true;
        }
        if (!shown) continue;
        any = true;
        // Passes the value as it was set, without the source's own mapping to minValue and
        // maxValue.
        if (row.gauge) row.bar->setFillAmount(row.gauge->value());
        if (row.figure) row.value->setText(row.figure());
    }
    // Must come before the panel's size is read below, since layout() sets the backing's height.
    if (changed) layout();
    // An open menu overrides the rows, which were still refreshed above and so are current when it
    // closes.
    for (const Ref<GameObject>& menu : menus_)
        if (menu && menu->activeInHierarchy()) any = false;
    panel_->SetActive(any);
    if (!any) HeldPiecePlacement::reserve(this, {});
    if (canvas && any) {
        // The panel's corner follows the window's shape, which the camera's aspect tells (the renderer
        // keeps it); the canvas's own size is set only when it is drawn, after this.
        const Camera* camera = canvas->worldCamera() ? canvas->worldCamera() : Camera::main();
        const auto* scaler = GetComponent<CanvasScaler>();
        const vec2 picture(kReferenceHeight * (camera ? camera->aspect() : 16.0f / 9.0f), kReferenceHeight);
        const vec2 size = scaler ? scaler->canvasSizeFor(picture) : canvas->size();
        // The canvas's origin is its centre. A 16:9 window gives 1280 by 720 units and the corner
        // (-624, 344).
        const vec2 corner(-size.x * 0.5f + kMargin, size.y * 0.5f - kMargin);
        panel_->transform()->setLocalPosition({corner.x, corner.y, 0.0f});
        // The held piece keeps off the panel: its rectangle in view units (the canvas's height is 2).
        const float unit = 2.0f / std::max(size.y, 1.0f);
        const vec2 panelSize = backing_->size();
        // Lower left corner first, then upper right. With the corner at (-624, 344) and a panel
        // 152 tall, the scale of 2/720 gives about (-1.73, 0.53) to (-0.9, 0.96).
        HeldPiecePlacement::reserve(this, {{vec2(corner.x, corner.y - panelSize.y) * unit,
                                            vec2(corner.x + panelSize.x, corner.y) * unit}});
    }
}

// LateUpdate no longer runs once this is disabled, so the reserved rectangle has to be given up
// here or it would stay in force.
void DesktopDisplay::OnDisable() {
    HeldPiecePlacement::reserve(this, {});
}

}  // namespace ringshot
