/*
 * Simulates playback without a device by deriving each voice's position from a clock. No timer
 * runs: advance() brings a voice up to date whenever its mix changes or its state is queried, and
 * that is also when the end of a clip is noticed.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <cmath>
#include <utility>

#include "platform/engine/World.h"

namespace ringshot {

HeadlessAudioBackend::HeadlessAudioBackend(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        // Without a current world the clock stands at 0, so voices neither progress nor end.
        clock_ = [] { return World::hasCurrent() ? World::current().time().unscaledTime : 0.0; };
    }
}

VoiceId HeadlessAudioBackend::createVoice() {
    VoiceId id = next_++;
    voices_[id].stamp = clock_();
    return id;
}

void HeadlessAudioBackend::destroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

void HeadlessAudioBackend::advance(Voice& v) const {
    double now = clock_();
    double elapsed = now - v.stamp;
    // The stamp moves even for an idle voice or a clock that ran backwards, so that time is not
    // counted later.
    v.stamp = now;
    if (!v.playing || !v.clip || elapsed <= 0.0) return;
    v.position += elapsed * v.mix.pitch;
    double length = v.clip->length();
    if (v.position < length) return;
    if (v.mix.loop && length > 0.0) {
        // Keeps the overshoot: a 2-second loop that reaches 5.5 continues at 1.5, however many
        // rounds were passed between queries.
        v.position = std::fmod(v.position, length);
    } else {
        v.playing = false;
        v.position = 0.0;
    }
}

void HeadlessAudioBackend::setMix(VoiceId voice, const VoiceMix& mix) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    advance(it->second);  // the time so far ran at the old pitch
    it->second.mix = mix;
}

void HeadlessAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.clip = std::move(clip);
    // An empty or null clip leaves the voice stopped, so a loop of zero length is not started.
    v.playing = v.clip != nullptr && v.clip->frames() > 0;
    v.position = 0.0;
    // Without a fresh stamp, the time since the last update would count as already played.
    v.stamp = clock_();
}

void HeadlessAudioBackend::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = false;
    it->second.position = 0.0;
}

bool HeadlessAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    advance(it->second);
    return it->second.playing;
}

float HeadlessAudioBackend::time(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0f;
    // Updating first means a voice whose clip has just run out reports 0, not a position past the
    // end.
    advance(it->second);
    return static_cast<float>(it->second.position);
}

const VoiceMix* HeadlessAudioBackend::mix(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.mix;
}

}  // namespace ringshot
