/*
 * Builds clip lists whose index is the event or track number, looking each clip up by name in
 * SoundLibrary.
 */
#include "game/effects/EffectSounds.h"

#include <string_view>

#include "content/audio/SoundLibrary.h"

namespace ringshot {

namespace {

// Adds one entry for each name, whatever the lookup returns, so an index stays equal to its event
// number. Leaving a failed lookup out would shift the later events onto wrong clips;
// OneShotSoundPlayer plays nothing for a null entry.
std::vector<std::shared_ptr<const AudioClip>> clips(std::initializer_list<std::string_view> names) {
    std::vector<std::shared_ptr<const AudioClip>> out;
    for (std::string_view name : names) out.push_back(SoundLibrary::clip(name));
    return out;
}

}  // namespace

std::vector<std::shared_ptr<const AudioClip>> EffectSounds::effector() {
    // Effector::EFFECT_EVENT order, CATCH to WRONG_ACTION; END has no sound.
    return clips({"CATCH", "SHOT", "MISS", "GOOD", "CRITICAL", "BOMB", "PAINT", "MISSION1", "MISSION2",
                  "MISSION3", "MISSION4", "MISSION5", "WRONG_ACTION"});
}

std::vector<std::shared_ptr<const AudioClip>> EffectSounds::commonEffector() {
    return clips({"LOGO", "COMMON_BTN", "START_SOUND"});
}

std::vector<std::shared_ptr<const AudioClip>> EffectSounds::music() {
    std::vector<std::shared_ptr<const AudioClip>> out;
    for (int track = 0; track < SoundLibrary::musicTrackCount; ++track)
        out.push_back(SoundLibrary::music(track));
    return out;
}

}  // namespace ringshot
