/*
 * Runs a two-item modal panel from raw SDL events and draws it as canvas objects in the current
 * world. open() resets the input state and builds the view; handleEvent() then moves the selection
 * or returns a choice. A choice does not close the panel: the caller acts on it and calls close().
 * Hit testing works from the layout constants alone and selection from plain fields, so both also
 * work when no world is current and nothing was built.
 */
#include "app/SystemOverlay.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace ringshot {

namespace {

// The layout, in canvas units of a canvas 600 units high (its width follows the window's shape).
constexpr float kCanvasHeight = 600.0f;
constexpr float kItemWidth = 240.0f;
constexpr float kItemHeight = 46.0f;
// Item centres, y up from the middle of the canvas and indexed by kResume and kQuit. With a height
// of 46, "Resume" covers -28 to 18 and "Quit" -88 to -42, leaving a gap of 14 that belongs to
// neither.
constexpr float kItemY[SystemOverlay::kItemCount] = {-5.0f, -65.0f};
constexpr float kTitleY = 70.0f;

const Color kItemColor{0.18f, 0.2f, 0.3f, 0.95f};
const Color kSelectedColor{0.35f, 0.55f, 0.95f, 1.0f};

GameObject* addImage(const std::string& name, Transform* parent, vec2 size, float y, const Color& color) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition({0.0f, y, 0.0f});
    auto* image = object->AddComponent<Image>();
    image->setSize(size);
    image->setColor(color);
    return object;
}

void addText(const std::string& name, Transform* parent, const std::string& text, int fontSize, float y) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition({0.0f, y, 0.0f});
    auto* label = object->AddComponent<Text>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setSize({kItemWidth + 100.0f, kItemHeight});
    label->setAlignment(TextAnchor::MiddleCenter);
    label->setColor({1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace

SystemOverlay::~SystemOverlay() {
    close();
}

const char* SystemOverlay::label(int item) {
    return item == kQuit ? "Quit" : "Resume";
}

std::string SystemOverlay::title() const {
    return kind_ == Kind::QuitDialog ? "Quit Ringshot?" : "Menu";
}

GameObject* SystemOverlay::root() const {
    return root_.get();
}

void SystemOverlay::open(Kind kind) {
    // Must be worked out before kind_ is overwritten. Opening the same kind again changes nothing,
    // so the selection and any press in progress survive; a different kind starts afresh.
    const bool rebuild = open_ && kind != kind_;
    kind_ = kind;
    if (open_ && !rebuild) return;
    if (rebuild) close();
    open_ = true;
    selected_ = kResume;
    // Clearing these is what makes a release count only if its press was also seen by this panel.
    pressedItem_ = -1;
    escapeDown_ = false;
    confirmDown_ = false;
    buildView();
}

void SystemOverlay::close() {
    open_ = false;
    // Without a current world there is nothing to destroy the objects in, so only the reference is
    // dropped.
    if (root_ && World::hasCurrent()) DestroyImmediate(root_.get());
    root_ = nullptr;
}

int SystemOverlay::itemAt(float x, float y, int viewWidth, int viewHeight) {
    // A view without area would divide by zero below.
    if (viewWidth <= 0 || viewHeight <= 0) return -1;
    // Maps the centre of the pixel to canvas units. In a 1280x720 view the canvas is about 1067
    // wide; the point 640,438 gives cx 0.4 and cy -65.4, which is inside "Quit".
    const float width = kCanvasHeight * static_cast<float>(viewWidth) / static_cast<float>(viewHeight);
    const float cx = ((x + 0.5f) / static_cast<float>(viewWidth) - 0.5f) * width;
    const float cy = (0.5f - (y + 0.5f) / static_cast<float>(viewHeight)) * kCanvasHeight;
    for (int item = 0; item < kItemCount; ++item)
        if (std::fabs(cx) <= kItemWidth * 0.5f && std::fabs(cy - kItemY[item]) <= kItemHeight * 0.5f)
            return item;
    return -1;
}

void SystemOverlay::select(int item) {
    // itemAt's -1 ends here, so moving the pointer off the items keeps the last selection.
    if (item < 0 || item >= kItemCount || item == selected_) return;
    selected_ = item;
    refreshView();
}

SystemOverlay::Choice SystemOverlay::choose(int item) {
    return item == kQuit ? Choice::Quit : Choice::Resume;
}

SystemOverlay::Choice SystemOverlay::handleEvent(const SDL_Event& event, int viewWidth, int viewHeight) {
    if (!open_) return Choice::None;
    // Adding kItemCount keeps the remainder from going negative: up from item 0 is (0 - 1 + 2) % 2
    // = 1, the last item.
    const auto move = [&](int step) { select((selected_ + step + kItemCount) % kItemCount); };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            select(itemAt(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), viewWidth,
                          viewHeight));
            return Choice::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int item = itemAt(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                    viewWidth, viewHeight);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT) {
                if (down) {
                    pressedItem_ = item;
                    select(item);
                    return Choice::None;
                }
                // The item >= 0 test matters because a press and a release both outside the items
                // would match as -1.
                const bool same = item >= 0 && item == pressedItem_;
                pressedItem_ = -1;
                return same ? choose(item) : Choice::None;
            }
            // Chooses the selected item wherever the pointer is. confirmDown_ is shared with
            // Space, Enter and the pad's A.
            if (event.button.button == SDL_BUTTON_MIDDLE) {
                if (down)
                    confirmDown_ = true;
                else if (confirmDown_)
                    return choose(selected_);
            }
            return Choice::None;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0)
                move((event.wheel.y > 0) == (event.wheel.direction != SDL_MOUSEWHEEL_FLIPPED) ? -1 : 1);
            return Choice::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // An Escape still held from before the panel opened keeps sending repeated key-downs;
            // taking one as a press would let its release close the panel.
            if (event.key.repeat) return Choice::None;
            const bool down = event.type == SDL_KEYDOWN;
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                    if (down)
                        escapeDown_ = true;
                    else if (escapeDown_)
                        return Choice::Resume;
                    return Choice::None;
                case SDL_SCANCODE_UP:
                    if (down) move(-1);
                    return Choice::None;
                case SDL_SCANCODE_DOWN:
                    if (down) move(1);
                    return Choice::None;
                case SDL_SCANCODE_SPACE:
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    if (down)
                        confirmDown_ = true;
                    else if (confirmDown_)
                        return choose(selected_);
                    return Choice::None;
                default:
                    return Choice::None;
            }
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    if (down)
                        confirmDown_ = true;
                    else if (confirmDown_)
                        return choose(selected_);
                    return Choice::None;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    // B and Back share escapeDown_ with the Escape key and likewise act on
                    // release.
                    if (down)
                        escapeDown_ = true;
                    else if (escapeDown_)
                        return Choice::Resume;
                    return Choice::None;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    if (down) move(-1);
                    return Choice::None;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    if (down) move(1);
                    return Choice::None;
                default:
                    return Choice::None;
            }
        }
        default:
            return Choice::None;
    }
}

