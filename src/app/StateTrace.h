#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace ringshot {

class InputState;
class Renderer;
class SceneManager;
class World;

// `--trace-state`: one line on standard output whenever a piece of state that a player (or a test
// driving the window) can observe has changed, so a script can follow a session without reading
// pixels. Each line starts with its topic:
//   window 1280x720 fullscreen=0           scenes MainCamera,GameStage
//   active RightTrackedRemote              head yaw=12.0 pitch=-3.5
//   aim from=(0.25,-0.35,0.30) dir=(0.10,0.05,0.99)      (the right hand anchor, world space)
//   press mouse0 / release Escape          (edges of this frame's input, as the game reads them)
//   board blocks=214 score=0 hp=10 paused=0 hand=1 selected=3,0 fits=1
//   overlay open QuitDialog / overlay Resume / overlay Quit
//   saved RANKING_DATA                     (the key's write reached the disk)
// and, after each drawn frame, where text and menu panels are in window pixels (x right, y down) and
// every character no font could draw (once each):
//   label Play 448,388,499,415             panel Backing 400,200,880,580
//   missing-glyph U+4E00
// Lines are flushed as they are written.
class StateTrace {
public:
    // Also asks the current preference store to report the keys it has written.
    explicit StateTrace(std::ostream& out);

    // After every game frame.
    void afterFrame(World& world, const InputState& input, const SceneManager* scenes);
    // After every drawn frame.
    void afterRender(World& world, const Renderer& renderer);
    void window(int width, int height, bool fullscreen);
    // At the end of a run: waits for the preference store's writer and prints the keys it saved last.
    void finalSaves();
    void note(const std::string& topic, const std::string& text);

private:
    // Writes "topic text" when the text differs from the last one written for the topic.
    void changed(const std::string& topic, const std::string& text);
    void edges(const InputState& input);

    std::ostream& out_;
    std::map<std::string, std::string> last_;
    std::map<std::string, std::string> lastItems_;  // by object, the last label or panel line
};

}  // namespace ringshot
