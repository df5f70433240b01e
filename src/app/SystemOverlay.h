#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

union SDL_Event;

namespace ringshot {

class GameObject;
class Image;

// The desktop's stand-in for the VR runtime's system UI: its global menu and its quit dialog, both a
// small panel with "Resume" and "Quit" over the frozen game. The app stops running game frames while it
// is open and hands it the raw events instead, so nothing meant for the panel reaches the game.
//
// Input: the pointer hovers an item and a left click on it (press and release on the same item)
// chooses it; Up/Down, the wheel or the d-pad move the selection; Space, Enter, the middle button or a
// pad's A choose the selected item; Escape (pressed and released while the panel is open) or a pad's
// B or Back resume. A release whose press came before the panel opened is ignored, so letting go of
// the long Escape press that opened the menu does not close it again.
class SystemOverlay {
public:
    enum class Kind { GlobalMenu, QuitDialog };
    enum class Choice { None, Resume, Quit };
    static constexpr int kResume = 0;
    static constexpr int kQuit = 1;
    static constexpr int kItemCount = 2;

    SystemOverlay() = default;
    ~SystemOverlay();
    SystemOverlay(const SystemOverlay&) = delete;
    SystemOverlay& operator=(const SystemOverlay&) = delete;

    // Opens the panel (or switches it to the other kind), "Resume" selected; when a world is current its
    // objects are made in it, on a screen-space canvas in front of the main camera.
    void open(Kind kind);
    void close();
    bool isOpen() const { return open_; }
    Kind kind() const { return kind_; }
    int selected() const { return selected_; }
    std::string title() const;
    static const char* label(int item);

    // One event while open; returns what it chose (None: the panel stays). The view size is the
    // window's, in the units of SDL's mouse coordinates.
    Choice handleEvent(const SDL_Event& event, int viewWidth, int viewHeight);
    // The item under a point of the view (SDL's coordinates, y down), or -1.
    static int itemAt(float x, float y, int viewWidth, int viewHeight);

    GameObject* root() const;

private:
    void select(int item);
    void buildView();
    void refreshView();
    Choice choose(int item);

    bool open_ = false;
    Kind kind_ = Kind::GlobalMenu;
    int selected_ = kResume;
    int pressedItem_ = -1;  // the item the left button went down on
    bool escapeDown_ = false;
    bool confirmDown_ = false;
    Ref<GameObject> root_;
    Ref<Image> items_[kItemCount];
};

}  // namespace ringshot
