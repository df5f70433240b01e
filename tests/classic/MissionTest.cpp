/*
 * Checks classic missions from the bare step counter up to the panels of a running game. The plain
 * tests build a mission, a view or a placeholder on their own, while the fixture tests start a
 * game on fixed rows, plant known missions with setMission and report explosions through
 * game->Action. A mission's step changes inside Action, so it is read straight away; the panel's
 * text is read after a world frame has run. Rewards need settle() before their position is checked
 * or they are grabbed.
 */
#include "GameFixture.h"
#include "classic/mission/MeshMissionView.h"
#include "classic/mission/WildObject.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic::test {
namespace {

using Rows = std::vector<std::string>;

// Explosions that advance missions are reported by hand through game->Action, so missions can be
// stepped without matching blocks on these rows.
const Rows kStripes = {
    "rrrrrrrrrr", "gggggggggg", "rrrrrrrrrr", "bbbbbbbbbb", "yyyyyyyyyy",
};

// Gives one mission step per letter, in order and with repeats kept: "rrb" becomes red, red, blue.
std::vector<COLORTYPE> colors(const std::string& letters) {
    std::vector<COLORTYPE> list;
    for (char letter : letters) list.push_back(colorOf(letter));
    return list;
}

TEST(ClassicMissionBase, StepsAdvanceOnTheNextColourAndResetOnAnyOther) {
    struct Case {
        const char* mission;
        const char* explosions;
        // The ClearIndex expected once all the explosions are in, which equals the mission's
        // length when it is cleared.
        int step;
    };
    // A wrong colour is used up by the reset and not tried again as a first step. So "kcwmk" ends
    // at 0 although k is the first colour, and "rrrr" goes 1, 2, 0, 1. In "gr" the green leaves
    // the mission at 0 and the red then takes it to 1.
    const Case cases[] = {
        {"rrb", "r", 1},      {"rrb", "rr", 2},
        {"rrb", "rrr", 0},  // the third red is not blue: back to the start, not to step 1
        {"rrb", "rrrr", 1},   {"rrb", "gr", 1},
        {"rrb", "rrb", 3},    {"rrb", "rrbg", 3},  // a cleared mission stays cleared
        {"kcwmy", "kcwm", 4}, {"kcwmy", "kcwmk", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mission << " after " << c.explosions);
        MissionBase mission(colors(c.mission), ITEMTYPE::BIGBOMB);
        int clears = 0;
        // Counted rather than flagged, so that "rrbg" would show a second clear event raised by
        // the explosion after the last step.
        mission.onClearMission.add([&] { ++clears; });
        for (char e : std::string(c.explosions)) mission.Action(colorOf(e));
        EXPECT_EQ(mission.ClearIndex(), c.step);
        EXPECT_EQ(mission.isCleared(), c.step == mission.length());
        EXPECT_EQ(clears, mission.isCleared() ? 1 : 0);
    }
}

TEST(ClassicMissionBase, RandomMissionsUseTheEightColoursAndTheSixRewardItems) {
    World world;
    // A fixed seed keeps the draws the same from run to run, so the checks below that each value
    // turned up cannot fail by chance now and then.
    world.random().InitState(7);
    std::vector<int> colourSeen(8, 0);
    // Indexed directly by the reward's number, so entries 0 and 1 stay unused.
    std::vector<int> rewardSeen(8, 0);
    for (int i = 0; i < 400; ++i) {
        // 200 missions of each length give 200 * 3 + 200 * 5 = 1600 colours and 400 rewards,
        // plenty for eight colours and six rewards to turn up.
        MissionBase mission(i % 2 ? 3 : 5);
        ASSERT_EQ(mission.length(), i % 2 ? 3 : 5);
        for (int idx = 0; idx < mission.length(); ++idx) {
            const int c = static_cast<int>(mission.ColorDex(idx));
            // Asserted, not just expected, because the value is the index into colourSeen on the
            // next line.
            ASSERT_TRUE(c >= 0 && c < 8);
            ++colourSeen[static_cast<std::size_t>(c)];
        }
        const int r = static_cast<int>(mission.reward());
        ASSERT_TRUE(r >= 2 && r <= 7) << r;
        ++rewardSeen[static_cast<std::size_t>(r)];
    }
    for (int c = 0; c < 8; ++c) EXPECT_GT(colourSeen[static_cast<std::size_t>(c)], 0) << c;
    for (int r = 2; r <= 7; ++r) EXPECT_GT(rewardSeen[static_cast<std::size_t>(r)], 0) << r;
}

using ClassicMissions = ClassicGame;

// No game is started here: the slots must be in place, and the placeholders hidden, before the
// first one.
TEST_F(ClassicMissions, SlotsAreLaidOutOnTheViewWhenTheManagerWakes) {
    ASSERT_EQ(view->ItemSlotPositions.size(), static_cast<std::size_t>(kPanels));
    for (int i = 0; i < kPanels; ++i) {
        EXPECT_EQ(missions->RewardItemSlots[static_cast<std::size_t>(i)]->SlotIndex, i);
        EXPECT_NEAR(math::distance(view->GetItemSlotPosition(i), slotPosition(i)), 0.0f, 1e-5f);
        EXPECT_FALSE(wild(i)->activeSelf()) << "placeholders wait for a mission";
    }
}

TEST_F(ClassicMissions, OneExplosionAdvancesOneMissionAndResetsAnother) {
    startGame(kStripes);
    setMission(0, "rgb");
    setMission(1, "grb");
    // Panel 0 waits for red and stays at 0, while panel 1 waits for green and goes to 1. The red
    // that follows suits both, and the yellow further down suits neither.
    game->Action(COLORTYPE::GREEN, 2);
    EXPECT_EQ(missionOf(0)->ClearIndex(), 0);
    EXPECT_EQ(missionOf(1)->ClearIndex(), 1);
    game->Action(COLORTYPE::RED, 2);
    EXPECT_EQ(missionOf(0)->ClearIndex(), 1);
    EXPECT_EQ(missionOf(1)->ClearIndex(), 2);
    world.runFrame();
    EXPECT_EQ(missionText(0), "-gb");
    EXPECT_EQ(missionText(1), "--b");
    game->Action(COLORTYPE::YELLOW, 2);
    world.runFrame();
    EXPECT_EQ(missionText(0), "rgb");
    EXPECT_EQ(missionText(1), "grb");
}

TEST_F(ClassicMissions, StepSoundsNameTheStepReached) {
    startGame(kStripes);
    setMission(0, "rrrrr");
    setMission(1, "rgb");
    // The counts are running totals, so each check compares with a number taken beforehand.
    const int one = sounds(SOUND::MISSION1);
    const int two = sounds(SOUND::MISSION2);
    game->Action(COLORTYPE::RED, 2);  // both panels reach step 1: two sounds in one frame
    EXPECT_EQ(sounds(SOUND::MISSION1), one + 2);
    game->Action(COLORTYPE::RED, 2);  // panel 0 to step 2, panel 1 reset (no sound)
    EXPECT_EQ(sounds(SOUND::MISSION2), two + 1);
    EXPECT_EQ(sounds(SOUND::MISSION1), one + 2);
    const int five = sounds(SOUND::MISSION5);
    // Panel 0 goes from step 2 to 5 and is cleared. Panel 1 swings between step 1 and reset on the
    // same reds, so MISSION1 is not checked again here.
    for (int i = 0; i < 3; ++i) game->Action(COLORTYPE::RED, 2);
    EXPECT_EQ(sounds(SOUND::MISSION5), five + 1);
}

TEST_F(ClassicMissions, ACompletedMissionPaysIntoItsSlotAndWaitsForTheNextItemUse) {
    startGame(kStripes);
    setMission(0, "rgb");
    setMission(1, "yyy", ITEMTYPE::BIGPAINT);
    const int three = sounds(SOUND::MISSION3);
    game->Action(COLORTYPE::YELLOW, 2);
    game->Action(COLORTYPE::YELLOW, 2);
    game->Action(COLORTYPE::YELLOW, 2);
    EXPECT_EQ(sounds(SOUND::MISSION3), three + 1);
    EXPECT_EQ(missionOf(1), nullptr) << "the panel is empty once its reward is made";
    EXPECT_FALSE(wild(1)->activeSelf());
    // The slot of a panel is addressed as a board cell: column kSlotColumn, with the panel's
    // number as the row.
    PuzzleBlock* reward = board->PickBlock(POSITION(PuzzleBoard::kSlotColumn, 1));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->mItemType, ITEMTYPE::BIGPAINT);
    settle();
    EXPECT_NEAR(math::distance(reward->transform()->position(), slotPosition(1)), 0.0f, 1e-3f);
    EXPECT_TRUE(reward->isTouchable()) << "the reward can be grabbed from its slot";
    world.runFrame();
    EXPECT_EQ(missionText(1), "---") << "the view keeps showing the finished mission";

