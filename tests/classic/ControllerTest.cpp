/*
 * Scripts a gaze and a button against a ring of blocks and checks how the controller grabs,
 * throws, refuses and highlights. Most tests follow one cycle: fill the ring, aim, press to bring
 * a block into the hand cell, settle until it has arrived, then aim and press again to throw. The
 * outcome is read from the board's hand cell, from sound counts and from the explosions recorded
 * in the system's action list. The last test leaves the controller out and asks the blocks
 * directly how large an effect they would have on each other.
 */
#include "ClassicFixture.h"
#include "classic/view/MeshEffectAreaView.h"
#include "platform/render/TrailRenderer.h"

namespace ringshot::classic::test {
namespace {

using Rows = std::vector<std::string>;
using ClassicControl = ClassicWorld;

// A row's index is its y, so (3, 0) is red and (3, 3) is blue. The two red rows are kept apart by
// a green one, so they are separate groups of ten.
const Rows kStripes = {
    "rrrrrrrrrr", "gggggggggg", "rrrrrrrrrr", "bbbbbbbbbb", "yyyyyyyyyy",
};

TEST_F(ClassicControl, OnePressGrabsAndTheNextThrows) {
    fill(kStripes);
    aimAt(3, 0);
    PuzzleBlock* grabbed = at(3, 0);
    // Sound counts add up over the whole test, so each check compares with a count taken just
    // before the press.
    const int catches = sounds(SOUND::CATCH);
    press();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), grabbed);
    EXPECT_EQ(sounds(SOUND::CATCH), catches + 1);

    // Holding the button on does nothing more, even once the block has arrived and the gaze is on a
    // matching block.
    aimAt(6, 2);
    // The button is still down from the grab. Half a second brings the block to the hand and
    // leaves a red target under the gaze, so only the missing new press can hold the throw back.
    world.runFor(0.5);
    EXPECT_TRUE(grabbed->isTouchable());
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), grabbed);
    EXPECT_TRUE(system->actions.empty());

    // A throw needs a fresh press, so the button has to come up first. The hit at (6, 2) then
    // explodes the red row y = 2, which gives the count of ten.
    release();
    press();
    EXPECT_FALSE(grabbed->isLive());
    EXPECT_EQ(system->actions, (std::vector<RecordingSystem::Explosion>{{COLORTYPE::RED, 10}}));
    EXPECT_NE(grabbed->GetComponent<TrailRenderer>(), nullptr) << "a throw leaves a trail";
}

// The press is used up by the frame it happens in, even when nothing is aimed at. Moving the gaze
// onto a block with the button still down must not turn it into a grab.
TEST_F(ClassicControl, PressAtNothingOnlyLatchesTheButton) {
    fill(kStripes);
    aimAtSky();
    press();
    aimAt(3, 0);
    world.runFrames(3);
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr) << "the same press must not grab later";
    release();
    press();
    EXPECT_NE(board->PickBlock(PuzzleBoard::kHand), nullptr);
}

TEST_F(ClassicControl, MovingBlocksCannotBeGrabbedOrThrown) {
    board->MakeBlocks();  // every block is still flying into its cell
    aimAt(3, 0);
    world.runFrame();
    press();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr);
    release();

    // The aim is still on (3, 0), so the only change since the refused press is that the blocks
    // have come to rest.
    settle();
    press();
    release();
    PuzzleBlock* grabbed = board->PickBlock(PuzzleBoard::kHand);
    ASSERT_NE(grabbed, nullptr);
    // The next press proves something only while the block is still flying, so the test stops here
    // if it has already arrived.
    ASSERT_TRUE(grabbed->locked());
    // A press while it is still on its way to the hand throws nothing.
    aimAt(5, 0);
    press();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), grabbed);
    EXPECT_TRUE(grabbed->isLive());
    release();
}

