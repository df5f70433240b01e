#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace ringshot {

// Every sound of the game, synthesised in code. A clip is made on its first request and shared
// afterwards; its samples are rendered only when it is first played.
//
// Effect names follow the events that play them: "CATCH", "SHOT", "MISS", "GOOD", "CRITICAL",
// "BOMB", "PAINT", "MISSION1" .. "MISSION5", "WRONG_ACTION" (game effects), "LOGO", "COMMON_BTN",
// "START_SOUND" (menu sounds), "KEY_TYPE1" (keyboard "Done" and back), "KEY_TYPE2" (other keys) and
// "WIND" (the title's loop, seamless when looped).
class SoundLibrary {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int musicTrackCount = 3;

    // Null for a name that is not in the library.
    static std::shared_ptr<const AudioClip> clip(std::string_view name);
    // A fresh, uncached clip of the named sound (null for an unknown name); for tools and benchmarks
    // that need to render a sound again.
    static std::shared_ptr<const AudioClip> make(std::string_view name);
    // Tracks 0 .. musicTrackCount - 1, each about two and a half minutes; null outside that range.
    static std::shared_ptr<const AudioClip> music(int track);
    static std::span<const std::string_view> names();

    // Renders the music tracks on a background thread, so the first StartMusic of a run does not
    // stall the frame for the rendering (about 0.4 s a track). Safe to call more than once; playing a
    // track that is still being rendered waits for it.
    static void prepareMusic();
};

}  // namespace ringshot