    // Explosions meanwhile count for nothing on that panel, and a game frame does not refill it.
    game->Action(COLORTYPE::YELLOW, 2);
    world.runFor(1.0);
    EXPECT_EQ(missionOf(1), nullptr);

    // Using an item asks for work: the empty panel gets a new mission, the running one is kept.
    MissionBase* running = missionOf(0);
    board->ItemWork(-1, -1, ITEMTYPE::SMALLBOMB);
    ASSERT_NE(missionOf(1), nullptr);
    EXPECT_EQ(missionOf(1)->ClearIndex(), 0);
    EXPECT_EQ(missionOf(0), running);
    EXPECT_TRUE(wild(1)->activeSelf());
}

TEST_F(ClassicMissions, TheRewardItemCanBeGrabbedFromItsSlotAndUsed) {
    startGame(kStripes);
    // A single step, so one red explosion clears the mission and makes the bomb.
    setMission(0, "r", ITEMTYPE::SMALLBOMB);
    game->Action(COLORTYPE::RED, 2);
    settle();
    PuzzleBlock* reward = board->PickBlock(POSITION(PuzzleBoard::kSlotColumn, 0));
    ASSERT_NE(reward, nullptr);
    aimAtWorld(reward->transform()->position());
    click();
    settle();
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), reward);
    aimAt(4, 2);
    world.runFrame();
    click();
    settle();
    EXPECT_FALSE(reward->isLive());
    EXPECT_NE(missionOf(0), nullptr) << "the bomb's use refilled the panel";
}

