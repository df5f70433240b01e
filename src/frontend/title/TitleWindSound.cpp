/*
 * Moves a looping wind source along a closed path around its parent and lets its volume rise and
 * fall. Two timers, each wrapped at its own period, drive volume and position separately.
 */
#include "frontend/title/TitleWindSound.h"

#include <cmath>

#include "content/audio/SoundLibrary.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

TitleWindSound* TitleWindSound::create(Transform* parent) {
    GameObject* wind = GameObject::Create("WindSound", parent);
    auto* source = wind->AddComponent<AudioSource>();
    source->setClip(SoundLibrary::clip("WIND"));
    source->setLoop(true);
    source->setSpatialBlend(1.0f);
    // The path runs 30 to 45 units out: keep it audible but clearly placed.
    source->setMinDistance(25.0f);
    source->setMaxDistance(120.0f);
    if (AudioEngine* audio = AudioEngine::current())
        source->setOutputAudioMixerGroup(audio->mixer().findGroup("SFX"));
    source->setPlayOnAwake(true);
    // Added after the AudioSource, because Awake looks for the source on the same object.
    return wind->AddComponent<TitleWindSound>();
}

void TitleWindSound::Awake() {
    source = GetComponent<AudioSource>();
}

void TitleWindSound::Update() {
    constexpr float kTwoPi = 2.0f * math::kPi;
    // The sine is mapped from -1..1 to 0..1, then to 0.2..1: -1 gives 0.2, 0 gives 0.6 and 1 gives
    // 1. VolumeTime and RotationTime are divisors and must not be zero.
    if (source) source->setVolume((std::sin(kTwoPi * VolumeTimer / VolumeTime) + 1.0f) * 0.5f * 0.8f + 0.2f);
    const float a = RotationTimer / RotationTime;
    transform()->setLocalPosition(vec3(std::sin(kTwoPi * a) * distance,
                                       std::cos(4.0f * kTwoPi * a) * distance * 0.5f,
                                       std::cos(kTwoPi * a) * distance * 1.5f));
    const float dt = Time::deltaTime();
    VolumeTimer += dt;
    RotationTimer += dt;
    // Subtracting the period instead of setting zero keeps the overshoot, so the motion does not
    // jump at the wrap.
    if (VolumeTimer >= VolumeTime) VolumeTimer -= VolumeTime;
    if (RotationTimer >= RotationTime) RotationTimer -= RotationTime;
}

}  // namespace ringshot
