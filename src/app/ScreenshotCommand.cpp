/*
 * Draws a scene or a named gallery screen off-screen and writes the last frame as a PNG. Arguments
 * are parsed into options first; these lead either to the render demo, built directly in a bare
 * world, or to registered scenes loaded into a Runtime. Both ways end in the same frame loop,
 * which advances the game, renders and finally saves the picture. Exit code 2 stands for a bad
 * command line and 1 for a failure after parsing.
 */
#include "app/ScreenshotCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/DataFolder.h"
#include "app/GalleryScreens.h"
#include "app/MainFlowScenes.h"
#include "app/PrototypeScenes.h"
#include "app/Runtime.h"
#include "app/StartScenes.h"
#include "classic/scenes/ClassicScenes.h"
#include "common/RingGeometry.h"
#include "content/skins/BlockSkinRegistry.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr int kMaxSide = 8192;
constexpr int kMaxFrames = 100000;
constexpr const char* kCameraScene = "MainCamera";
// Scenes that bring their own camera and replace whatever is loaded when they move on.
constexpr const char* kStandaloneScenes[] = {"Logo"};

// An empty name selects the demo too. The slash in the prefix matters: "RenderDemo/x" is a demo
// name, while "RenderDemoX" is looked up among the registered scenes.
bool isDemoScene(const std::string& scene) {
    return scene.empty() || scene == "RenderDemo" || scene.rfind("RenderDemo/", 0) == 0;
}

// The number must fill the whole text: "12x" stops at the "x" and fails, as do "", " 5" and "+5".
// Negative numbers parse, so callers check the range. `*value` may already be changed when this
// returns false.
bool parseInt(const std::string& text, int* value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && at == end;
}

}  // namespace

// Every option is a flag followed by its value, in any order, and a repeated flag overrides the
// earlier one. The first problem ends the parsing with nullopt and a message in `error`, which may
// be null.
std::optional<ScreenshotOptions> parseScreenshotArguments(const std::vector<std::string>& args,
                                                          std::string* error) {
    auto fail = [&](const std::string& text) -> std::optional<ScreenshotOptions> {
        if (error) *error = text;
        return std::nullopt;
    };
    ScreenshotOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Tested before the flag is recognised, so the branches below can rely on `value` being
        // there.
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--screenshot") {
            options.output = value;
        } else if (flag == "--frames") {
            // Refusing 0 here keeps it free as the mark for "not given", which the scene and
            // screen functions replace with their own defaults.
            if (!parseInt(value, &options.frames) || options.frames < 1 || options.frames > kMaxFrames)
                return fail("--frames takes a whole number from 1 to " + std::to_string(kMaxFrames) +
                            ", not '" + value + "'");
        } else if (flag == "--scene") {
            options.scene = value;
        } else if (flag == "--screen") {
            // Screen names can be checked at once against the gallery. Scene names are checked
            // later, when the registries have been filled.
            if (!GalleryScreens::find(value)) {
                std::string names;
                for (const GalleryScreen& screen : GalleryScreens::all())
                    names += (names.empty() ? "" : ", ") + screen.name;
                return fail("unknown screen '" + value + "' (screens: " + names + ")");
            }
            options.screen = value;
        } else if (flag == "--data-dir") {
            if (value.empty()) return fail("--data-dir needs a folder");
            options.dataDir = value;
        } else if (flag == "--size") {
            const std::size_t x = value.find('x');
            // "1280x720" splits at index 4 into "1280" and "720". A second "x", as in "1x2x3",
            // leaves "2x3" for the height, which is not a whole number and is refused.
            if (x == std::string::npos || !parseInt(value.substr(0, x), &options.width) ||
                !parseInt(value.substr(x + 1), &options.height) || options.width < 1 || options.height < 1 ||
                options.width > kMaxSide || options.height > kMaxSide)
                return fail("--size takes WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxSide) +
                            "), not '" + value + "'");
        } else if (flag == "--msaa") {
            if (!parseInt(value, &options.samples) || options.samples < 1 || options.samples > 16)
                return fail("--msaa takes a sample count from 1 to 16, not '" + value + "'");
        } else {
            return fail("unknown screenshot option '" + flag + "'");
        }
    }
    // These two checks wait until the loop is done because the flags may come in any order.
    if (options.output.empty()) return fail("--screenshot needs the PNG file to write");
    if (!options.screen.empty() && !options.scene.empty())
        return fail("--scene and --screen exclude each other");
    return options;
}