// Panel 0 has already given up its mission when the game ends, so its view is left alone; panel 1
// still holds one, and loses it together with the view's copy. The texts then differ: "" for no
// mission, "-" for a finished single step.
TEST_F(ClassicMissions, TheEndOfAGameDropsRunningMissionsOnly) {
    startGame(kStripes);
    setMission(0, "r");
    game->Action(COLORTYPE::RED, 2);  // panel 0 cleared, its view shows "-"
    setMission(1, "gb");
    world.runFrame();
    game->EndGame();
    EXPECT_EQ(missionOf(1), nullptr);
    EXPECT_FALSE(wild(1)->activeSelf());
    EXPECT_EQ(missions->MissionPanels[1].view->mission(), nullptr);
    EXPECT_NE(missions->MissionPanels[0].view->mission(), nullptr)
        << "a panel without a mission keeps its view";
    world.runFrame();
    EXPECT_EQ(missionText(1), "");
    EXPECT_EQ(missionText(0), "-");
}

TEST(ClassicMissionText, LettersPerColourAndDashesForStepsDone) {
    MissionBase mission(colors("rmywcgbk"), ITEMTYPE::SMALLTIME);
    EXPECT_EQ(TextMissionView::missionText(&mission), "rmywcgbk");
    mission.Action(COLORTYPE::RED);
    mission.Action(COLORTYPE::MAGENTA);
    EXPECT_EQ(TextMissionView::missionText(&mission), "--ywcgbk");
    EXPECT_EQ(TextMissionView::missionText(nullptr), "");
}

