/*
 * Checks that each world keeps a flow of its own: GameFlow::instance() answers for the world whose
 * scope is open, is null before a flow wakes and is null again once that flow's object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "game/loop/GameFlow.h"
#include "platform/engine/GameObject.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// The least flow there is: it becomes the world's flow when it wakes and counts the game's requests.
class CountingFlow : public GameFlow {
public:
    void Awake() override { becomeInstance(); }
    void GameOver() override { ++gameOvers; }
    void ReGame() override {}
    void ExitGame() override {}
    int gameOvers = 0;
};

TEST(GameFlow, EachWorldReachesItsOwnFlowAndNoneOnceItIsDestroyed) {
    TestWorld first;
    // Declared outside the block because the end of the test compares the first world's flow with
    // it again.
    CountingFlow* flow = nullptr;
    {
        World::Scope in(first.world());
        EXPECT_EQ(GameFlow::instance(), nullptr) << "no flow before one wakes";
        flow = GameObject::Create("Flow")->AddComponent<CountingFlow>();
        ASSERT_EQ(GameFlow::instance(), flow);
    }
    TestWorld second;
    {
        World::Scope in(second.world());
        EXPECT_EQ(GameFlow::instance(), nullptr) << "another world's flow is not this world's";
    }
    // Back in the first world, its flow must still be there although another world was current
    // meanwhile.
    World::Scope in(first.world());
    ASSERT_EQ(GameFlow::instance(), flow);
    GameFlow::instance()->GameOver();
    EXPECT_EQ(flow->gameOvers, 1);
    DestroyImmediate(flow->gameObject());
    EXPECT_EQ(GameFlow::instance(), nullptr);
}

}  // namespace
}  // namespace ringshot
