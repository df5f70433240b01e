#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

class AudioMixerGroup;
class AudioSource;
class Transform;

// What the game's and the menus' sound players share: a list of clips addressed by an event number,
// played as one-shot sounds through one mixer group. Each sound gets an object of its own that
// destroys itself after the clip's length, so overlapping sounds simply overlap.
class OneShotSoundPlayer : public Component {
public:
    // Set by the scene: the clip of each event, in event order, and the group they play through.
    std::vector<std::shared_ptr<const AudioClip>> mEffect;
    AudioMixerGroup* group = nullptr;

    // The one-shot player: an object "one shot audio" at `pos`, fully 3-D between distances 6 and
    // 10, destroyed after the clip's length. Returns it (null for a null clip).
    GameObject* makeAudioClip(std::shared_ptr<const AudioClip> clip, const vec3& pos);
    // The same at pitch 2.
    GameObject* makeAudioClipUp(std::shared_ptr<const AudioClip> clip, const vec3& pos);

    // The node of the scene's main camera (Camera::main), or null.
    static Transform* mainCamera();

protected:
    // Events outside the list (such as an END marker) or without a clip play nothing.
    std::shared_ptr<const AudioClip> clipOf(int event) const;
    void playEvent(int event);
    void playEvent(int event, const vec3& pos);
    void playEvent(int event, const vec3& pos, float delay);
    void playEventUp(int event);

private:
    GameObject* makePlayer(std::shared_ptr<const AudioClip> clip, const vec3& pos, float pitch);
    Routine delayPlay(int event, vec3 pos, float delay);
};

}  // namespace ringshot
