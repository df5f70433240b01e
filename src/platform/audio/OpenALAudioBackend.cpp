#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/error.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ringshot {

struct OpenALAudioBackend::Native {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool floatBuffers = false;
};

namespace {

// One-shot effects overlap without a limit, so ask for more sources than OpenAL's default.
constexpr ALCint monoSources = 512;
// The master bus: the effects peak near full scale each and the music at 0.55, and the busiest moments
// of a game (a line, a combo and the shot's sounds over the music) add up to about +3.6 dB; 6 dB down
// keeps a whole game below -1 dBFS. On a real device OpenAL Soft's output limiter stays on behind it,
// so nothing clips even when more fires at once than a game does; the loopback device goes without
// (the limiter looks ahead, which delays the output), so what it renders is the mix itself.
constexpr ALfloat masterGain = 0.5f;

// ALSA reports every device it fails to find on standard error, ten lines on a machine without a sound
// card; a missing device is no error to the game (it plays silently and says so once).
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Native> native, bool loopback, int sampleRate)
    : native_(std::move(native)), loopback_(loopback), sampleRate_(sampleRate) {
    bind();
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, masterGain);
    native_->floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openDevice() {
    snd_lib_error_set_handler(ignoreAlsaError);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    const ALCint attributes[] = {ALC_MONO_SOURCES, monoSources, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    native->device = device;
    native->context = context;
    ALCint frequency = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(native), false, frequency));
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openLoopback(int sampleRate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoop == nullptr || supported == nullptr || render == nullptr) return nullptr;
    ALCdevice* device = openLoop(nullptr);
    if (device == nullptr) return nullptr;
    if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo panning: HRTF would colour the measurements and differ between machines.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 monoSources,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    native->device = device;
    native->context = context;
    native->renderSamples = render;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(native), true, sampleRate));
}

OpenALAudioBackend::~OpenALAudioBackend() {
    bind();
    for (auto& [id, voice] : voices_) {
        if (voice.source != 0) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(native_->context);
    alcCloseDevice(native_->device);
}

void OpenALAudioBackend::bind() const {
    if (alcGetCurrentContext() != native_->context) alcMakeContextCurrent(native_->context);
}

VoiceId OpenALAudioBackend::createVoice() {
    bind();
    Voice voice;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
        voice.source = source;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    VoiceId id = next_++;
    voices_[id] = voice;
    return id;
}

void OpenALAudioBackend::destroyVoice(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    bind();
    if (it->second.source != 0) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
}

void OpenALAudioBackend::setMix(VoiceId id, const VoiceMix& mix) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.source == 0) return;
    bind();
    ALuint s = it->second.source;
    alSourcef(s, AL_GAIN, std::max(0.0f, mix.gain));
    alSourcef(s, AL_PITCH, std::clamp(mix.pitch, 0.0f, 16.0f));
    alSourcei(s, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    if (mix.spatial) {
        // The one place engine space meets OpenAL's right-handed space: +Z ahead becomes -Z ahead.
        alSource3f(s, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    } else {
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

unsigned OpenALAudioBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    std::span<const float> samples = clip->samples();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    auto bytes = static_cast<ALsizei>(samples.size());
    // Long clips (music) go in as 16-bit: half the memory, and nobody hears the difference. Short
    // effects keep their float samples exactly.
    constexpr std::size_t longClipFrames = 10 * 44100;
    if (native_->floatBuffers && samples.size() < longClipFrames) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(), bytes * ALsizei(sizeof(float)),
                     clip->sampleRate());
    } else {
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), bytes * ALsizei(sizeof(std::int16_t)),
                     clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALAudioBackend::play(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.source == 0) return;
    bind();
    ALuint s = it->second.source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    if (!clip || clip->frames() == 0) return;
    ALuint buffer = bufferFor(clip);
    if (buffer == 0) return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(s);
}

void OpenALAudioBackend::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.source == 0) return;
    bind();
    alSourceStop(it->second.source);
}

bool OpenALAudioBackend::isPlaying(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.source == 0) return false;
    bind();
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALAudioBackend::time(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.source == 0) return 0.0f;
    bind();
    ALfloat seconds = 0.0f;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

std::vector<float> OpenALAudioBackend::render(std::size_t frames) {
    if (!loopback_ || frames == 0) return {};
    bind();
    std::vector<float> out(frames * 2);
    // Render in slices so a long request does not hand OpenAL one enormous buffer.
    constexpr std::size_t slice = 4096;
    for (std::size_t done = 0; done < frames; done += slice) {
        auto count = static_cast<ALCsizei>(std::min(slice, frames - done));
        native_->renderSamples(native_->device, out.data() + done * 2, count);
    }
    return out;
}

}  // namespace ringshot
