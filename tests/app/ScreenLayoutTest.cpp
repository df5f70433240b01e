#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GalleryScreens.h"
#include "app/Runtime.h"
#include "app/ScreenLayout.h"
#include "app/ScreenshotCommand.h"
#include "classic/scenes/ClassicScenes.h"
#include "classickit/ClassicMeshes.h"
#include "frontend/info/LicensePager.h"
#include "frontend/settings/ComfortData.h"
#include "frontend/settings/ComfortDataApply.h"
#include "game/loop/PuzzleR.h"
#include "menu/GrowingMenuButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuPanel.h"
#include "menu/MenuPieces.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextPlacement.h"
#include "platform/scene/SceneRegistry.h"
#include "results/KeyButton.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"

namespace ringshot {
namespace {

// Every menu screen, brought to the state it shows, as a player sees it at two window sizes: no text
// leaves the panel or button it sits on (or comes nearer its edge than a margin), no two texts overlap,
// every line's capitals are at least 14 pixels high at 1280 x 720 (in proportion at other sizes), text
// stands out from what is behind it by at least 4.5:1, and no character is missing from the fonts.

struct Screen {
    const char* name;
    const char* scene;
    // Run after the scene has opened; may bring it into another state.
    std::function<void(Runtime&)> into;
    // Run on the empty data folder before the runtime opens it.
    std::function<void(const std::filesystem::path&)> before = {};
};

// Named in the failure list, not dumped as bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

void runFrames(Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.step();
}

template <class T>
T* find(Runtime& runtime) {
    return runtime.world().findObjectOfType<T>();
}

// The local result screen's advance (its Next button), and the frames the next mode takes to show.
void advanceLocalScreen(Runtime& runtime, int frames = 60) {
    auto* result = find<PuzzleRResult>(runtime);
    ASSERT_NE(result, nullptr);
    result->Next();
    runFrames(runtime, frames);
}

// A screen of the gallery brought into its state, as tools/gallery draws it.
void intoGalleryScreen(Runtime& runtime, const char* name) {
    const GalleryScreen* screen = GalleryScreens::find(name);
    ASSERT_NE(screen, nullptr) << name;
    std::string error;
    ASSERT_TRUE(screen->into(runtime, error)) << error;
}

// Runs frames until the object is shown; fails after a few seconds.
void waitShown(Runtime& runtime, const char* name) {
    for (int i = 0; i < 72 * 5 && !runtime.world().find(name); ++i) runtime.step();
    ASSERT_NE(runtime.world().find(name), nullptr) << name << " never showed";
    runFrames(runtime, 30);
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"title", "TitleScene", {}},
        {"settings", "Settings", {}},
        {"information", "InfoScene", {}},
        {"information-last-page", "InfoScene",
         [](Runtime& r) {
             auto* pager = find<LicensePager>(r);
             ASSERT_NE(pager, nullptr);
             for (int i = 0; i < pager->pageCount(); ++i) pager->Next();
         }},
        {"shop", "ShopScene", {}},
        {"ranking", "ResultScene", {}},
        {"result", "ResultScene", {}},
        {"keyboard", "ResultScene", [](Runtime& r) { advanceLocalScreen(r); }},
        {"online-result", "ResultScene", [](Runtime& r) { advanceLocalScreen(r); }},
        {"online-list", "ResultScene",
         [](Runtime& r) {
             advanceLocalScreen(r);
             auto* online = find<PlatformResult>(r);
             ASSERT_NE(online, nullptr);
             online->Next();
             // The leaderboard answers on its own thread; the screen moves on a frame after it has.
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
             StoreService* store = r.store();
             ASSERT_NE(store, nullptr);
             while (store->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
                 store->waitForCompletion(std::chrono::milliseconds(20));
                 r.step();
             }
             runFrames(r, 60);
             ASSERT_EQ(PlatformResult::mode, 3) << "the list after a result";
         }},
        {"online-ranking", "ResultScene", [](Runtime& r) { advanceLocalScreen(r, 150); }},
        {"tutorial", "Tutorial", {}},
        {"modes", "ModeScene", {}},
        {"prototype-selector", "PrototypeSelect", {}},
        {"classic-tutorial", "Tutorial", {}},
        {"classic-title", "VRPuzzleScene", {}},
        {"classic-ranking", "VRPuzzleScene", [](Runtime& r) { intoGalleryScreen(r, "classic-ranking"); }},
        // A finished game's new row: the ranking asks for its name on the keyboard.
        {"classic-ranking-new-row", "VRPuzzleScene",
         [](Runtime& r) { intoGalleryScreen(r, "classic-ranking-new-row"); }},
        {"tutorial-lesson-2", "Tutorial", [](Runtime& r) { intoGalleryScreen(r, "tutorial-2"); }},
        {"tutorial-shop-title", "Tutorial",
         [](Runtime& r) {
             intoGalleryScreen(r, "tutorial-6");
             waitShown(r, "FakeTitleRoot");
         }},
        {"tutorial-shop", "Tutorial",
         [](Runtime& r) {
             intoGalleryScreen(r, "tutorial-6");
             waitShown(r, "FakeTitleRoot");
             GameObject* shop = r.world().find("FakeShopButton");
             ASSERT_NE(shop, nullptr);
             shop->GetComponent<MenuButton>()->m_Action.raise();
             waitShown(r, "FakeShopRoot");
         }},
        // A preference file another program keeps locked: the settings say that progress is not being
        // saved. (The lock is held to the end of the test run.)
        {"settings-save-warning", "Settings", [](Runtime& r) { waitShown(r, "SaveWarning"); },
         [](const std::filesystem::path& folder) {
             struct Close {
                 void operator()(sqlite3* db) const { sqlite3_close(db); }
             };
             static std::vector<std::unique_ptr<sqlite3, Close>> holders;
             sqlite3* holder = nullptr;
             sqlite3_open((folder / "prefs.sqlite").c_str(), &holder);
             holders.emplace_back(holder);
             ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         }},
        {"pause", "GameStage",
         [](Runtime& r) {
             auto* game = find<PuzzleR>(r);
             ASSERT_NE(game, nullptr);
             game->setIsPaused(true);
             runFrames(r, 30);
         }},
    };
    return all;
}