int runScreenshotCommand(const std::vector<std::string>& args, const ScreenshotSceneBuilder& builder,
                         std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<ScreenshotOptions> options = parseScreenshotArguments(args, &error);
    if (!options) {
        err << "ringshot: " << error << "\n"
            << "usage: ringshot --screenshot FILE.png [--frames N] [--scene NAME] [--size WxH] [--msaa N]\n";
        return 2;
    }
    return runScreenshot(*options, builder, out, err);
}

// Runs without a Runtime, so the world has no input, sound or saves installed by one. The empty
// step function passed on makes the frame loop run the world's frames itself.
int runScreenshot(const ScreenshotOptions& options, const ScreenshotSceneBuilder& builder, std::ostream& out,
                  std::ostream& err) {
    World world;
    // The builder gets the scene name and decides whether it knows it; a missing builder is
    // reported in the same way as an unknown name.
    if (!builder || !builder(world, options.scene)) {
        err << "ringshot: unknown scene '" << options.scene << "'\n";
        return 1;
    }
    return runScreenshotFrames(world, {}, options, out, err);
}

void registerScreenshotScenes(SceneRegistry& registry) {
    registerMainFlowScenes(registry);
    registerPrototypeScenes(registry);
}

// Gives the scenes to load, in order. An ordinary scene such as "PuzzleB" becomes {"MainCamera",
// "PuzzleB"}, while "Logo" and "MainCamera" stand alone. An empty result means that the registry
// does not know the name, and callers depend on that to tell an unknown scene.
std::vector<std::string> screenshotSceneStack(const SceneRegistry& registry, const std::string& scene) {
    if (!registry.contains(scene)) return {};
    for (const char* standalone : kStandaloneScenes)
        if (scene == standalone) return {scene};
    // Without this test the camera scene would be stacked on itself, or a registry lacking it
    // would be asked to load it.
    if (scene == kCameraScene || !registry.contains(kCameraScene)) return {scene};
    return {kCameraScene, scene};
}

int runScreenshotSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<ScreenshotOptions> options = parseScreenshotArguments(args, &error);
    if (!options) {
        err << "ringshot: " << error << "\n"
            << "usage: ringshot --screenshot FILE.png [--frames N] [--scene NAME | --screen NAME] "
               "[--data-dir DIR] [--size WxH] [--msaa N]\n";
        return 2;
    }
    // The picture is the one a desktop window shows.
    Camera::setFlatScreen(true);
    return runScreenshotScene(*options, out, err);
}