// Runs the same throw at the sky under both values of ThrowFail_Enabled. When it is off the block
// stays in the hand, ready for another try, and the MISSION1 sound plays. When it is on the block
// is spent with the SHOT sound, but nothing explodes.
TEST_F(ClassicControl, ThrowAtNothingDependsOnThrowFailEnabled) {
    fill(kStripes);
    aimAt(3, 0);
    click();
    settle();
    PuzzleBlock* held = board->PickBlock(PuzzleBoard::kHand);
    ASSERT_NE(held, nullptr);
    aimAtSky();

    controller->ThrowFail_Enabled = false;
    const int refused = sounds(SOUND::MISSION1);
    press();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), held);
    EXPECT_TRUE(held->isTouchable());
    EXPECT_EQ(sounds(SOUND::MISSION1), refused + 1);
    EXPECT_EQ(held->GetComponent<TrailRenderer>(), nullptr);
    // Without this release the second half would have no new press to react to.
    release();

    controller->ThrowFail_Enabled = true;
    const int shots = sounds(SOUND::SHOT);
    press();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr);
    EXPECT_FALSE(held->isLive());
    EXPECT_EQ(sounds(SOUND::SHOT), shots + 1);
    EXPECT_TRUE(system->actions.empty());
}

// A click made under the lock is dropped and not kept for later. The aim never changes, so the
// second click succeeds only because the lock is gone.
TEST_F(ClassicControl, BoardLockIgnoresAllInput) {
    fill(kStripes);
    board->setBoardLocked(true);
    aimAt(3, 0);
    click();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr);
    board->setBoardLocked(false);
    click();
    EXPECT_NE(board->PickBlock(PuzzleBoard::kHand), nullptr);
}

TEST_F(ClassicControl, HighlightFollowsTheGazeAndHidesOnAThrow) {
    fill(kStripes);
    auto* area = static_cast<MeshEffectAreaView*>(ring.effectArea);
    // The view switches and scales this inner object, so its active flag and its scale tell what
    // the player sees: 0.25 for a target without effect and 0.5 for a single group.
    GameObject* shown = area->EffectArea.get();
    aimAt(3, 0);
    click();
    settle();
    aimAt(3, 3);  // blue: no effect for a red block
    world.runFrame();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FLOAT_EQ(shown->transform()->localScale().x, 0.25f);
    aimAt(7, 2);  // red: a single group
    world.runFrame();
    EXPECT_FLOAT_EQ(shown->transform()->localScale().x, 0.5f);
    aimAtSky();
    world.runFrame();
    EXPECT_FALSE(shown->activeSelf());
    // The sky has just hidden the highlight. It must be showing again before the press, or the
    // check that a throw hides it would pass for the wrong reason.
    aimAt(7, 2);
    world.runFrame();
    ASSERT_TRUE(shown->activeSelf());
    press();
    EXPECT_FALSE(shown->activeSelf());
    // The marker went to the aimed cell, facing the player.
    const vec3 marker = ring.selectMarker->transform()->localPosition();
    EXPECT_NEAR(math::distance(marker, view->getPosition(7, 2)), 0.0f, 1e-4f);
}

TEST_F(ClassicControl, HeldBlockSpinsUntilItLeavesTheHand) {
    fill(kStripes);
    aimAt(3, 0);
    click();
    settle();
    PuzzleBlock* held = board->PickBlock(PuzzleBoard::kHand);
    ASSERT_NE(held, nullptr);
    // Rotation is compared across a single frame, after settling, so the turn comes from the spin
    // in the hand and not from the flight there. The block must turn without drifting off the
    // hand.
    const quat before = held->transform()->localRotation();
    world.runFrame();
    const quat after = held->transform()->localRotation();
    EXPECT_GT(math::angle(before, after), 1.0f);
    EXPECT_NEAR(math::distance(held->transform()->position(), ring.hand->position()), 0.0f, 1e-4f);
}

