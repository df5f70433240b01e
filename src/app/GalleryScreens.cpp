#include "app/GalleryScreens.h"

#include <chrono>

#include "app/Runtime.h"
#include "classic/game/GameStateMachine.h"
#include "content/shop/BlockPrefabInstance.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/store/StoreService.h"
#include "prototypes/scenes/PrototypeSceneBuilder.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"
#include "tutorial/PuzzleRTutorial.h"
#include "tutorial/PuzzleRTutorialManager.h"
#include "tutorial/TutorialPlayer.h"

namespace ringshot {

namespace {

constexpr int kFramesPerSecond = 72;
// A result worth a place on a fresh leaderboard, as the result screens are handed it by a game.
const PuzzleResultData kResult(98765, 100.0f);
constexpr int kShopCoins = 45;

void runFrames(Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.step();
}

template <class T>
T* find(Runtime& runtime) {
    return runtime.world().findObjectOfType<T>();
}

// The local result screen's Next, as its button does, and the frames the next screen takes to show.
bool advanceLocalResult(Runtime& runtime, std::string& error, int frames) {
    auto* result = find<PuzzleRResult>(runtime);
    if (!result) {
        error = "no local result screen";
        return false;
    }
    result->Next();
    runFrames(runtime, frames);
    return true;
}

// The online result's Next, then the leaderboard's answer (on its own thread) and the list it brings.
bool openOnlineList(Runtime& runtime, std::string& error) {
    if (!advanceLocalResult(runtime, error, 60)) return false;
    auto* online = find<PlatformResult>(runtime);
    if (!online) {
        error = "no online result screen";
        return false;
    }
    online->Next();
    StoreService* store = runtime.store();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (store && store->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        store->waitForCompletion(std::chrono::milliseconds(20));
        runtime.step();
    }
    runFrames(runtime, 60);
    return true;
}

// The tutorial's player holds a tracked remote; the pictures are the desktop's, whose mouse is that
// remote with its ray coming through the cursor. With the ray the prompts name the mouse and keyboard.
void pointLikeAMouse(RawInput& raw) {
    const auto hand =
        static_cast<std::size_t>(raw.active == ControllerKind::LeftTrackedRemote ? Hand::Left : Hand::Right);
    raw.setViewRay(raw.handPosition[hand], raw.handRotation[hand] * math::kForward);
}

// Plays the tutorial with its built-in player until lesson `lesson` (from 1) is on, then lets its
// instruction come in.
bool playTutorialTo(Runtime& runtime, std::size_t lesson, std::string& error) {
    TutorialPlayer player;
    runtime.input().setBackend(&player);
    bool reached = false;
    for (int frame = 0; frame < kFramesPerSecond * 240 && !reached; ++frame) {
        runtime.step();
        const auto* manager = find<PuzzleRTutorialManager>(runtime);
        if (manager && lesson <= manager->Tutorials.size()) {
            const PuzzleRTutorial* current = manager->Tutorials[lesson - 1].get();
            reached = current && current->gameObject()->activeInHierarchy();
        }
    }
    runtime.input().setBackend(nullptr);
    pointLikeAMouse(runtime.input().raw());
    if (!reached) {
        error = "the tutorial's player did not reach lesson " + std::to_string(lesson);
        return false;
    }
    runFrames(runtime, kFramesPerSecond * 3 / 2);
    return true;
}

enum class ClassicScreen { Game, Ranking, NewRow };

bool classicState(Runtime& runtime, std::string& error, ClassicScreen state) {
    auto* machine = find<classic::GameStateMachine>(runtime);
    if (!machine) {
        error = "no classic game";
        return false;
    }
    // A finished game's result makes a new row, which opens the name keyboard.
    if (state == ClassicScreen::NewRow) machine->LastData = kResult;
    if (state == ClassicScreen::Game)
        machine->StartGame();
    else
        machine->MoveToRanking();
    runFrames(runtime, kFramesPerSecond * 2);
    return true;
}

void prepareResults(bool local, bool online) {
    PuzzleRResult::mode = 2;
    PlatformResult::mode = 2;
    if (local) PuzzleRResult::SetResult(kResult);
    if (online) PlatformResult::SetResult(kResult);
}

std::vector<GalleryScreen> makeScreens() {
    const std::vector<std::string> menu = {"MainCamera", "Background"};
    auto on = [&](std::string scene) {
        std::vector<std::string> scenes = menu;
        scenes.push_back(std::move(scene));
        return scenes;
    };
    std::vector<GalleryScreen> screens = {
        {"title", on("TitleScene"), false, {}, {}},
        {"game",
         {"MainCamera", "GameStage"},
         false,
         {},
         [](Runtime& r, std::string&) {
             runFrames(r, kFramesPerSecond * 2);
             return true;
         }},
        {"pause",
         {"MainCamera", "GameStage"},
         false,
         {},
         [](Runtime& r, std::string& error) {
             auto* game = find<PuzzleR>(r);
             if (!game) {
                 error = "no game";
                 return false;
             }
             game->setIsPaused(true);
             runFrames(r, 30);
             return true;
         }},
        // Once the score has counted up, with the banner of a new best.
        {"result", on("ResultScene"), false, [] { prepareResults(true, false); },
         [](Runtime& r, std::string&) {
             runFrames(r, kFramesPerSecond * 2);
             return true;
         }},
        {"ranking-keyboard", on("ResultScene"), false, [] { prepareResults(true, false); },
         [](Runtime& r, std::string& error) { return advanceLocalResult(r, error, 60); }},
        {"online-ranking", on("ResultScene"), false, [] { prepareResults(false, true); }, openOnlineList},
        // Coins for some skins and not others, two skins bought and one of them in use (held in memory:
        // nothing is bought or saved), so every card state shows.
        {"shop",
         on("ShopScene"),
         false,
         [] {
             BlockSetData& data = BlockPrefabInstance::ShopData();
             data._coinCount = kShopCoins;
             data.UnlockedBlockList.add("Round");
             data.UnlockedBlockList.add("Gem");
             data._selectedBlockName = "Gem";
         },
         {}},
        {"settings", on("Settings"), false, {}, {}},
        {"information", on("InfoScene"), false, {}, {}},
    };
    for (std::size_t lesson = 1; lesson <= 6; ++lesson)
        screens.push_back(
            {"tutorial-" + std::to_string(lesson),
             on("Tutorial"),
             false,
             {},
             [lesson](Runtime& r, std::string& error) { return playTutorialTo(r, lesson, error); }});
    screens.push_back({"selector", on("PrototypeSelect"), false, {}, {}});
    for (prototypes::PrototypeSceneBuilder::Mode mode : prototypes::PrototypeSceneBuilder::kModes) {
        const std::string scene(prototypes::PrototypeSceneBuilder::sceneName(mode));
        screens.push_back(
            {"prototype-" + scene, {"MainCamera", scene}, false, {}, [](Runtime& r, std::string&) {
                 runFrames(r, kFramesPerSecond * 2);
                 return true;
             }});
    }
    screens.push_back({"classic-title", {"VRPuzzleScene"}, true, {}, {}});
    screens.push_back({"classic-game", {"VRPuzzleScene"}, true, {}, [](Runtime& r, std::string& error) {
                           return classicState(r, error, ClassicScreen::Game);
                       }});
    screens.push_back({"classic-ranking", {"VRPuzzleScene"}, true, {}, [](Runtime& r, std::string& error) {
                           return classicState(r, error, ClassicScreen::Ranking);
                       }});
    screens.push_back(
        {"classic-ranking-new-row", {"VRPuzzleScene"}, true, {}, [](Runtime& r, std::string& error) {
             return classicState(r, error, ClassicScreen::NewRow);
         }});
    return screens;
}

}  // namespace

const std::vector<GalleryScreen>& GalleryScreens::all() {
    static const std::vector<GalleryScreen> screens = makeScreens();
    return screens;
}

const GalleryScreen* GalleryScreens::find(const std::string& name) {
    for (const GalleryScreen& screen : all())
        if (screen.name == name) return &screen;
    return nullptr;
}

}  // namespace ringshot
