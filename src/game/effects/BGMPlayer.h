#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class AudioMixerGroup;
class AudioSource;

// Background music: one random track per StartMusic, played once, with a settable pitch.
class BGMPlayer : public Component {
public:
    // Set by the scene.
    std::vector<std::shared_ptr<const AudioClip>> m_BGMLists;
    AudioMixerGroup* group = nullptr;
    // The source playing now, or none.
    Ref<AudioSource> m_BGMComponent;

    // Replaces any current track with a random one from m_BGMLists (one draw from the shared
    // generator); with an empty list there is no music.
    void StartMusic();
    void StopMusic();
    // The playing source's pitch; 0 when there is none.
    float pitch() const;
    // Changes the playing source's pitch; without one it does nothing (a later StartMusic plays at 1).
    void SetPitch(float pitch);
};

}  // namespace ringshot
