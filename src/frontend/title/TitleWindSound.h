#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class AudioSource;
class Transform;

// Carries the title's wind loop around the player on an ellipse (1.5 times longer front to back than
// side to side, four vertical waves per turn) while its volume swells between 0.2 and 1.
class TitleWindSound : public Component {
public:
    Ref<AudioSource> source;
    // --- set by the scene ---
    float distance = 30.0f;
    float RotationTime = 3.0f;
    float VolumeTime = 10.0f;

    float RotationTimer = 0.0f;
    float VolumeTimer = 0.0f;

    // The wind loop's object under `parent`: a looping, fully placed source in the effects group with
    // this component steering it. The title plays it, and the result and ranking screens keep it.
    static TitleWindSound* create(Transform* parent);

    void Awake() override;
    void Update() override;
};

}  // namespace ringshot
