#include "frontend/title/TitleWindSound.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void TitleWindSound::Awake() { source = GetComponent<AudioSource>(); }

void TitleWindSound::Update() {
    constexpr float kTwoPi = 2.0f * math::kPi;
    if (source) source->setVolume((std::sin(kTwoPi * VolumeTimer / VolumeTime) + 1.0f) * 0.5f * 0.8f + 0.2f);
    const float a = RotationTimer / RotationTime;
    transform()->setLocalPosition(vec3(std::sin(kTwoPi * a) * distance, std::cos(4.0f * kTwoPi * a) * distance * 0.5f,
                                       std::cos(kTwoPi * a) * distance * 1.5f));
    const float dt = Time::deltaTime();
    VolumeTimer += dt;
    RotationTimer += dt;
    if (VolumeTimer >= VolumeTime) VolumeTimer -= VolumeTime;
    if (RotationTimer >= RotationTime) RotationTimer -= RotationTime;
}

}  // namespace ringshot
