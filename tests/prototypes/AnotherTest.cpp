#include <set>

#include "PrototypeFixture.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBlockAnother2.h"
#include "prototypes/another/PuzzleBoardAnother.h"
#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/another/PuzzleViewAnother.h"
#include "prototypes/another/PuzzleViewAnother2.h"

namespace ringshot::prototypes::test {
namespace {

// Neighbours never share a colour: no group forms by chance (40 columns keep the parity across the wrap).
COLORTYPE quiet(int x, int y) {
    return static_cast<COLORTYPE>(4 + x % 2 + 2 * (y % 2));
}

struct AnotherWorld : PrototypeWorld {
    void begin() {
        lookAt(vec3(0.0f, 0.0f, 6.0f));  // facing column 0
        GameObject* root = start(Mode::Another);
        board = root->GetComponentInChildren<PuzzleBoardAnother>();
        view = root->GetComponentInChildren<PuzzleViewAnother>();
        ASSERT_NE(board, nullptr);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 6; ++y) board->changeColor(x, y, quiet(x, y));
    }
    PuzzleBoardAnother* board = nullptr;
    PuzzleViewAnother* view = nullptr;
};

TEST_F(AnotherWorld, StartsFullWithTheQueueShown) {
    begin();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_NE(board->blockAt(x, y), nullptr);
    EXPECT_EQ(board->mFillBlocks.size(), 10u);
}

TEST_F(AnotherWorld, APickMakingThreeAcrossTheWrapRemovesThemAndTwoStay) {
    begin();
    struct Case {
        const char* what;
        std::vector<POSITION> red;  // besides the picked cell (1, 2)
        bool removed;
    };
    const Case cases[] = {
        {"three through columns 39, 0 and 1", {{39, 2}, {0, 2}}, true},
        {"two", {{0, 2}}, false},
        {"four, one above", {{0, 2}, {0, 3}, {39, 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 6; ++y) {
                if (!board->blockAt(x, y)) board->pushBlock(x, y, quiet(x, y));
                board->changeColor(x, y, quiet(x, y));
            }
        for (const POSITION& cell : c.red) board->changeColor(cell.X, cell.Y, COLORTYPE::RED);
        board->mFillBlocks.front() = COLORTYPE::RED;
        board->pickBlock(1, 2);
        EXPECT_EQ(board->blockAt(1, 2) == nullptr, c.removed);
        for (const POSITION& cell : c.red) EXPECT_EQ(board->blockAt(cell.X, cell.Y) == nullptr, c.removed);
        EXPECT_EQ(board->mFillBlocks.size(), 10u);
    }
}

TEST_F(AnotherWorld, TheGazePicksTheBlockItLooksAt) {
    begin();
    PuzzleBlockAnother* before = board->blockAt(3, 2);
    const COLORTYPE next = board->mFillBlocks.front();
    lookAt(view->transform()->TransformPoint(view->GetBlockPosition(3, 2)));
    click();
    EXPECT_TRUE(Debug::contains("pick"));
    ASSERT_NE(board->blockAt(3, 2), nullptr);
    EXPECT_NE(board->blockAt(3, 2), before);
    EXPECT_EQ(board->getColor(3, 2), next);
}

// A pick takes the queue's next colour without drawing one: the only draws are the new block's look
// and the colour that tops the queue up again, so a seeded run stays on its sequence.
TEST_F(AnotherWorld, APickDrawsOnlyTheNewBlocksLookAndTheQueuesTopUp) {
    begin();
    board->mFillBlocks.front() = quiet(3, 2);
    Random expected = world.random();
    board->pickBlock(3, 2);
    ASSERT_EQ(board->getColor(3, 2), quiet(3, 2));
    ASSERT_EQ(board->mFillBlocks.size(), 10u);
    expected.next();  // the block's template
    expected.next();  // the colour at the queue's end
    EXPECT_EQ(world.random().next(), expected.next());
}

TEST_F(AnotherWorld, EmptyCellsAreRefilledOnlyOutsideTheColumnsInView) {
    begin();
    const auto empty = [&](int x) {
        for (int y = 0; y < 6; ++y) board->removeBlock(x, y);
    };
    const auto filled = [&](int x) {
        int n = 0;
        for (int y = 0; y < 6; ++y) n += board->blockAt(x, y) != nullptr;
        return n;
    };
    for (int x : {34, 39, 0, 5, 6, 33}) empty(x);
    world.runFrames(3);
    // Facing column 0: columns 34 to 5 are in view and stay empty.
    for (int x : {34, 39, 0, 5}) EXPECT_EQ(filled(x), 0) << x;
    for (int x : {6, 33}) EXPECT_EQ(filled(x), 6) << x;

    // Facing column 10 (90 degrees to the right), the refilled columns are 16 to 3.
    lookAt(vec3(6.0f, 0.0f, 0.0f));
    world.runFrame();
    for (int x : {34, 39, 0}) EXPECT_EQ(filled(x), 6) << x;
    EXPECT_EQ(filled(5), 0);
}

TEST_F(AnotherWorld, ColumnFacedIsTheNearestAtAnyAngle) {
    begin();
    const std::pair<float, int> cases[] = {{0.0f, 0},   {4.4f, 0},   {4.6f, 1},
                                           {90.0f, 10}, {358.0f, 0}, {351.0f, 39}};
    for (const auto& [angle, column] : cases) EXPECT_EQ(view->GetAngleToXIndex(angle), column) << angle;
}

// The press only counts while the gaze is on a block, so a release given while looking away is not
// seen: the next press only ends that one, and the press after it picks.
TEST_F(AnotherWorld, APressReleasedWhileLookingAwayIsEndedBeforeTheNextPick) {
    begin();
    const vec3 cell = view->transform()->TransformPoint(view->GetBlockPosition(3, 2));
    lookAt(cell);
    press();
    ASSERT_EQ(Debug::count("pick"), 1);
    lookAt(vec3(0.0f, 100.0f, 0.0f));
    release();
    lookAt(cell);
    click();
    EXPECT_EQ(Debug::count("pick"), 1);
    click();
    EXPECT_EQ(Debug::count("pick"), 2);
}

struct Another2World : PrototypeWorld {
    void begin() {
        GameObject* root = start(Mode::Another2);
        board = root->GetComponentInChildren<PuzzleBoardAnother2>();
        view = root->GetComponentInChildren<PuzzleViewAnother2>();
        ASSERT_NE(board, nullptr);
    }
    void throwAt(int x, int y) {
        lookAt(view->transform()->TransformPoint(view->GetBlockPosition(x, y)));
        click();
    }
    PuzzleBoardAnother2* board = nullptr;
    PuzzleViewAnother2* view = nullptr;
};

TEST_F(Another2World, StartsAsACheckerboardWithABlockComingIntoTheHand) {
    begin();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(board->blockAt(x, y) == nullptr, x % 2 == y % 2) << x << "," << y;
    EXPECT_NE(board->mHands.get(), nullptr);
    EXPECT_FALSE(board->ThrowableFlag);
}

TEST_F(Another2World, AThrowIsIgnoredDuringTheHandInAndTheMomentAfter) {
    begin();
    Ref<PuzzleBlockAnother2> held = board->mHands;
    // 0.25 s flying in and 0.2 s more: about 32 frames; keep clicking through 0.42 s.
    for (int i = 0; i < 15; ++i) {
        throwAt(0, 0);
        EXPECT_EQ(board->mHands.get(), held.get()) << "click " << i;
    }
    EXPECT_EQ(board->blockAt(0, 0), nullptr);
    world.runFor(0.1);
    ASSERT_TRUE(board->ThrowableFlag);
    throwAt(0, 0);
    EXPECT_EQ(board->mHands.get(), nullptr);
    EXPECT_EQ(board->blockAt(0, 0), held.get());
}

TEST_F(Another2World, ThrowsFillEmptyCellsReplaceBlocksAndClearGroups) {
    begin();
    world.runFor(0.5);
    // Onto an empty cell.
    Ref<PuzzleBlockAnother2> first = board->mHands;
    first->_color = COLORTYPE::WHITE;
    for (const POSITION& cell : {POSITION(1, 2), POSITION(3, 2), POSITION(2, 1), POSITION(2, 3)})
        board->changeColor(cell.X, cell.Y, COLORTYPE::BLACK);
    throwAt(2, 2);
    world.runFor(0.8);
    EXPECT_EQ(board->blockAt(2, 2), first.get());
    // Onto a block, which goes.
    Ref<PuzzleBlockAnother2> occupant = board->blockAt(3, 2);
    ASSERT_TRUE(occupant);
    Ref<PuzzleBlockAnother2> second = board->mHands;
    second->_color = COLORTYPE::WHITE;
    board->changeColor(2, 2, COLORTYPE::BLACK);
    board->changeColor(3, 3, COLORTYPE::BLACK);
    throwAt(3, 2);
    world.runFor(0.8);
    EXPECT_FALSE(occupant);
    EXPECT_EQ(board->blockAt(3, 2), second.get());
    // A third red joins two: all three go, and nothing else.
    Ref<PuzzleBlockAnother2> third = board->mHands;
    third->_color = COLORTYPE::RED;
    board->changeColor(2, 1, COLORTYPE::RED);
    board->changeColor(3, 0, COLORTYPE::RED);
    board->changeColor(4, 1, COLORTYPE::BLACK);
    throwAt(3, 1);
    ASSERT_EQ(board->blockAt(3, 1), third.get());
    world.runFor(0.8);
    for (const POSITION& cell : {POSITION(3, 1), POSITION(2, 1), POSITION(3, 0)})
        EXPECT_EQ(board->blockAt(cell.X, cell.Y), nullptr) << cell.X << "," << cell.Y;
    EXPECT_FALSE(third);
    EXPECT_EQ(board->blockAt(3, 2), second.get());
}

// The two rings read and fill cells by the same rules but for an empty colour: "Another" makes a block
// of it, "Another2" leaves the cell empty. Outside the grid both log the bare message, without the cell.
TEST_F(PrototypeWorld, AnotherBoardsPushNoColourAndReadOutsideTheGridEachTheirWay) {
    GameObject* another = start(Mode::Another);
    GameObject* another2 = start(Mode::Another2);
    const auto check = [&](auto* board, bool blockForNone) {
        ASSERT_NE(board, nullptr);
        board->removeBlock(0, 0);
        board->pushBlock(0, 0, COLORTYPE::NONE);
        EXPECT_EQ(board->blockAt(0, 0) != nullptr, blockForNone);
        EXPECT_EQ(board->getColor(0, 0), COLORTYPE::NONE);
        Debug::clear();
        EXPECT_EQ(board->getColor(0, 6), COLORTYPE::NONE);
        EXPECT_EQ(board->getColor(-1, 0), COLORTYPE::NONE);
        EXPECT_EQ(Debug::count("the cell is outside the board"), 2);
    };
    {
        SCOPED_TRACE("Another");
        check(another->GetComponentInChildren<PuzzleBoardAnother>(), true);
    }
    {
        SCOPED_TRACE("Another2");
        check(another2->GetComponentInChildren<PuzzleBoardAnother2>(), false);
    }
}

}  // namespace
}  // namespace ringshot::prototypes::test
