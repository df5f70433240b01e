#include <deque>
#include <set>

#include "PrototypeFixture.h"
#include "RandomInputBot.h"
#include "app/PrototypeScenes.h"
#include "platform/engine/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBlockAnother2.h"
#include "prototypes/another/PuzzleBoardAnother.h"
#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/PuzzleB.h"
#include "prototypes/bracket/PuzzleBBoard.h"
#include "prototypes/bracket/PuzzleDBoard.h"
#include "prototypes/column/PuzzleE.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/small/PuzzleG.h"
#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBoard.h"

namespace ringshot::prototypes::test {
namespace {

// Two minutes of game time at 72 frames a second.
constexpr int kTwoMinutes = 8640;

// Every block sits in one cell only, and a bracketing block knows the cell it sits in.
template <class Board>
void expectConsistent(const Board& board, bool positionsKnown) {
    std::set<const void*> seen;
    for (int x = 0; x < board.width(); ++x)
        for (int y = 0; y < board.height(); ++y) {
            const auto* block = board.blockAt(x, y);
            if (!block) continue;
            EXPECT_TRUE(seen.insert(block).second) << "a block in two cells, again at " << x << "," << y;
            if (positionsKnown) {
                EXPECT_EQ(block->_position.X, x);
                EXPECT_EQ(block->_position.Y, y);
            }
        }
}

struct BotCase {
    const char* scene;
    std::uint32_t seed;
};

struct BotRun : PrototypeWorld, ::testing::WithParamInterface<BotCase> {};

TEST_P(BotRun, TwoMinutesOfRandomPlayEndWithoutAFaultAndKeepTheBoardSound) {
    const BotCase& c = GetParam();
    SceneRegistry registry;
    registerPrototypeScenes(registry);
    SceneManager scenes(world, registry);
    // The scene brings no camera of its own: this world's head is the one the bot turns.
    ASSERT_TRUE(scenes.LoadScene(c.scene, LoadSceneMode::Additive).IsValid());
    world.random().InitState(c.seed);
    RandomInputBot bot(c.seed);
    bot.setHead(head->transform());
    input.setBackend(&bot);

    std::set<const void*> hands;  // distinct blocks seen in hand: the hand cycle keeps going
    const auto handOf = [&]() -> const void* {
        if (auto* b = world.findObjectOfType<PuzzleBBoard>()) return b->mHands.get();
        if (auto* b = world.findObjectOfType<PuzzleBoardAnother2>()) return b->mHands.get();
        return nullptr;
    };
    // The column-filling and small pieces are objects of their own, whose memory a later piece may
    // reuse; each new piece also moves the queue on, which counts them surely.
    int dealt = 0;
    std::deque<int> queue;
    const auto queueOf = [&]() -> const std::deque<int>* {
        if (auto* b = world.findObjectOfType<PuzzleEBoard>()) return &b->PresetList;
        if (auto* b = world.findObjectOfType<PuzzleGBoard>()) return &b->PresetList;
        return nullptr;
    };
    for (int frame = 0; frame < kTwoMinutes; ++frame) {
        world.runFrame();
        if (frame % 8 == 0)
            if (const void* hand = handOf()) hands.insert(hand);
        if (const std::deque<int>* now = queueOf(); now && !now->empty() && *now != queue) {
            ++dealt;
            queue = *now;
        }
    }
    EXPECT_GT(bot.presses(), 500);
    EXPECT_LT(world.objectCount(), 3000u) << "blocks pile up";
    if (auto* board = world.findObjectOfType<PuzzleBBoard>()) {
        expectConsistent(*board, true);
        EXPECT_GT(hands.size(), 1u);
    } else if (auto* column = world.findObjectOfType<PuzzleEBoard>()) {
        // The 60 s games restart by themselves: the second one is under way. A piece of mode F whose
        // clock runs out while the gaze is off the ring stays for the rest of its game, which this
        // player does now and then.
        expectConsistent(*column, true);
        const bool modeF = std::string(c.scene) == "PuzzleF";
        EXPECT_GE(dealt, modeF ? 2 : 10);
        EXPECT_TRUE(world.findObjectOfType<PuzzleE>()->gameWork);
    } else if (auto* small = world.findObjectOfType<PuzzleGBoard>()) {
        expectConsistent(*small, true);
        EXPECT_GT(dealt, 100) << "a drop at least every 2.5 s";
        EXPECT_GT(Debug::count("0") + Debug::count("1") + Debug::count("2"), 20) << "drops were made";
    } else if (auto* another2 = world.findObjectOfType<PuzzleBoardAnother2>()) {
        expectConsistent(*another2, false);
        EXPECT_GT(hands.size(), 20u);
    } else {
        auto* another = world.findObjectOfType<PuzzleBoardAnother>();
        ASSERT_NE(another, nullptr);
        expectConsistent(*another, true);
        EXPECT_GT(Debug::count("pick"), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BotRun,
                         ::testing::Values(BotCase{"PuzzleB", 11}, BotCase{"PuzzleC", 12},
                                           BotCase{"PuzzleD", 13}, BotCase{"PuzzleE", 16},
                                           BotCase{"PuzzleF", 17}, BotCase{"PuzzleG", 18},
                                           BotCase{"PuzzleAnother", 14}, BotCase{"PuzzleAnother2", 15}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(PrototypeWorld, ModeDSceneIsAModeBRootWithTheGrowingBoard) {
    SceneRegistry registry;
    registerPrototypeScenes(registry);
    for (const char* name : {"MainCamera", "PuzzleB", "PuzzleC", "PuzzleD", "PuzzleE", "PuzzleF", "PuzzleG",
                             "PuzzleAnother", "PuzzleAnother2"})
        EXPECT_TRUE(registry.contains(name)) << name;
    SceneManager scenes(world, registry);
    ASSERT_TRUE(scenes.LoadScene("PuzzleD", LoadSceneMode::Additive).IsValid());
    world.runFrame();
    auto* root = world.findObjectOfType<PuzzleB>();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<PuzzleDBoard*>(root->Board.get()), nullptr);
    EXPECT_NE(root->Board->mHands.get(), nullptr);
}

}  // namespace
}  // namespace ringshot::prototypes::test