// Tries the possible meanings of the request in a fixed order: a gallery screen, the render demo,
// the main and prototype scenes, then the classic scenes. A name known to both registries
// therefore opens the main one.
int runScreenshotScene(const ScreenshotOptions& requested, std::ostream& out, std::ostream& err) {
    if (!requested.screen.empty()) return runScreenshotScreen(requested, out, err);
    ScreenshotOptions options = requested;
    if (isDemoScene(options.scene)) return runScreenshot(options, buildRenderDemoScene, out, err);
    // Applies to registered scenes only; the demo has returned above with its frame count
    // untouched.
    if (options.frames == 0) options.frames = ScreenshotOptions::kSceneFrames;
    SceneRegistry mainScenes;
    registerScreenshotScenes(mainScenes);
    std::vector<std::string> stack = screenshotSceneStack(mainScenes, options.scene);
    // The classic mode's scenes bring their own camera; its tutorial is "ClassicTutorial" from here.
    SceneRegistry classicScenes;
    classic::registerClassicScenes(classicScenes);
    // The classic registry is consulted only after the main one came up empty, and the scene is
    // then loaded without "MainCamera".
    const bool classicScene = stack.empty() && classic::opensByName(classicScenes, options.scene);
    if (classicScene) stack = {options.scene};
    if (stack.empty()) {
        std::string names = "RenderDemo";
        for (const std::string& name : mainScenes.names()) names += ", " + name;
        names += ", " + classic::namesThatOpen(classicScenes);
        err << "ringshot: unknown scene '" << options.scene << "' (scenes: " << names << ")\n";
        return 1;
    }
    // The registries are declared before the runtime so that they outlive it. The default options
    // keep preferences in memory and run fixed frames of 1/72 second, so game time does not depend
    // on how fast frames are drawn.
    Runtime runtime(Runtime::Options{}, classicScene ? classicScenes : mainScenes);
    if (!loadStartScenes(runtime, stack, err)) return 1;
    // The result of step() is dropped on purpose: a scene that asks to quit still gets the full
    // number of frames.
    return runScreenshotFrames(
        runtime.world(), [&runtime] { runtime.step(); }, options, out, err);
}

// Brings the game to a gallery screen in stages: prepare the data folder, create the runtime, call
// `before`, load the scenes, let them settle, then call `into` to reach the screen. Only after
// that are frames drawn. `before` and `into` are optional.
int runScreenshotScreen(const ScreenshotOptions& requested, std::ostream& out, std::ostream& err) {
    const GalleryScreen* screen = GalleryScreens::find(requested.screen);
    if (!screen) {
        err << "ringshot: unknown screen '" << requested.screen << "'\n";
        return 1;
    }
    ScreenshotOptions options = requested;
    // One frame is enough here, as the settling frames below have already run by the time drawing
    // starts.
    if (options.frames == 0) options.frames = 1;
    Runtime::Options runtimeOptions;
    if (!options.dataDir.empty()) {
        std::string error;
        runtimeOptions.dataFolder =
            DataFolder::prepare(options.dataDir, DataFolder::processEnvironment(), error);
        // An empty folder marks a failed preparation. Going on with it would make the runtime keep
        // preferences in memory instead of using the requested folder.
        if (runtimeOptions.dataFolder.empty()) {
            err << "ringshot: " << error << "\n";
            return 1;
        }
    }
    SceneRegistry registry;
    if (screen->classic)
        classic::registerClassicScenes(registry);
    else
        registerScreenshotScenes(registry);
    Runtime runtime(runtimeOptions, registry);
    // Comes after the runtime exists but before any scene loads, so the scenes start with whatever
    // it sets up.
    if (screen->before) screen->before();
    if (!loadStartScenes(runtime, screen->scenes, err)) return 1;
    // These frames advance the game without rendering, giving the loaded scenes time to start
    // before `into` acts on them.
    for (int i = 0; i < ScreenshotOptions::kSceneFrames; ++i) runtime.step();
    std::string error;
    if (screen->into && !screen->into(runtime, error)) {
        err << "ringshot: the screen '" << screen->name << "' was not reached: " << error << "\n";
        return 1;
    }
    return runScreenshotFrames(
        runtime.world(), [&runtime] { runtime.step(); }, options, out, err);
}

// Alternates one game step with one rendered frame, so the renderer sees every state in between,
// and saves only the last picture. An empty `step` means that the world runs its own frames.
int runScreenshotFrames(World& world, const std::function<void()>& step, const ScreenshotOptions& options,
                        std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<Renderer> renderer =
        Renderer::createHeadless(options.width, options.height, options.samples, &error);
    if (!renderer) {
        err << "ringshot: no off-screen renderer: " << error << "\n";
        return 1;
    }
    render::FrameStats stats;
    // A count of 0 can still arrive from the demo path. Raising it to 1 ensures that something has
    // been drawn before the pixels are read.
    const int frames = std::max(options.frames, 1);
    for (int frame = 0; frame < frames; ++frame) {
        if (step)
            step();
        else
            world.runFrame();
        stats = renderer->renderFrame(world);
    }
    if (!renderer->readPixels().writePng(options.output, &error)) {
        err << "ringshot: " << error << "\n";
        return 1;
    }
    out << "wrote " << options.output << " (" << options.width << "x" << options.height << ", " << frames
        << " frames, " << stats.drawCalls << " draw calls in the last)\n";
    return 0;
}

