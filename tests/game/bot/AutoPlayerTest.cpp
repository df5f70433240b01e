/*
 * Lets the built-in player play whole games, and measures how well it does and whether a game can
 * be repeated. playOnce builds a fresh BotGame for a seed, play feeds the bot's input to the game
 * frame by frame until the game ends or the frame limit is reached, and the result comes back as
 * an Outcome. The tests then compare the Planner strategy with Random, and two runs of the same
 * seed with one another.
 */
#include <numeric>

#include "game/bot/AutoPlayer.h"
#include "game/loop/GameFixture.h"

namespace ringshot::test {
namespace {

// Whole games are slow under the sanitizers; the normal build plays ten games and replays a whole one.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPlannerSeeds = 1;
constexpr int kReplayFrames = 72 * 30;
#else
constexpr int kPlannerSeeds = 10;
constexpr int kReplayFrames = 72 * 600;
#endif

struct Outcome {
    int score = 0;
    int lines = 0;
    int shots = 0;
    int failedShots = 0;
    double playtime = 0;
    bool ended = false;
    // Compares playtime exactly, with no tolerance, so a replay must match to the last frame.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// One whole game with the built-in player as the only input.
class BotGame : public GameFixture {
public:
    explicit BotGame(std::uint32_t seed) : GameFixture(seed) {}
    // The fixture is built by hand to run several games in one test; gtest's pure virtual TestBody
    // needs a body for that.
    void TestBody() override {}

    Outcome play(AutoPlayer::Strategy strategy, std::uint32_t seed, int maxFrames = 72 * 600) {
        AutoPlayer bot(strategy, seed);
        bot.setGame(game);
        input.setBackend(&bot);
        // A game lasts 100 s plus its time bonuses; ten minutes bounds one that would not end.
        for (int frame = 0; frame < maxFrames && game->isGamePlaying(); ++frame) world.runFrame();
        // The bot is a local object, so the input must let go of it before play returns.
        input.setBackend(nullptr);
        Outcome outcome;
        outcome.ended = !game->isGamePlaying();
        outcome.score = game->Score();
        outcome.lines = game->stats().lines;
        outcome.shots = game->stats().shots;
        outcome.failedShots = game->stats().failedShots;
        outcome.playtime = game->PlayTime();
        return outcome;
    }
};

Outcome playOnce(AutoPlayer::Strategy strategy, std::uint32_t seed, int maxFrames = 72 * 600) {
    BotGame game(seed);
    return game.play(strategy, seed, maxFrames);
}

TEST(AutoPlayer, FinishesEveryGameAndClearlyBeatsRandomShots) {
    std::vector<Outcome> planner;
    for (std::uint32_t seed = 1; seed <= static_cast<std::uint32_t>(kPlannerSeeds); ++seed) {
        planner.push_back(playOnce(AutoPlayer::Strategy::Planner, seed));
        const Outcome& o = planner.back();
        EXPECT_TRUE(o.ended) << "seed " << seed;
        EXPECT_GT(o.lines, 20) << "seed " << seed;
        // Integer division rounds the limit down: 59 shots allow 5 failures.
        EXPECT_LE(o.failedShots, o.shots / 10) << "seed " << seed;
    }
    std::vector<Outcome> random;
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        random.push_back(playOnce(AutoPlayer::Strategy::Random, seed));

    auto mean = [](const std::vector<Outcome>& outcomes, int Outcome::*field) {
        double sum = 0;
        for (const Outcome& o : outcomes) sum += o.*field;
        return sum / static_cast<double>(outcomes.size());
    };
    const double plannerScore = mean(planner, &Outcome::score);
    const double randomScore = mean(random, &Outcome::score);
    const double plannerLines = mean(planner, &Outcome::lines);
    const double randomLines = mean(random, &Outcome::lines);
    std::printf("planner: mean score %.0f, mean lines %.1f over %zu games\n", plannerScore, plannerLines,
                planner.size());
    std::printf("random:  mean score %.0f, mean lines %.1f over %zu games\n", randomScore, randomLines,
                random.size());
    // The floor of 1 keeps the demand meaningful when random play scores zero or less: the planner
    // must then still exceed 10.
    EXPECT_GT(plannerScore, 10.0 * std::max(randomScore, 1.0));
    EXPECT_GT(plannerLines, 10.0 * std::max(randomLines, 1.0));
}

TEST(AutoPlayer, SameSeedSameGame) {
    const Outcome first = playOnce(AutoPlayer::Strategy::Planner, 42, kReplayFrames);
    const Outcome second = playOnce(AutoPlayer::Strategy::Planner, 42, kReplayFrames);
    // Without this, two games in which nothing happened would pass as equal.
    EXPECT_GT(first.shots, 5);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace ringshot::test
