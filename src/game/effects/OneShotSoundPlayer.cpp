/*
 * Turns an event number into a short-lived object that plays one clip. The playEvent variants look
 * the clip up with clipOf(), choose a position and end in makePlayer(), which sets up the source,
 * starts it and schedules the object's removal. The delayed variant waits in a coroutine first and
 * then joins the same path.
 */
#include "game/effects/OneShotSoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace ringshot {

Transform* OneShotSoundPlayer::mainCamera() {
    Camera* camera = Camera::main();
    return camera != nullptr ? camera->transform() : nullptr;
}

// With 13 clips, events 0 to 12 give an entry, while -1 and 13 give null, which makePlayer() turns
// into no sound.
std::shared_ptr<const AudioClip> OneShotSoundPlayer::clipOf(int event) const {
    if (event < 0 || static_cast<std::size_t>(event) >= mEffect.size()) return nullptr;
    return mEffect[static_cast<std::size_t>(event)];
}

GameObject* OneShotSoundPlayer::makePlayer(std::shared_ptr<const AudioClip> clip, const vec3& pos,
                                           float pitch) {
    if (!clip) return nullptr;
    GameObject* player = GameObject::Create("one shot audio");
    player->transform()->setPosition(pos);
    auto* source = player->AddComponent<AudioSource>();
    source->setOutputAudioMixerGroup(group);
    source->setClip(clip);
    source->setMinDistance(6.0f);
    source->setMaxDistance(10.0f);
    source->setSpatialBlend(1.0f);
    source->setPitch(pitch);
    source->Play();
    // The clip's length is not divided by the pitch, so an object played at pitch 2 stays just as
    // long as one at pitch 1.
    Destroy(player, clip->length());
    return player;
}

GameObject* OneShotSoundPlayer::makeAudioClip(std::shared_ptr<const AudioClip> clip, const vec3& pos) {
    return makePlayer(std::move(clip), pos, 1.0f);
}

GameObject* OneShotSoundPlayer::makeAudioClipUp(std::shared_ptr<const AudioClip> clip, const vec3& pos) {
    return makePlayer(std::move(clip), pos, 2.0f);
}

void OneShotSoundPlayer::playEvent(int event) {
    // Without a main camera there is nowhere to put the sound; such scenes are not meant to call this.
    if (Transform* camera = mainCamera()) makeAudioClip(clipOf(event), camera->position());
}

void OneShotSoundPlayer::playEvent(int event, const vec3& pos) {
    makeAudioClip(clipOf(event), pos);
}

void OneShotSoundPlayer::playEvent(int event, const vec3& pos, float delay) {
    StartCoroutine(delayPlay(event, pos, delay));
}

void OneShotSoundPlayer::playEventUp(int event) {
    makeAudioClipUp(clipOf(event), vec3(0.0f));
}

// Takes `pos` by value because the coroutine goes on after its caller has returned; a reference
// could dangle once the wait is over.
Routine OneShotSoundPlayer::delayPlay(int event, vec3 pos, float delay) {
    co_await WaitForSeconds(delay);
    playEvent(event, pos);
}

}  // namespace ringshot
