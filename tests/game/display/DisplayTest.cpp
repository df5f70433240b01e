/*
 * Checks how times, scores and totals given to the GUI show up as bar fill, text, visibility and
 * scale. The fixture builds the objects and wires them by hand; the tests then set values and read
 * the views back directly, mostly without running a frame. The pulse is the exception, since it
 * advances by the frame time with repeated setValue calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/display/PuzzleGUI.h"
#include "game/display/TrackGaugeInGame.h"
#include "game/effects/EffectComfort.h"
#include "platform/engine/World.h"
#include "platform/render/Image.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

struct Display : ::testing::Test {
    Display() {
        Debug::setEcho(false);
        GameObject* root = GameObject::Create("display");
        // Inactive until the views are wired, so the GUI is enabled with them in place.
        root->SetActive(false);
        gui = root->AddComponent<PuzzleGUI>();
        gui->setTotalTime(100);
        gui->setTotalComboTime(10);
        time = gauge(root, "time", 0.1f, 0.9f);
        hp = gauge(root, "hp", 0.0f, 1.0f);
        gui->TimeGauge = time;
        // Despite its name, hp is the combo-time gauge here, with a total of 10.
        gui->ComboTimeGauge = hp;
        gui->ScoreView = GameObject::Create("score", root->transform())->AddComponent<TextMesh>();
        root->SetActive(true);
    }
    TrackGaugeInGame* gauge(GameObject* root, const char* name, float min, float max) {
        GameObject* object = GameObject::Create(name, root->transform());
        auto* view = object->AddComponent<TrackGaugeInGame>();
        view->minValue = min;
        view->maxValue = max;
        view->Bar = GameObject::Create("bar", object->transform())->AddComponent<Image>();
        return view;
    }

    World world;
    PuzzleGUI* gui = nullptr;
    TrackGaugeInGame* time = nullptr;
    TrackGaugeInGame* hp = nullptr;
};

TEST_F(Display, GaugesFillByTheirTotalsAndClamp) {
    struct Case {
        float left;
        float hpValue;
        float timeFill;
        float hpFill;
    };
    // Fill is min + (max - min) * left / total: 25 of 100 in the range 0.1 to 0.9 gives 0.3.
    // Values outside 0 to total stop at the ends, so 130 gives 0.9 and -5 gives 0.1.
    for (Case c :
         {Case{25, 5, 0.1f + 0.8f * 0.25f, 0.5f}, Case{130, 12, 0.9f, 1.0f}, Case{-5, 0, 0.1f, 0.0f}}) {
        gui->SetLeftTime(c.left);
        gui->SetComboTimer(c.hpValue);
        EXPECT_NEAR(time->Bar->fillAmount(), c.timeFill, 1e-6f) << c.left;
        EXPECT_NEAR(hp->Bar->fillAmount(), c.hpFill, 1e-6f) << c.hpValue;
    }
    gui->setTotalTime(0);
    gui->SetLeftTime(50);
    EXPECT_NEAR(time->Bar->fillAmount(), 0.1f, 1e-6f);  // no division by zero: an empty gauge
}

TEST_F(Display, HiddenOnEnableAndOnlyTheGaugesToggle) {
    EXPECT_FALSE(time->gameObject()->activeSelf());
    EXPECT_FALSE(hp->gameObject()->activeSelf());
    gui->SetVisible(true);
    EXPECT_TRUE(time->gameObject()->activeSelf());
    gui->SetScore(-120);
    EXPECT_EQ(gui->ScoreView->text(), "-120");
    gui->SetVisible(false);
    EXPECT_TRUE(gui->ScoreView->gameObject()->activeSelf());
}

TEST_F(Display, LowGaugePulsesAndSnapsBackWhenItRecovers) {
    gui->SetVisible(true);
    world.runFrame();    // the frame time is 1/72 s from now on
    hp->setValue(0.1f);  // fill 0.1 < 0.2: pulse phase 0, scale 1
    EXPECT_NEAR(hp->transform()->localScale().x, 1.0f, 1e-6f);
    hp->setValue(0.1f);
    // The second call moves the phase on by one frame: the sine is about 0.342, so the scale is
    // about 1.034.
    float expected = 1.0f + 0.1f * std::sin((1.0f / 72.0f) * 8.0f * math::kPi);
    EXPECT_NEAR(hp->transform()->localScale().x, expected, 1e-5f);
    hp->setValue(0.2f);  // at the limit: not low any more
    EXPECT_EQ(hp->transform()->localScale(), vec3(1.0f));
    // Because recovery also resets the phase, the next low value starts from scale 1 again.
    EXPECT_EQ(hp->pulseTime(), 0.0f);

    // Reduced effects: the same pulse at a quarter of the size.
    EffectComfort::setReduced(true);
    hp->setValue(0.1f);
    hp->setValue(0.1f);
    expected = 1.0f + 0.025f * std::sin((1.0f / 72.0f) * 8.0f * math::kPi);
    EXPECT_NEAR(hp->transform()->localScale().x, expected, 1e-5f);
    // The switch outlives this fixture, so it is put back for the tests that follow.
    EffectComfort::setReduced(false);
}

}  // namespace
}  // namespace ringshot
