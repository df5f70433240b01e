// A menu that closes acts at once (the game resumes, the mode opens, the scene goes in the same frame)
// while its image eases out where it was: drawn, shrinking and fading for a moment, then gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "app/ScreenshotCommand.h"
#include "classic/game/GameStateMachine.h"
#include "classic/scenes/ClassicScenes.h"
#include "game/loop/PuzzleR.h"
#include "menu/PanelAfterimage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "prototypes/select/PrototypeSelect.h"

namespace ringshot {
namespace {

using State = classic::GameStateMachine::GAME_STATE;
using prototypes::PrototypeSelect;

// Counts in frames, not seconds: one step() is one game frame.
void runFrames(Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.step();
}

// The callers use the result unchecked, so the scene holding a T must already be loaded.
template <class T>
T* find(Runtime& runtime) {
    return runtime.world().findObjectOfType<T>();
}

// One way of closing a menu, as a row of the table. The test runs open, close and done in that
// order against the same runtime, so a row needs no state of its own.
struct Close {
    const char* name;
    bool classic;
    std::vector<std::string> scenes;
    std::function<void(Runtime&)> open;   // brings the menu up
    std::function<void(Runtime&)> close;  // what its button or back does
    std::function<bool(Runtime&)> done;   // what the close did, true in the frame it was asked for
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const Close& close, std::ostream* out) {
    *out << close.name;
}

// Rows with an empty open step have their menu up as soon as the scenes are loaded. The others
// first run some frames, so that a game or mode is under way before it is paused.
const Close kCloses[] = {
    {"game pause resumed",
     false,
     {"MainCamera", "GameStage"},
     [](Runtime& r) {
         runFrames(r, 30);
         find<PuzzleR>(r)->setIsPaused(true);
     },
     [](Runtime& r) { find<PuzzleR>(r)->setIsPaused(false); },
     [](Runtime& r) { return !find<PuzzleR>(r)->isPaused(); }},
    {"settings unloaded",
     false,
     {"MainCamera", "Background", "Settings"},
     [](Runtime&) {},
     [](Runtime& r) { r.scenes().UnloadScene("Settings"); },
     [](Runtime& r) { return !r.scenes().isLoaded("Settings"); }},
    {"selector opens a mode",
     false,
     {"MainCamera", "Background", "PrototypeSelect"},
     [](Runtime&) {},
     [](Runtime& r) { find<PrototypeSelect>(r)->Open("PuzzleD"); },
     [](Runtime& r) { return find<PrototypeSelect>(r)->openScene() == "PuzzleD"; }},
    {"prototype pause resumed",
     false,
     {"MainCamera", "Background", "PrototypeSelect"},
     [](Runtime& r) {
         find<PrototypeSelect>(r)->Open("PuzzleD");
         runFrames(r, 60);
         find<PrototypeSelect>(r)->Pause();
     },
     [](Runtime& r) { find<PrototypeSelect>(r)->Resume(); },
     [](Runtime& r) { return !find<PrototypeSelect>(r)->isPaused(); }},
    {"classic pause resumed",
     true,
     {"VRPuzzleScene"},
     [](Runtime& r) {
         find<classic::GameStateMachine>(r)->StartGame();
         runFrames(r, 60);
         find<classic::GameStateMachine>(r)->PauseGame();
     },
     [](Runtime& r) { find<classic::GameStateMachine>(r)->ResumeGame(); },
     [](Runtime& r) { return find<classic::GameStateMachine>(r)->m_State() == State::GAME_STATE; }},
};

// Brings a fresh runtime to the point where the row's menu is fully open; the test body then does
// the closing.
class MenuClose : public ::testing::TestWithParam<Close> {
protected:
    static void SetUpTestSuite() { Debug::setEcho(false); }
    void SetUp() override {
        const Close& close = GetParam();
        // The classic scenes and the others come from separate registration functions, and a row
        // needs just one of the two sets.
        if (close.classic)
            classic::registerClassicScenes(registry_);
        else
            registerScreenshotScenes(registry_);
        runtime_ = std::make_unique<Runtime>(Runtime::Options{}, registry_);
        // The first scene replaces whatever is loaded and the rest join it: for the game pause,
        // MainCamera is loaded as Single and GameStage as Additive. A scene that cannot be loaded
        // ends the set-up, and GoogleTest then skips the test body.
        for (std::size_t i = 0; i < close.scenes.size(); ++i)
            ASSERT_TRUE(
                runtime_->scenes()
                    .LoadScene(close.scenes[i], i == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive)
                    .IsValid());
        // The scenes get 45 frames to settle before the menu is asked for.
        runFrames(*runtime_, 45);
        close.open(*runtime_);
        runFrames(*runtime_, 30);  // the menu has eased in
    }
    std::vector<PanelAfterimage*> afterimages() {
        return runtime_->world().findObjectsOfType<PanelAfterimage>();
    }

    // Declared before runtime_, so the runtime built from it is destroyed first.
    SceneRegistry registry_;
    std::unique_ptr<Runtime> runtime_;
};

TEST_P(MenuClose, ActsAtOnceWhileItsImageEasesOut) {
    // Opening the menu must leave no afterimage behind, or the count of one below would not prove
    // that the close made it.
    ASSERT_TRUE(afterimages().empty()) << "nothing closing yet";
    GetParam().close(*runtime_);
    // A single step: the effect of the close and its afterimage both have to be there after this
    // one frame.
    runtime_->step();
    EXPECT_TRUE(GetParam().done(*runtime_)) << "the close did what it does in its own frame";

    const std::vector<PanelAfterimage*> closing = afterimages();
    ASSERT_EQ(closing.size(), 1u) << "the closing panel is drawn on";
    GameObject* image = closing.front()->gameObject();
    const auto texts = image->GetComponentsInChildren<TextMesh>();
    EXPECT_FALSE(image->GetComponentsInChildren<MeshRenderer>().empty()) << "its plates";
    ASSERT_FALSE(texts.empty()) << "its words";
    // Taken after the first frame as the baseline; the later checks compare against these values,
    // not against a full size of 1.
    const float scale = image->transform()->localScale().x;
    const float alpha = texts.front()->color().w;

    runFrames(*runtime_, 5);
    // Makes sure the afterimage still exists before image and texts, which are plain pointers into
    // it, are read again.
    ASSERT_EQ(afterimages().size(), 1u);
    EXPECT_LT(image->transform()->localScale().x, scale) << "shrinks";
    // The lower bound: it shrinks no further than the end scale, with 1 % left for rounding.
    EXPECT_GT(image->transform()->localScale().x, scale * PanelAfterimage::kEndScale * 0.99f);
    EXPECT_LT(texts.front()->color().w, alpha) << "fades";

    runFrames(*runtime_, 20);  // about a quarter of a second
    EXPECT_TRUE(afterimages().empty()) << "gone once eased out";
    // Asked again after the afterimage has gone, since its end must not undo the close.
    EXPECT_TRUE(GetParam().done(*runtime_));
}

// GoogleTest allows only letters, digits and underscores in these names, so "game pause resumed"
// becomes "game_pause_resumed".
INSTANTIATE_TEST_SUITE_P(Closes, MenuClose, ::testing::ValuesIn(kCloses), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
}  // namespace ringshot
