/*
 * Turns the running game's state into text lines, comparing each frame with what was printed
 * before. States such as the head pose or the board go through changed(), which drops repeats;
 * events such as key edges and saved keys go straight to note(), because the same event may happen
 * again. afterFrame reads input, scenes and board, while afterRender works on the drawn layout and
 * keeps its own memory per object. finalSaves belongs at the end of a run, to pick up keys written
 * after the last frame.
 */
#include "app/StateTrace.h"

#include <cmath>
#include <cstdio>

#include "app/ScreenLayout.h"
#include "game/board/PuzzleRBaseSystem.h"
#include "game/board/PuzzleRBlockSet.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

namespace {

const char* controllerName(ControllerKind kind) {
    switch (kind) {
        case ControllerKind::None:
            return "None";
        case ControllerKind::LeftTrackedRemote:
            return "LeftTrackedRemote";
        case ControllerKind::RightTrackedRemote:
            return "RightTrackedRemote";
        case ControllerKind::Touch:
            return "Touch";
        case ControllerKind::SingleTouch:
            return "SingleTouch";
        case ControllerKind::Gamepad:
            return "Gamepad";
        case ControllerKind::Touchpad:
            return "Touchpad";
        case ControllerKind::Remote:
            return "Remote";
    }
    return "?";
}

std::string format(const char* pattern, auto... values) {
    // Text beyond 255 characters is cut off, as snprintf reserves the last byte for the
    // terminator.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// Rounded, and without "-0", so that float noise in an unchanged pose does not print a line every frame.
float rounded(float value, float steps) {
    // With 100 steps, -0.004 rounds to -0, which compares equal to 0.0f and is returned as plain
    // 0.
    const float r = std::round(value * steps) / steps;
    return r == 0.0f ? 0.0f : r;
}

std::string vector(const vec3& v) {
    return format("(%.2f,%.2f,%.2f)", rounded(v.x, 100.0f), rounded(v.y, 100.0f), rounded(v.z, 100.0f));
}

// The keys edges() looks at; pressing one that is not in the table leaves no line.
constexpr struct {
    Key key;
    const char* name;
} kKeys[] = {{Key::Escape, "Escape"},       {Key::Space, "Space"},         {Key::UpArrow, "UpArrow"},
             {Key::DownArrow, "DownArrow"}, {Key::LeftArrow, "LeftArrow"}, {Key::RightArrow, "RightArrow"}};

constexpr struct {
    VirtualButton button;
    const char* name;
} kButtons[] = {{VirtualButton::One, "One"},
                {VirtualButton::Back, "Back"},
                {VirtualButton::PrimaryIndexTrigger, "PrimaryIndexTrigger"},
                {VirtualButton::SecondaryIndexTrigger, "SecondaryIndexTrigger"},
                {VirtualButton::PrimaryShoulder, "PrimaryShoulder"},
                {VirtualButton::SecondaryShoulder, "SecondaryShoulder"},
                {VirtualButton::TouchpadClick, "TouchpadClick"},
                {VirtualButton::A, "A"},
                {VirtualButton::B, "B"},
                {VirtualButton::X, "X"},
                {VirtualButton::Y, "Y"},
                {VirtualButton::DpadUp, "DpadUp"},
                {VirtualButton::DpadDown, "DpadDown"},
                {VirtualButton::DpadLeft, "DpadLeft"},
                {VirtualButton::DpadRight, "DpadRight"}};

}  // namespace

StateTrace::StateTrace(std::ostream& out) : out_(out), pointables_(out), prompts_(out) {
    PreferenceStore::current().reportSavedKeys(true);
}

void StateTrace::finalSaves() {
    PreferenceStore& store = PreferenceStore::current();
    // The flush has to come first: keys whose write is still pending would otherwise be absent
    // from the list taken below.
    store.flush();
    for (const std::string& key : store.takeSavedKeys()) note("saved", key);
}

void StateTrace::changed(const std::string& topic, const std::string& text) {
    // try_emplace stores the text only for a new topic, so the first value is printed even though
    // it already equals the stored one. After that, a window reported twice as 1280x720 gives one
    // line.
    auto [it, inserted] = last_.try_emplace(topic, text);
    if (!inserted && it->second == text) return;
    it->second = text;
    note(topic, text);
}

void StateTrace::note(const std::string& topic, const std::string& text) {
    out_ << topic << ' ' << text << std::endl;
}

void StateTrace::window(int width, int height, bool fullscreen) {
    // Kept for afterFrame, which passes the size on to pointables_.
    width_ = width;
    height_ = height;
    changed("window", format("%dx%d fullscreen=%d", width, height, fullscreen ? 1 : 0));
}

void StateTrace::edges(const InputState& input) {
    // Edges bypass changed(), or a second click on the same button would be swallowed as a repeat.
    // A press and release within one frame print in that order.
    for (int i = 0; i < kMouseButtonCount; ++i) {
        if (input.getMouseButtonDown(i)) note("press", format("mouse%d", i));
        if (input.getMouseButtonUp(i)) note("release", format("mouse%d", i));
    }
    for (const auto& [key, name] : kKeys) {
        if (input.getKeyDown(key)) note("press", name);
        if (input.getKeyUp(key)) note("release", name);
    }
    for (const auto& [button, name] : kButtons) {
        if (input.getDown(button)) note("press", name);
        if (input.getUp(button)) note("release", name);
    }
}

void StateTrace::afterRender(World& world, const Renderer& renderer) {
    // Comes before the camera check so that missing characters are reported even when no layout
    // can be collected.
    for (char32_t code : renderer.atlas().takeMissing())
        note("missing-glyph", format("U+%04X", static_cast<unsigned>(code)));
    const Camera* camera = Camera::main();
    // Camera::main() takes no world, so the layout is collected only when the drawn world is also
    // the current one.
    if (!camera || &world != &World::current()) return;
    for (const LayoutItem& item : ScreenLayout::collect(world, *camera, renderer.atlas(), renderer.width(),
                                                        renderer.height(), Renderer::textScale())) {
        const char* topic = item.kind == LayoutItem::Kind::Label ? "label" : "panel";
        const std::string line = ScreenLayout::describe(item);
        // The topic is part of the key, so a label and a panel on the same object path do not
        // overwrite each other's last line.
        auto [it, inserted] = lastItems_.try_emplace(std::string(topic) + item.path, line);
        if (!inserted && it->second == line) continue;
        it->second = line;
        note(topic, line);
    }
}

void StateTrace::afterFrame(World& world, const InputState& input, const SceneManager* scenes) {
    for (const std::string& key : PreferenceStore::current().takeSavedKeys()) note("saved", key);
    if (scenes) {
        std::string names;
        for (int i = 0; i < scenes->sceneCount(); ++i) {
            const Scene scene = scenes->GetSceneAt(i);
            if (!scenes->isLoaded(scene)) continue;
            names += (names.empty() ? "" : ",") + scene.name();
        }
        // The dash keeps the line from ending after its topic when no scene is loaded.
        changed("scenes", names.empty() ? "-" : names);
    }
    changed("active", controllerName(input.activeController()));
    edges(input);

    if (const Camera* camera = Camera::main()) {
        const vec3 forward = camera->transform()->forward();
        // Yaw is 0 when looking along +z and 90 along +x.
        const float yaw = std::atan2(forward.x, forward.z) * math::kRad2Deg;
        // Looking up gives a negative pitch: forward.y of 0.5 prints -30.0. The clamp keeps a
        // component that rounding pushed just past 1 from turning asin into NaN.
        const float pitch = -std::asin(math::clamp(forward.y, -1.0f, 1.0f)) * math::kRad2Deg;
        changed("head", format("yaw=%.1f pitch=%.1f", rounded(yaw, 10.0f), rounded(pitch, 10.0f)));
    }
    if (const Transform* hand = input.handAnchor(Hand::Right))
        changed("aim", "from=" + vector(hand->position()) + " dir=" + vector(hand->forward()));

    pointables_.afterFrame(world, width_, height_);
    prompts_.afterFrame(world);

    if (PuzzleRBaseSystem* board = world.findObjectOfType<PuzzleRBaseSystem>()) {
        int blocks = 0;
        for (int x = 0; x < board->m_Blocks.width(); ++x)
            for (int y = 0; y < board->m_Blocks.height(); ++y)
                if (board->m_Blocks(x, y)) ++blocks;
        // Whether the held set would land at the aimed cell (every one of its blocks on an empty cell
        // inside the rows): a hint for a driver looking for a cell to shoot at; the landing itself shows
        // in the block count.
        int fits = 0;
        if (const PuzzleRBlockSet* set = board->m_HandSet.get()) {
            // Starts as a fit and is withdrawn by the first block that has no room; with no held
            // set it stays 0.
            fits = 1;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    if (!set->GetBlock(i, j)) continue;
                    // Columns wrap around the board but rows do not, so a block above the last row
                    // or below row 0 cannot fit. The row test must stay ahead of the m_Blocks
                    // read, which would otherwise get a row outside the grid.
                    const int x = board->wrapColumn(board->Selected.x + i), y = board->Selected.y + j;
                    if (y < 0 || y >= board->m_Blocks.height() || board->m_Blocks(x, y)) fits = 0;
                }
        }
        changed("board", format("blocks=%d score=%d hp=%d paused=%d hand=%d selected=%d,%d fits=%d", blocks,
                                board->Score(), board->HP(), board->isPaused() ? 1 : 0,
                                board->m_HandSet ? 1 : 0, board->Selected.x, board->Selected.y, fits));
    }
}

}  // namespace ringshot