// Returns false for an unknown name before creating any object, so a refused call adds nothing.
// "RenderDemo/" plus a skin name shows that skin alone; an empty name or "RenderDemo" shows them
// all.
bool buildRenderDemoScene(World& world, const std::string& scene) {
    (void)world;
    const BlockSkinRegistry& skins = BlockSkinRegistry::standard();
    const std::string prefix = "RenderDemo/";
    const BlockSkin* onlySkin = nullptr;
    if (scene.rfind(prefix, 0) == 0) {
        onlySkin = skins.find(scene.substr(prefix.size()));
        if (!onlySkin) return false;
    } else if (!scene.empty() && scene != "RenderDemo") {
        return false;
    }

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    // A step behind the player's place, so the picture shows the front arc of the ring with sky above.
    cameraObject->transform()->setPosition({0.0f, 2.0f, -3.5f});
    cameraObject->transform()->setEulerAngles({-4.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setBackgroundColor({0.08f, 0.07f, 0.2f, 1.0f});

    GameObject* sun = GameObject::Create("Key Light");
    sun->transform()->setEulerAngles({50.0f, 30.0f, 0.0f});
    auto* key = sun->AddComponent<Light>();
    key->setType(Light::Type::Directional);
    key->setColor({0.9f, 0.88f, 0.82f, 1.0f});

    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->setPosition({0.0f, 4.0f, 3.0f});
    // From height 4 the cone points down and outward at a spot 6 units ahead, the distance of the
    // ring's front.
    spot->transform()->LookAt({0.0f, 0.0f, 6.0f});
    auto* spotLight = spot->AddComponent<Light>();
    spotLight->setSpotAngle(35.0f);
    spotLight->setColor({0.5f, 0.5f, 0.6f, 1.0f});

    // The board: 40 columns by 6 rows at radius 6; neighbouring columns show different skins so that
    // every skin is in view, rows show the six colours, and a few blocks are coins.
    const int skinCount = static_cast<int>(skins.skins().size());
    GameObject* board = GameObject::Create("Board");
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 6; ++y) {
            // Columns are 9 degrees apart, and 0 degrees is straight ahead on +Z. Column 7 lands
            // at -4.5 and column 8 at 4.5, so the gap between them is centred in front of the
            // camera.
            const float angle = (static_cast<float>(x) - 7.5f) * 360.0f / 40.0f;
            GameObject* block = GameObject::Create("Block", board->transform());
            block->transform()->setLocalPosition({RingGeometry::kRadius * std::sin(angle * math::kDeg2Rad),
                                                  RingGeometry::rowHeight(y, 6) + 1.6f,
                                                  RingGeometry::kRadius * std::cos(angle * math::kDeg2Rad)});
            // Its +Z face looks at the player in the middle.
            block->transform()->setLocalEulerAngles({0.0f, angle + 180.0f, 0.0f});
            // Columns cycle through the skins: with 3 skins, column 7 takes index 1. Unless one
            // skin was chosen, the registry must hold at least one, because the count is the
            // divisor.
            const BlockSkin& skin =
                onlySkin ? *onlySkin
                         : skins.skins()[static_cast<std::size_t>(((x % skinCount) + skinCount) % skinCount)];
            // Scatters coins in a fixed pattern: (0, 0) gives 0 and (1, 5) gives 7 + 15 = 22, both
            // multiples of 11. For other blocks the row number is cast to the colour, so values 0
            // to 5 of BlockColor must be the six colours.
            const auto color = (x * 7 + y * 3) % 11 == 0 ? BlockColor::COIN : static_cast<BlockColor>(y);
            auto* renderer = block->AddComponent<MeshRenderer>();
            // Mesh and material kind both depend on the colour as well as the skin, so they have
            // to be asked for with the same one.
            renderer->setMesh(skin.mesh(color));
            renderer->setSharedMaterial(std::make_shared<Material>(skin.kind(color)));
        }
    }

    GameObject* title = GameObject::Create("Skin Names");
    title->transform()->setPosition({0.0f, 4.9f, 5.5f});
    auto* names = title->AddComponent<TextMesh>();
    std::string list;
    for (const BlockSkin& skin : skins.skins()) list += (list.empty() ? "" : "  ") + skin.name;
    names->setText(list);
    names->setAnchor(TextAnchor::MiddleCenter);
    names->setAlignment(TextAlignment::Center);
    names->setCharacterSize(0.035f);
    names->setFontSize(100);

    GameObject* score = GameObject::Create("Score");
    score->transform()->setPosition({0.0f, 0.6f, 2.0f});
    auto* scoreText = score->AddComponent<TextMesh>();
    scoreText->setText("2047");
    scoreText->setAnchor(TextAnchor::MiddleCenter);
    scoreText->setAlignment(TextAlignment::Center);
    scoreText->setCharacterSize(0.05f);
    scoreText->setFontSize(100);
    scoreText->setColor({1.0f, 0.95f, 0.6f, 1.0f});

    GameObject* ray = GameObject::Create("Pointer Ray");
    auto* line = ray->AddComponent<LineRenderer>();
    line->SetPositions({{0.4f, 0.8f, -1.5f}, {1.2f, 2.1f, 5.6f}});
    line->setStartWidth(0.02f);
    line->setEndWidth(0.01f);
    line->setStartColor({0.6f, 0.9f, 1.0f, 0.9f});
    line->setEndColor({0.6f, 0.9f, 1.0f, 0.2f});

    GameObject* panel = GameObject::Create("Canvas");
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setPlaneDistance(2.0f);
    panel->AddComponent<CanvasScaler>()->setMatchWidthOrHeight(1.0f);
    // The two rows lie 22 units apart and their backs are 14 high, which leaves a gap of 8 between
    // them.
    const struct {
        const char* name;
        float y;
        float fill;
        Color color;
    } gauges[] = {{"Time Gauge", -240.0f, 0.7f, {0.3f, 0.85f, 1.0f, 1.0f}},
                  {"HP Gauge", -262.0f, 0.4f, {1.0f, 0.35f, 0.3f, 1.0f}}};
    // Each gauge is a pair of siblings with the same centre. The bar is 4 units smaller than its
    // back in both directions, so a dark border of 2 units shows on every side. The fill amounts,
    // 0.7 and 0.4, differ so that partly filled images can be seen in the picture.
    for (const auto& gauge : gauges) {
        GameObject* back = GameObject::Create(std::string(gauge.name) + " Back", panel->transform());
        back->transform()->setLocalPosition({0.0f, gauge.y, 0.0f});
        auto* frame = back->AddComponent<Image>();
        frame->setSize({300.0f, 14.0f});
        frame->setColor({0.0f, 0.0f, 0.0f, 0.5f});
        GameObject* bar = GameObject::Create(gauge.name, panel->transform());
        bar->transform()->setLocalPosition({0.0f, gauge.y, 0.0f});
        auto* fill = bar->AddComponent<Image>();
        fill->setSize({296.0f, 10.0f});
        fill->setColor(gauge.color);
        fill->setFillAmount(gauge.fill);
    }
    GameObject* label = GameObject::Create("Label", panel->transform());
    label->transform()->setLocalPosition({0.0f, 270.0f, 0.0f});
    auto* labelText = label->AddComponent<Text>();
    labelText->setText("Ringshot render demo");
    labelText->setFontSize(24);
    labelText->setSize({600.0f, 40.0f});
    labelText->setAlignment(TextAnchor::MiddleCenter);
    labelText->setColor({1.0f, 1.0f, 1.0f, 0.9f});
    return true;
}

}  // namespace ringshot
