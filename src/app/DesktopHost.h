#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "app/HostStrategy.h"
#include "app/VirtualGamepad.h"
#include "platform/window/SdlInputBackend.h"

namespace ringshot {

class Renderer;
class Runtime;
class Window;
class WindowPresenter;
struct DesktopOptions;

// The host loop's desktop window: the mouse and keyboard (and pads) as the game's input, the wall clock
// paced by the presenter, the window's own keys (F11 fullscreen, Tab mouse look, R recentre) and its size
// remembered in the preferences. While the overlay is open the window's events go to it, not the game.
class DesktopHost : public HostStrategy {
public:
    // Opens the window at the size asked for (else the one remembered, else 1280 x 720) with its
    // renderer, and installs the mouse and keyboard as the runtime's input. Null when there is no window
    // or no OpenGL 3.3 renderer; the reason goes to `err` unless `quiet`.
    static std::unique_ptr<DesktopHost> open(Runtime& runtime, const DesktopOptions& options, bool quiet,
                                             std::ostream& err);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void begin(HostLoop& loop) override;
    bool pass(HostLoop& loop) override;
    void beforeFrame(HostLoop& loop) override;
    void afterFrame(HostLoop& loop) override;
    void suspendedFrame(HostLoop& loop) override;
    void overlayOpening(SystemOverlay::Kind kind) override;

    Window& window() { return *window_; }

private:
    DesktopHost(Runtime& runtime, std::ostream& err);
    void resized(HostLoop& loop);
    void rememberWindow(HostLoop& loop);

    Runtime& runtime_;
    std::ostream& err_;
    // The window goes last (it shuts SDL down).
    std::unique_ptr<Window> window_;
    std::unique_ptr<WindowPresenter> presenter_;
    SdlInputBackend backend_;
    std::optional<VirtualGamepad> gamepad_;
    std::chrono::steady_clock::time_point last_;
    float elapsed_ = 0.0f;
    bool announced_ = false;
};

}  // namespace ringshot