// The result screens keep their mode across scene loads, as the game hands them over.
void prepare(const Screen& screen) {
    PuzzleRResult::mode = 2;
    PlatformResult::mode = 2;
    const std::string name = screen.name;
    if (name == "result" || name == "keyboard") PuzzleRResult::SetResult(PuzzleResultData(98765, 100.0f));
    if (name == "online-result" || name == "online-list")
        PlatformResult::SetResult(PuzzleResultData(98765, 100.0f));
}

float luminance(const vec3& colour) {
    auto channel = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(colour.x) + 0.7152f * channel(colour.y) + 0.0722f * channel(colour.z);
}

float contrast(const vec3& a, const vec3& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What is behind a text: the middle value of each channel over its box (the glyphs cover far less than
// half of it).
vec3 backgroundUnder(const render::PixelImage& image, const PixelRect& rect) {
    std::vector<int> channels[3];
    const int x0 = std::clamp(static_cast<int>(rect.x0), 0, image.width - 1),
              x1 = std::clamp(static_cast<int>(rect.x1), 0, image.width - 1);
    const int y0 = std::clamp(static_cast<int>(rect.y0), 0, image.height - 1),
              y1 = std::clamp(static_cast<int>(rect.y1), 0, image.height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::u8vec4 p = image.at(x, y);
            for (int c = 0; c < 3; ++c) channels[c].push_back(p[c]);
        }
    vec3 out(0.0f);
    for (int c = 0; c < 3; ++c) {
        auto& v = channels[c];
        if (v.empty()) return out;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        out[c] = static_cast<float>(v[v.size() / 2]) / 255.0f;
    }
    return out;
}

// The smallest panel or plate whose box holds the text's middle.
const LayoutItem* panelUnder(const std::vector<LayoutItem>& items, const LayoutItem& label) {
    const float cx = (label.rect.x0 + label.rect.x1) * 0.5f, cy = (label.rect.y0 + label.rect.y1) * 0.5f;
    const LayoutItem* best = nullptr;
    for (const LayoutItem& item : items)
        if (item.kind == LayoutItem::Kind::Panel && item.rect.containsPoint(cx, cy) &&
            (!best || item.rect.width() * item.rect.height() < best->rect.width() * best->rect.height()))
            best = &item;
    return best;
}

class ScreenLayoutTest : public ::testing::TestWithParam<std::tuple<Screen, glm::ivec2, float>> {
protected:
    static void SetUpTestSuite() { Debug::setEcho(false); }

    // Opens the screen and draws it; the renderer and the runtime stay for the checks.
    void open(const Screen& screen, glm::ivec2 size, float textScale) {
        // The classic mode's scenes come from its own registry and bring their own camera.
        // (its one-match tutorial shares the main tutorial's name, so the screen's name says it).
        const bool classic = std::string(screen.scene).rfind("VR", 0) == 0 ||
                             std::string(screen.name).rfind("classic-", 0) == 0;
        if (classic)
            classic::registerClassicScenes(registry_);
        else
            registerScreenshotScenes(registry_);
        // A data folder of its own: the online screens then reach the leaderboard kept in it.
        folder_ = std::filesystem::temp_directory_path() / ("ringshot_layout_" + std::to_string(::getpid()) +
                                                            "_" + screen.name + "_" + std::to_string(size.y));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (screen.before) screen.before(folder_);
        Runtime::Options options;
        options.dataFolder = folder_;
        runtime_ = std::make_unique<Runtime>(options, registry_);
        // The screen's state and the text size are the runtime world's own.
        prepare(screen);
        previousTextScale_ = Renderer::textScale();
        if (classic) {
            // The classic mode keeps the text size the main flow set when it handed over.
            Renderer::setTextScale(textScale);
        } else {
            // The choice as the settings screen stores it; MainCamera's comfort settings apply it.
            ComfortDataApply::Data = ComfortData{};
            ComfortDataApply::Data->textScale = textScale;
            ComfortDataApply::SaveData();
            ComfortDataApply::Data = ComfortData{};
        }
        if (!classic) {
            ASSERT_TRUE(runtime_->scenes().LoadScene("MainCamera", LoadSceneMode::Single).IsValid());
            ASSERT_TRUE(runtime_->scenes().LoadScene("Background", LoadSceneMode::Additive).IsValid());
        }
        ASSERT_TRUE(runtime_->scenes().LoadScene(screen.scene, LoadSceneMode::Additive).IsValid());
        runFrames(*runtime_, ScreenshotOptions::kSceneFrames);
        if (screen.into) screen.into(*runtime_);
        std::string error;
        renderer_ = Renderer::createHeadless(size.x, size.y, 1, &error);
        ASSERT_TRUE(renderer_) << error;
        ASSERT_FLOAT_EQ(Renderer::textScale(), textScale) << "the screen is not shown at the chosen size";
    }

    std::vector<LayoutItem> draw(render::PixelImage* image) {
        renderer_->renderFrame(runtime_->world());
        if (image) *image = renderer_->readPixels();
        const Camera* camera = Camera::main();
        if (!camera) return {};
        return ScreenLayout::collect(runtime_->world(), *camera, renderer_->atlas(), renderer_->width(),
                                     renderer_->height(), Renderer::textScale());
    }

    void TearDown() override {
        Renderer::setTextScale(previousTextScale_);
        renderer_.reset();
        runtime_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    float previousTextScale_ = 1.0f;
    std::filesystem::path folder_;
    SceneRegistry registry_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Renderer> renderer_;
};

TEST_P(ScreenLayoutTest, TextFitsItsPanelsIsLargeAndReadable) {
    const auto& [screen, size, textScale] = GetParam();
    open(screen, size, textScale);
    ASSERT_TRUE(renderer_);
    render::PixelImage image;
    const std::vector<LayoutItem> items = draw(&image);
    const std::string picture = std::string("ringshot_layout_") + screen.name + "_" + std::to_string(size.y) +
                                "_" + std::to_string(static_cast<int>(textScale * 100.0f)) + ".png";
    if (const char* folder = std::getenv("RINGSHOT_TEST_TMP"))
        image.writePng(std::string(folder) + "/" + picture, nullptr);

    const float pixel = static_cast<float>(size.y) / 720.0f;  // one 1280 x 720 pixel
    const render::GlyphAtlas& atlas = renderer_->atlas();
    const render::TextLayout capital = atlas.layout("H", render::TextAlignment::Left);
    const float capShare = (capital.inkMax.y - capital.inkMin.y) / (atlas.ascent() - atlas.descent());

    std::vector<const LayoutItem*> labels;
    // A text shrunk to nothing is one the screen has put away.
    for (const LayoutItem& item : items)
        if (item.kind == LayoutItem::Kind::Label && item.rect.width() >= 1.0f && item.rect.height() >= 1.0f)
            labels.push_back(&item);
    ASSERT_FALSE(labels.empty()) << screen.name << " shows no text";

    for (const LayoutItem* label : labels) {
        const std::string what =
            std::string(screen.name) + " \"" + ScreenLayout::describe(*label) + "\" (" + label->path + ")";
        if (const LayoutItem* panel = panelUnder(items, *label)) {
            const float margin = (panel->button ? 2.0f : 6.0f) * pixel;
            EXPECT_TRUE(panel->rect.contains(label->rect, margin))
                << what << " leaves (or crowds the edge of) " << ScreenLayout::describe(*panel);
        }
        // Lines of one text are one box: its height over the lines it has, as a line's glyph box.
        const float lineBox =
            label->rect.height() / (1.0f + static_cast<float>(label->lines - 1) * atlas.lineAdvance() /
                                               (atlas.ascent() - atlas.descent()));
        EXPECT_GE(lineBox * capShare, 14.0f * pixel) << what << ": capitals too small";
        const vec3 behind = backgroundUnder(image, label->rect);
        const vec3 ink = math::lerp(behind, vec3(label->color), label->color.w);
        EXPECT_GE(contrast(ink, behind), 4.5f)
            << what << " against (" << behind.x << ", " << behind.y << ", " << behind.z << ")";
    }
    // What the screen shows is in the window: nothing runs off its edges.
    const PixelRect window{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
    for (const LayoutItem& item : items) {
        if (item.rect.width() < 1.0f || item.rect.height() < 1.0f) continue;
        EXPECT_TRUE(window.contains(item.rect, 0.0f)) << screen.name << ": " << ScreenLayout::describe(item)
                                                      << " (" << item.path << ") runs out of the window";
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_LE(labels[i]->rect.overlap(labels[j]->rect), 1.0f * pixel * pixel)
                << screen.name << ": \"" << ScreenLayout::describe(*labels[i]) << "\" overlaps \""
                << ScreenLayout::describe(*labels[j]) << "\"";
    for (char32_t code : atlas.takeMissing())
        ADD_FAILURE() << screen.name << ": no font has U+" << std::hex << static_cast<unsigned>(code);
}

// The player chose bigger text: where the screen has room, body text really is drawn at that size
// (not fitted back to the scene's own), in the picture and in the trace alike.
TEST_P(ScreenLayoutTest, BodyTextReallyGrowsWhereThereIsRoom) {
    const auto& [screen, size, textScale] = GetParam();
    struct Body {
        const char* screen;
        const char* text;  // the start of the label's text
    };
    static const Body kBodies[] = {
        {"information", "Shoot the piece"},
        {"information-last-page", "Shoot the piece"},
        {"settings", "Music"},
    };
    std::vector<const char*> texts;
    for (const Body& body : kBodies)
        if (std::string(body.screen) == screen.name) texts.push_back(body.text);
    if (textScale == 1.0f || texts.empty()) GTEST_SKIP() << "a larger size of a screen with body text";
    auto heights = [&](float scale) {
        open(screen, size, scale);
        std::vector<float> found(texts.size(), 0.0f);
        for (const LayoutItem& item : draw(nullptr))
            for (std::size_t k = 0; k < texts.size(); ++k)
                if (item.kind == LayoutItem::Kind::Label && item.name.rfind(texts[k], 0) == 0)
                    found[k] = item.rect.height();
        renderer_.reset();
        runtime_.reset();
        registry_ = SceneRegistry();
        return found;
    };
    const std::vector<float> own = heights(1.0f);
    const std::vector<float> larger = heights(textScale);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ASSERT_GT(own[k], 0.0f) << screen.name << " shows no \"" << texts[k] << "\"";
        EXPECT_NEAR(larger[k] / own[k], textScale, 0.05f) << screen.name << " \"" << texts[k] << "\"";
    }
}

// A click on a button's words presses it: at every text size its hit area covers its label, and nothing
// that takes the pointer stands in front of it.
TEST_P(ScreenLayoutTest, AButtonsWordsLieInsideItsHitArea) {
    const auto& [screen, size, textScale] = GetParam();
    if (size.y != 720) GTEST_SKIP() << "rays see the same at every window size of one shape";
    open(screen, size, textScale);
    ASSERT_TRUE(renderer_);
    draw(nullptr);  // the texts at the sizes they are drawn at
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const vec3 eye = camera->transform()->position();
    for (TextMesh* text : runtime_->world().findObjectsOfType<TextMesh>()) {
        if (!text->isActiveAndEnabled() || text->text().empty()) continue;
        // The button the words belong to: the nearest object above them that is pressed; it takes the
        // pointer with the colliders on it and below it.
        GameObject* button = nullptr;
        for (Transform* node = text->transform(); node && !button; node = node->parent())
            if (node->gameObject()->GetComponent<MenuButton>() ||
                node->gameObject()->GetComponent<KeyButton>())
                button = node->gameObject();
        if (!button) continue;
        const std::vector<BoxCollider*> own = button->GetComponentsInChildren<BoxCollider>();
        if (own.empty()) continue;
        const std::array<vec3, 4> box =
            TextPlacement::of(*text, renderer_->atlas(), Renderer::textScale()).worldBox();
        // Words shrunk to nothing are a button the screen has put away.
        if (math::distance(box[0], box[2]) < 1e-3f) continue;
        const vec3 middle = (box[0] + box[2]) * 0.5f;
        for (const vec3& corner : box) {
            // Just inside the words' corner, where a player aims at the edge of a word.
            const vec3 target = math::lerp(middle, corner, 0.9f);
            RaycastHit hit;
            const bool met = Physics::Raycast(eye, math::normalize(target - eye), hit,
                                              std::numeric_limits<float>::infinity(),
                                              (1u << Layers::UI) | (1u << Layers::KeyButton));
            EXPECT_TRUE(met && std::find(own.begin(), own.end(), hit.collider) != own.end())
                << screen.name << ": pointing at \"" << text->text() << "\" near a corner "
                << (met ? "meets " + hit.collider->gameObject()->name() : std::string("meets nothing"))
                << ", not " << button->name();
        }
    }
}

// A pointed button grows by its own scale; it must not cover a neighbour when it does.
TEST_P(ScreenLayoutTest, APointedButtonGrowsWithoutCoveringItsNeighbours) {
    const auto& [screen, size, textScale] = GetParam();
    // A larger text size grows some screens as a whole: their buttons are checked at it too.
    if (size.y != 720) GTEST_SKIP() << "sizes are in proportion: one window size shows it";
    open(screen, size, textScale);
    ASSERT_TRUE(renderer_);
    struct Pointable {
        std::function<void(bool)> point;
        Transform* root;
    };
    std::vector<Pointable> pointables;
    for (GrowingMenuButton* button : runtime_->world().findObjectsOfType<GrowingMenuButton>())
        pointables.push_back({[button](bool on) {
                                  button->pointedNow = on;
                                  on ? button->OverPoint() : button->OutPoint();
                              },
                              button->transform()});
    for (KeyButton* key : runtime_->world().findObjectsOfType<KeyButton>())
        pointables.push_back({[key](bool on) { key->inside = on; }, key->transform()});
    if (pointables.empty()) GTEST_SKIP() << screen.name << " has no growing buttons";

    auto pathOf = [](const Transform* node) {
        std::string path;
        for (; node; node = node->parent()) path = "/" + node->gameObject()->name() + path;
        return path;
    };
    const std::vector<LayoutItem> before = draw(nullptr);
    for (const Pointable& pointable : pointables) {
        const std::string path = pathOf(pointable.root);
        // The button's plate: its root or the moving part below it.
        auto under = [&](const LayoutItem& item) {
            return item.path == path || item.path.rfind(path + "/", 0) == 0;
        };
        auto plate = [&](const LayoutItem& item) {
            return item.kind == LayoutItem::Kind::Panel && item.button && under(item);
        };
        if (std::none_of(before.begin(), before.end(), plate)) continue;  // put away in this state
        pointable.point(true);
        runFrames(*runtime_, 60);
        const std::vector<LayoutItem> items = draw(nullptr);
        const auto rest = std::find_if(before.begin(), before.end(), plate);
        const auto grown = std::find_if(items.begin(), items.end(), plate);
        EXPECT_NE(grown, items.end()) << screen.name << ": no plate traced for " << path;
        if (grown != items.end()) {
            for (const LayoutItem& other : items) {
                if (other.kind != LayoutItem::Kind::Panel || under(other)) continue;
                // The panel the button stands on holds it grown too; any other it must not touch.
                if (other.rect.contains(rest->rect)) {
                    EXPECT_TRUE(other.rect.contains(grown->rect))
                        << screen.name << ": pointed " << ScreenLayout::describe(*grown) << " grows out of "
                        << ScreenLayout::describe(other);
                } else {
                    EXPECT_LE(grown->rect.overlap(other.rect), 0.5f)
                        << screen.name << ": pointed " << ScreenLayout::describe(*grown) << " covers "
                        << ScreenLayout::describe(other);
                }
            }
        }
        pointable.point(false);
        runFrames(*runtime_, 60);
    }
}

// The classic tutorial's help stands low in the view while the ring's blocks turn behind it. A wall in
// each block colour where the nearest blocks pass (1.5 from the eyes, along the line to the help) stands
// in for them: the words keep their contrast over every colour, and no block comes in front of them.
class ClassicTutorialHelp : public ScreenLayoutTest {};

TEST_F(ClassicTutorialHelp, StaysReadableWhateverBlockTurnsBehindIt) {
    open({"classic-tutorial", "Tutorial", {}}, {1280, 720}, 1.0f);
    ASSERT_TRUE(renderer_);
    GameObject* help = runtime_->world().find("Help");
    ASSERT_NE(help, nullptr);
    const vec3 eye = Camera::main()->transform()->position();
    const vec3 towards = math::normalize(help->transform()->position() - eye);
    GameObject* wall = MenuPieces::shape("Wall", nullptr, MenuPieces::box(vec3(2.0f, 2.0f, 0.01f), "Wall"),
                                         nullptr, eye + towards * 1.5f);
    wall->transform()->LookAt(eye);
    for (int c = 0; c < static_cast<int>(classic::ClassicCellTypes::COLORTYPE::NONE); ++c) {
        const auto colour = static_cast<classic::ClassicCellTypes::COLORTYPE>(c);
        SCOPED_TRACE(std::string(classic::ClassicCellTypes::ColorName(colour)));
        wall->GetComponent<MeshRenderer>()->setSharedMaterial(
            MenuPieces::material(MaterialKind::Unlit, classic::ClassicMeshes::baseColor(colour), "Wall"));
        render::PixelImage image;
        const std::vector<LayoutItem> items = draw(&image);
        const auto words = std::find_if(items.begin(), items.end(), [](const LayoutItem& item) {
            return item.kind == LayoutItem::Kind::Label && item.name.rfind("Look at a block", 0) == 0;
        });
        ASSERT_NE(words, items.end()) << "the help is not in view";
        const vec3 behind = backgroundUnder(image, words->rect);
        EXPECT_GE(contrast(vec3(words->color), behind), 4.5f)
            << "against (" << behind.x << ", " << behind.y << ", " << behind.z << ")";
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Screen, glm::ivec2, float>>& info) {
    std::string name = std::get<0>(info.param).name;
    std::replace(name.begin(), name.end(), '-', '_');
    const float textScale = std::get<2>(info.param);
    return name + "_" + std::to_string(std::get<1>(info.param).y) +
           (textScale != 1.0f ? "_text" + std::to_string(static_cast<int>(textScale * 100.0f)) : "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(screens()),
                                            ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1920, 1080)),
                                            ::testing::Values(1.0f)),
                         caseName);
// The larger text sizes the settings offer: text grows, and still keeps to its panels and buttons.
std::vector<float> largerTextScales() {
    std::vector<float> larger;
    for (float scale : ComfortData::kTextScales)
        if (scale > 1.0f) larger.push_back(scale);
    return larger;
}

INSTANTIATE_TEST_SUITE_P(LargerText, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(screens()),
                                            ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1920, 1080)),
                                            ::testing::ValuesIn(largerTextScales())),
                         caseName);

}  // namespace
}  // namespace ringshot
