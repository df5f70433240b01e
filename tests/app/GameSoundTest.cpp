// A whole game heard through OpenAL Soft's loopback device: the built-in player plays a long game (the
// one of the first seeds that lasts longest, with the most lines and combos) while every frame's share of
// the mix is rendered and measured.

#include <gtest/gtest.h>

#include <cmath>

#include "app/Runtime.h"
#include "game/bot/AutoPlayer.h"
#include "game/effects/BGMPlayer.h"
#include "game/loop/PuzzleR.h"
#include "game/scenes/GameScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {
namespace {

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 72.0;
constexpr std::uint32_t kLongGameSeed = 3;  // about 216 s of play time
// A step of -1 dB in amplitude: 10^(-1/20) is about 0.891, so the peak must keep roughly a tenth
// of full scale free.
const float kMinusOneDb = std::pow(10.0f, -1.0f / 20.0f);

TEST(GameSound, AWholeGameStaysBelowFullScaleAndTheMusicLastsIt) {
    // This device merely tests for the extension and is dropped before the condition ends; the
    // runtime opens its own through the factory below.
    if (!OpenALAudioBackend::openLoopback(kRate)) GTEST_SKIP() << "OpenAL Soft without ALC_SOFT_loopback";
    Debug::setEcho(false);
    OpenALAudioBackend* device = nullptr;
    Runtime::Options options;
    options.fixedFrame = kFrame;
    options.seed = kLongGameSeed;
    // Ownership goes to the runtime. The raw pointer kept in device is what lets the test call
    // render(), and it must already be set when the Runtime constructor returns.
    options.audioBackend = [&device]() -> std::unique_ptr<AudioBackend> {
        auto loopback = OpenALAudioBackend::openLoopback(kRate);
        device = loopback.get();
        return loopback;
    };
    SceneRegistry registry;
    registerGameScenes(registry);
    Runtime runtime(options, registry);
    ASSERT_NE(device, nullptr);
    runtime.scenes().LoadScene("MainCamera", LoadSceneMode::Additive);
    AutoPlayer bot(AutoPlayer::Strategy::Planner, kLongGameSeed);
    runtime.input().setBackend(&bot);
    runtime.scenes().LoadScene("GameStage", LoadSceneMode::Additive);
    Ref<PuzzleR> game(runtime.world().findObjectOfType<PuzzleR>());
    ASSERT_TRUE(game);
    bot.setGame(game.get());

    float loudest = 0.0f;
    double loudestAt = 0.0;
    std::int64_t clipped = 0;
    double rendered = 0.0;  // seconds of audio so far, kept level with the game's clock
    bool musicAt215 = false;
    bool passed215 = false;
    // The cap is 72 * 400 = 28800 frames, or 400 s of game, so a game that never ends fails the
    // result check instead of hanging the test.
    for (std::int64_t frame = 0; game && game->resultCount() == 0 && frame < 72 * 400; ++frame) {
        runtime.step();
        const double due = static_cast<double>(frame + 1) * kFrame;
        // A frame is 44100 / 72 = 612.5 samples, which cannot be rendered as such. Rounding
        // against the running total rather than per frame carries the half over, so two frames
        // together come to 1225 samples and the audio never drifts from the game's clock.
        const auto frames = static_cast<std::size_t>(std::llround((due - rendered) * kRate));
        rendered += static_cast<double>(frames) / kRate;
        for (float sample : device->render(frames)) {
            const float level = std::abs(sample);
            if (level >= 1.0f) ++clipped;
            if (level > loudest) {
                loudest = level;
                loudestAt = rendered;
            }
        }
        // The music is looked at once, in the first frame whose play time reaches 215 s; passed215
        // also tells later that the game got that far.
        if (!passed215 && game && game->PlayTime() >= 215.0f) {
            passed215 = true;
            const BGMPlayer* music = game->m_BGMPlayer.get();
            musicAt215 = music && music->m_BGMComponent && music->m_BGMComponent->isPlaying();
        }
    }
    // Checked first, because the lines below read the game's result and play time through it.
    ASSERT_TRUE(game);
    EXPECT_EQ(game->resultCount(), 1) << "the game did not end";
    ASSERT_TRUE(passed215) << "the game lasted only " << game->PlayTime() << " s";
    EXPECT_TRUE(musicAt215) << "the music had ended before 215 s of play";
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(loudest, kMinusOneDb) << "peak " << 20.0f * std::log10(loudest) << " dBFS at " << loudestAt
                                    << " s";
    // The bot is declared after the runtime and so is destroyed before it; the input must let go
    // of it first.
    runtime.input().setBackend(nullptr);
    Debug::setEcho(true);
}

}  // namespace
}  // namespace ringshot