// A reward item in its slot can be grabbed, but it is no target: a throw at it counts as a throw at
// nothing, and the item stays where it is.
TEST_F(ClassicControl, ThrowAtARewardItemInItsSlotIsAThrowAtNothing) {
    fill(kStripes);
    // Above the ring and far enough out that the aiming ray starts outside the item.
    const vec3 slotAt = eye + vec3(0.0f, 2.0f, 1.2f);
    PuzzleBlock* reward = slotItem(ITEMTYPE::SMALLBOMB, 0, slotAt);

    aimAt(3, 0);
    click();
    settle();
    PuzzleBlock* held = board->PickBlock(PuzzleBoard::kHand);
    ASSERT_NE(held, nullptr);
    // Taken after the grab, so the cell the held block came from is already accounted for and the
    // later comparison shows only what the throw did.
    const Rows before = snapshot();
    aimAtWorld(slotAt);
    world.runFrame();
    // The aim does reach the item and reports its slot cell. The throw is therefore refused
    // because of what is aimed at, not because the ray missed.
    EXPECT_EQ(controller->getInputToPosition(), (POSITION{PuzzleBoard::kSlotColumn, 0}));
    EXPECT_FALSE(ring.areaObject->activeSelf()) << "no highlight on a slot";

    controller->ThrowFail_Enabled = false;
    const int refused = sounds(SOUND::MISSION1);
    press();
    release();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), held);
    EXPECT_EQ(sounds(SOUND::MISSION1), refused + 1);

    controller->ThrowFail_Enabled = true;
    press();
    release();
    EXPECT_FALSE(held->isLive());
    EXPECT_TRUE(reward->isTouchable());
    EXPECT_EQ(reward->position(), (POSITION{PuzzleBoard::kSlotColumn, 0}));
    EXPECT_TRUE(system->actions.empty());
    EXPECT_EQ(snapshot(), before);

    // The item itself is grabbed like any block, and then thrown at the ring.
    settle();
    aimAtWorld(slotAt);
    click();
    settle();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), reward);
    // The bomb takes the aimed block with it, but the system's action list stays empty: that list
    // holds colour explosions, and an item throw adds none.
    aimAt(4, 2);
    click();
    EXPECT_FALSE(at(4, 2)->isLive());
    EXPECT_EQ(system->actions.size(), 0u);
}

// One pairing of a held block with a target colour, and the size of effect expected from it.
struct SizeCase {
    const char* held;  // a colour letter, or an item name
    COLORTYPE target;
    EFFECTSIZE size;
};

// For plain colours, the same colour gives SINGLE, an opposite such as g on MAGENTA gives SMALL,
// and an unrelated one such as y on RED gives NOEFFECT. For items the size follows the item type:
// both small and big time items give NONE.
TEST_F(ClassicControl, HighlightSizeOfEveryHeldBlock) {
    const SizeCase cases[] = {
        {"NOTITEM", COLORTYPE::RED, EFFECTSIZE::NOEFFECT}, {"TESTITEM", COLORTYPE::RED, EFFECTSIZE::NONE},
        {"SMALLBOMB", COLORTYPE::RED, EFFECTSIZE::SMALL},  {"SMALLPAINT", COLORTYPE::BLUE, EFFECTSIZE::SMALL},
        {"BIGBOMB", COLORTYPE::RED, EFFECTSIZE::BIG},      {"BIGPAINT", COLORTYPE::BLUE, EFFECTSIZE::BIG},
        {"SMALLTIME", COLORTYPE::RED, EFFECTSIZE::NONE},   {"BIGTIME", COLORTYPE::RED, EFFECTSIZE::NONE},
        {"r", COLORTYPE::RED, EFFECTSIZE::SINGLE},         {"c", COLORTYPE::RED, EFFECTSIZE::SMALL},
        {"k", COLORTYPE::WHITE, EFFECTSIZE::SMALL},        {"g", COLORTYPE::MAGENTA, EFFECTSIZE::SMALL},
        {"y", COLORTYPE::RED, EFFECTSIZE::NOEFFECT},       {"b", COLORTYPE::GREEN, EFFECTSIZE::NOEFFECT},
    };
    PuzzleBlock* target = view->CreateBlankBlock();
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.held);
        target->SetColor(c.target);
        // A new held block for each case keeps an item type set in one case from leaking into the
        // next. The target only changes colour, so it can be reused.
        PuzzleBlock* held = view->CreateBlankBlock();
        const std::string name = c.held;
        // Item names are longer than one character, so the length alone tells a colour letter from
        // an item name.
        if (name.size() == 1) {
            held->SetColor(colorOf(name[0]));
        } else {
            // Looks the item up by the name the board gives it, so the cases do not depend on the
            // numeric order of ITEMTYPE.
            for (int i = 0; i < 8; ++i)
                if (PuzzleBoard::ItemName(static_cast<ITEMTYPE>(i)) == name)
                    held->SetItemType(static_cast<ITEMTYPE>(i));
        }
        EXPECT_EQ(target->checkEffectiveSize(held), c.size);
    }
}

}  // namespace
}  // namespace ringshot::classic::test
