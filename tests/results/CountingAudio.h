/*
 * Wraps a headless backend in one that tallies plays by clip name and gives it to a real
 * AudioEngine, so sounds started through engine() can be read back with plays().
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"

namespace ringshot::test {

// A headless audio engine that counts how often each clip was started; the fixture installs it in its
// world (TestWorld::install).
class CountingAudio {
public:
    CountingAudio() {
        auto backend = std::make_unique<Backend>(plays_);
        engine_ = std::make_unique<AudioEngine>(std::move(backend));
    }
    // Deleting the copy also rules out an implicit move, which would leave the backend's reference
    // on the old object's map.
    CountingAudio(const CountingAudio&) = delete;
    CountingAudio& operator=(const CountingAudio&) = delete;

    AudioEngine* engine() { return engine_.get(); }

    int plays(const std::string& clip) const {
        // find adds no entry, so a clip that never started gives 0.
        auto it = plays_.find(clip);
        return it == plays_.end() ? 0 : it->second;
    }

private:
    class Backend final : public AudioBackend {
    public:
        explicit Backend(std::map<std::string, int>& plays) : plays_(plays) {}
        VoiceId createVoice() override { return inner_.createVoice(); }
        void destroyVoice(VoiceId voice) override { inner_.destroyVoice(voice); }
        void setMix(VoiceId voice, const VoiceMix& mix) override { inner_.setMix(voice, mix); }
        void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) override {
            // Counts before the move below empties clip; a null clip is forwarded uncounted.
            if (clip) ++plays_[clip->name()];
            inner_.play(voice, std::move(clip));
        }
        void stop(VoiceId voice) override { inner_.stop(voice); }
        bool isPlaying(VoiceId voice) const override { return inner_.isPlaying(voice); }
        float time(VoiceId voice) const override { return inner_.time(voice); }
        bool audible() const override { return false; }

    private:
        std::map<std::string, int>& plays_;
        HeadlessAudioBackend inner_;
    };

    // Declared before engine_ so it outlives the engine, whose backend refers to it.
    std::map<std::string, int> plays_;
    std::unique_ptr<AudioEngine> engine_;
};

}  // namespace ringshot::test