TEST(ClassicMeshMissionView, PiecesSitInARowAndTurnClearedStepByStep) {
    World world;
    // Two empty meshes are enough, since the checks compare which mesh a piece holds and not its
    // shape.
    auto nonClear = std::make_shared<Mesh>();
    auto cleared = std::make_shared<Mesh>();
    GameObject* panel = GameObject::Create("Panel");
    auto* meshView = panel->AddComponent<MeshMissionView>();
    meshView->m_RootTransform = panel->transform();
    meshView->m_BaseMissionMeshes.assign(8, MissionMesh{nonClear, cleared});

    struct PositionCase {
        int total;
        std::vector<float> xs;
    };
    // The row is centred on 0 and runs from +x to -x, with a step of 0.8 for five pieces and 1.0
    // for three. Index 1 of 5 is at 1.6 - 0.8 = 0.8.
    for (const PositionCase& c :
         {PositionCase{5, {1.6f, 0.8f, 0.0f, -0.8f, -1.6f}}, PositionCase{3, {1.0f, 0.0f, -1.0f}}})
        for (int idx = 0; idx < c.total; ++idx)
            EXPECT_EQ(MeshMissionView::getPositionByIndex(idx, c.total),
                      vec3(c.xs[static_cast<std::size_t>(idx)], 0, 0));
    // A length other than 3 or 5, such as 4, has no row of its own and gives the origin.
    EXPECT_EQ(MeshMissionView::getPositionByIndex(0, 4), vec3(0.0f));

    auto mission = std::make_shared<MissionBase>(colors("rgbyk"), ITEMTYPE::BIGTIME);
    meshView->RegistMission(mission);
    ASSERT_EQ(meshView->m_MissionMeshes.size(), 5u);
    EXPECT_EQ(meshView->m_MissionMeshes[0]->name(), "Mission_0");
    EXPECT_EQ(meshView->m_MissionMeshes[4]->transform()->localPosition(), vec3(-1.6f, 0.0f, 0.0f));
    mission->Action(COLORTYPE::RED);
    mission->Action(COLORTYPE::GREEN);
    // No frame runs here, so the view is refreshed by hand. Two steps are done, so pieces 0 and 1
    // change mesh and 2 to 4 keep theirs.
    meshView->UpdateValues();
    for (std::size_t idx = 0; idx < 5; ++idx)
        EXPECT_EQ(meshView->m_MissionMeshes[idx]->GetComponent<MeshRenderer>()->mesh(),
                  idx < 2 ? cleared : nonClear);

    // A new mission replaces the pieces.
    std::vector<Ref<GameObject>> old = meshView->m_MissionMeshes;
    meshView->RegistMission(std::make_shared<MissionBase>(colors("rrr"), ITEMTYPE::BIGTIME));
    world.runFrame();
    EXPECT_EQ(meshView->m_MissionMeshes.size(), 3u);
    for (const Ref<GameObject>& piece : old) EXPECT_FALSE(piece);
    meshView->RegistMission(nullptr);
    EXPECT_TRUE(meshView->m_MissionMeshes.empty());
    EXPECT_FALSE(meshView->hasPannels);
}

TEST(ClassicWildObject, PopsInThenSpinsAndDips) {
    World world;  // fixed frames of 1/60 s
    GameObject* placeholder = GameObject::Create("Wild");
    // Inactive while the component is added, so that the pop-in starts at the SetActive(true)
    // below. The scale of 0.1 is then there before any frame has run.
    placeholder->SetActive(false);
    placeholder->AddComponent<WildObject>();
    placeholder->SetActive(true);
    EXPECT_FLOAT_EQ(placeholder->transform()->localScale().x, 0.1f);
    // Five frames are about 0.08 s, still within the growth; the further 0.5 s takes it to full
    // size.
    world.runFrames(5);
    const float growing = placeholder->transform()->localScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    world.runFor(0.5);
    EXPECT_FLOAT_EQ(placeholder->transform()->localScale().x, 1.0f);
    // Never above its rest height, at most 0.1 below it.
    for (int i = 0; i < 60; ++i) {
        world.runFrame();
        const float y = placeholder->transform()->localPosition().y;
        EXPECT_LE(y, 0.0f);
        EXPECT_GE(y, -0.1f - 1e-6f);
    }
}

}  // namespace
}  // namespace ringshot::classic::test