void SystemOverlay::buildView() {
    // The panel still counts as open and answers events; it just has no objects.
    if (!World::hasCurrent()) return;
    GameObject* root = GameObject::Create("SystemOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    // Nearer than anything of the game, so the panel is never hidden behind the scene.
    canvas->setPlaneDistance(0.15f);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->setReferenceResolution({kCanvasHeight * 4.0f / 3.0f, kCanvasHeight});
    // Matching the height fixes the canvas at 600 units high for any window shape, which itemAt
    // assumes when it converts the pointer.
    scaler->setMatchWidthOrHeight(1.0f);
    Transform* parent = root->transform();
    // Oversized so that it covers the view up to a width of about 13 times the height.
    addImage("Dim", parent, {8000.0f, 8000.0f}, 0.0f, {0.0f, 0.0f, 0.0f, 0.55f});
    // Spans -120 to 110, enough for the title at 70 and the bottom of "Quit" at -88.
    addImage("Panel", parent, {kItemWidth + 120.0f, 230.0f}, -5.0f, {0.06f, 0.07f, 0.12f, 0.95f});
    addText("Title", parent, title(), 30, kTitleY);
    for (int item = 0; item < kItemCount; ++item) {
        GameObject* button =
            addImage(label(item), parent, {kItemWidth, kItemHeight}, kItemY[item], kItemColor);
        items_[item] = button->GetComponent<Image>();
        addText(std::string(label(item)) + " Label", parent, label(item), 24, kItemY[item]);
    }
    root_ = root;
    refreshView();
}

void SystemOverlay::refreshView() {
    for (int item = 0; item < kItemCount; ++item)
        if (items_[item]) items_[item]->setColor(item == selected_ ? kSelectedColor : kItemColor);
}

}  // namespace ringshot
