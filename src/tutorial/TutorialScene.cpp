/*
 * Builds the tutorial scene in code and wires its parts together. build makes the gauges and the
 * board first, then six inactive lessons under the manager's object, then the two imitation menus,
 * whose buttons end the last lesson's phases through endPhase. Lessons 3 to 5 share one gauge
 * component, and the last lesson receives the menu pieces it shows and hides while it runs.
 * Several links go by name: animation clips find the nodes they move by their names, and the
 * built-in player looks up the title's shop button the same way.
 */
#include "tutorial/TutorialScene.h"

#include <array>
#include <memory>
#include <string>

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/BlockPreviewSample.h"
#include "frontend/shop/BlockSetList.h"
#include "frontend/shop/ShopPriceTag.h"
#include "game/board/BlockSkinTemplate.h"
#include "game/board/PuzzleRBlock.h"
#include "game/display/DesktopDisplay.h"
#include "game/display/TrackGaugeView.h"
#include "game/scenes/StagePieces.h"
#include "menu/ControlPrompt.h"
#include "menu/MenuButton.h"
#include "menu/MenuPieces.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"
#include "tutorial/PuzzleRTutorial1.h"
#include "tutorial/PuzzleRTutorial2.h"
#include "tutorial/PuzzleRTutorial3.h"
#include "tutorial/PuzzleRTutorial4.h"
#include "tutorial/PuzzleRTutorial5.h"
#include "tutorial/PuzzleRTutorial6.h"
#include "tutorial/PuzzleRTutorialManager.h"
#include "tutorial/PuzzleRTutorialSystem.h"
#include "tutorial/PuzzleRTutorialUI.h"
#include "tutorial/TutorialFakeShopItem.h"

namespace ringshot {

namespace {

using Clip = AnimationClip;
using Property = AnimationClip::Property;

const Color kGold{1.0f, 0.84f, 0.35f, 1.0f};
const Color kHintColor{0.55f, 0.9f, 1.0f, 1.0f};
const Color kBodyText{0.85f, 0.88f, 1.0f, 1.0f};
constexpr float kMenuDistance = 2.5f;
constexpr float kSideDistance = 2.5f;

// The board stands in front of the player at columns 39 and 0; the lessons' words stand to its right
// and the hints to its left, so neither hides a cell.
const vec3 kInstructionPlace{1.3f, 0.3f, kSideDistance};
// The last lesson's menus are wide: its words stand above them.
const vec3 kMenuInstructionPlace{0.0f, 1.2f, kMenuDistance + 0.1f};
const vec3 kHintPlace{-1.25f, 0.4f, kSideDistance};
const vec2 kHintHalf{0.62f, 0.32f};  // a hint's backing

// Turns a node beside the player so that its front faces them (its forward points away from them).
void faceAway(Transform* node) {
    const vec3 p = node->localPosition();
    // The node looks at a point twice as far out, at its own height, so it stays upright. A hint
    // at (-1.25, 0.4, 2.5) looks at (-2.5, 0.4, 5), a turn of about 27 degrees. The local position
    // is used as a world one, so the parent has to stand unturned at the origin, and the node must
    // be placed first.
    node->LookAt(p + vec3(p.x, 0.0f, p.z), math::kUp);
}

// A square frame, as the target marker and the shop's check mark.
MeshPtr frameMesh(float outer, float bar, const std::string& name) {
    render::MeshBuilder builder;
    // The top and bottom bars are longer than the sides by the bar's size, 0.77 against 0.7 for
    // the target mark, so they close the corners.
    builder.box(vec3(0.0f, outer, 0.0f), vec3(outer + bar, bar, bar));
    builder.box(vec3(0.0f, -outer, 0.0f), vec3(outer + bar, bar, bar));
    builder.box(vec3(outer, 0.0f, 0.0f), vec3(bar, outer, bar));
    builder.box(vec3(-outer, 0.0f, 0.0f), vec3(bar, outer, bar));
    return builder.build(name);
}

GameObject* targetMarkTemplate() {
    // MakeTarget copies this template for its cells and sets the copy's scale to 0.6, which brings
    // the frame's 0.7 down to 0.42.
    GameObject* mark = GameObject::CreateTemplate("TargetMark");
    auto* renderer = mark->AddComponent<MeshRenderer>();
    renderer->setMesh(frameMesh(0.7f, 0.07f, "TargetMark"));
    renderer->setSharedMaterial(MenuPieces::material(MaterialKind::Unlit, kGold, "TargetMark"));
    return mark;
}

// --- hints and remote models ------------------------------------------------------------------------

std::shared_ptr<const AnimatorController> loopController(std::shared_ptr<Clip> clip) {
    // With one state and no parameters the controller has nothing to switch to, so the looping
    // clip goes on for as long as the hint is active.
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Loop", std::move(clip));
    return controller;
}

// A pressed button: the dot sinks and the ring around it pulses once a second.
std::shared_ptr<Clip> pressClip(const std::string& dot, const std::string& ring) {
    auto clip = std::make_shared<Clip>(Clip::Wrap::Loop);
    // Dot and ring move against each other: at 0.35 s the dot is at its smallest, 0.7, and the
    // ring at its widest, 1.3. Both are back by 0.6 s and rest until 1 s. The last keys equal the
    // first, so the loop closes without a jump.
    clip->key(Property::LocalScale, 0.0f, vec3(1.0f), dot)
        .key(Property::LocalScale, 0.35f, vec3(0.7f), dot)
        .key(Property::LocalScale, 0.6f, vec3(1.0f), dot)
        .key(Property::LocalScale, 1.0f, vec3(1.0f), dot)
        .key(Property::LocalScale, 0.0f, vec3(0.6f), ring)
        .key(Property::LocalScale, 0.35f, vec3(1.3f), ring)
        .key(Property::LocalScale, 0.6f, vec3(0.6f), ring)
        .key(Property::LocalScale, 1.0f, vec3(0.6f), ring);
    return clip;
}

// A swipe: the dot runs across its track and jumps back.
std::shared_ptr<Clip> swipeClip(const std::string& dot, float half) {
    auto clip = std::make_shared<Clip>(Clip::Wrap::Loop);
    // With a half width of 0.22 the dot crosses from -0.22 to 0.22 in 0.7 s and waits there for
    // 0.3 s. A key holds the whole position, so the depth of -0.03 is repeated in all three to
    // keep the dot in front of its track.
    clip->key(Property::LocalPosition, 0.0f, vec3(-half, 0.0f, -0.03f), dot)
        .key(Property::LocalPosition, 0.7f, vec3(half, 0.0f, -0.03f), dot)
        .key(Property::LocalPosition, 1.0f, vec3(half, 0.0f, -0.03f), dot);
    return clip;
}

MaterialPtr hintMaterial(const std::string& name, const Color& color = kHintColor) {
    return MenuPieces::material(MaterialKind::Unlit, color, name);
}

MeshPtr disc(float radius, const std::string& name) {
    render::MeshBuilder builder;
    // A ring that begins at radius zero has no hole, which makes it a full disc.
    builder.ring(0.0f, radius, 0.0f, -0.01f, 32);
    return builder.build(name);
}

// A hint's words under its picture; long ones (the mouse and keyboard's) are drawn smaller, not past
// the backing's sides.
TextMesh* hintLabel(Transform* parent) {
    TextMesh* label = MenuPieces::label("Label", parent, "", MenuPieces::kCaptionLine, MenuStyle::kText,
                                        vec3(0.0f, -0.17f, -0.02f));
    // The padding is taken off both sides of the backing, whose half width is 0.62.
    label->setMaxWidth(2.0f * (kHintHalf.x - MenuStyle::kPanelPadding));
    return label;
}

// The press hint: a button that is pressed again and again, with its words.
GameObject* tabAnimation(Transform* parent) {
    GameObject* root = GameObject::Create("TabAnimation", parent);
    root->transform()->setLocalPosition(kHintPlace);
    faceAway(root->transform());
    // Forward points away from the player, so a larger z lies further back: the backing at 0.05 is
    // behind the ring at 0, and the dot at -0.02 is in front of it.
    MenuPieces::panel("Backing", root->transform(), kHintHalf, vec3(0.0f, 0.0f, 0.05f));
    MenuPieces::shape("Ring", root->transform(), disc(0.13f, "HintRing"),
                      hintMaterial("HintRing", Color(0.3f, 0.5f, 0.8f, 1.0f)), vec3(0.0f, 0.08f, 0.0f));
    MenuPieces::shape("Dot", root->transform(), disc(0.08f, "HintDot"), hintMaterial("HintDot"),
                      vec3(0.0f, 0.08f, -0.02f));
    ControlPrompt::onto(*hintLabel(root->transform()), "{LessonShoot!}");
    // The two names are those of the shapes made above; rename a shape and its clip no longer
    // finds it.
    root->AddComponent<Animator>(loopController(pressClip("Dot", "Ring")));
    return root;
}

// The swipe hint: a finger's dot runs across a touchpad's track, with its words.
GameObject* slideAnimation(Transform* parent) {
    GameObject* root = GameObject::Create("SlideAnimation", parent);
    root->transform()->setLocalPosition(kHintPlace);
    faceAway(root->transform());
    MenuPieces::panel("Backing", root->transform(), kHintHalf, vec3(0.0f, 0.0f, 0.05f));
    // The track is a node of its own because the clip writes the dot's whole local position with a
    // height of 0. The track's offset of 0.08 is what keeps the dot level with the bar.
    GameObject* track = GameObject::Create("Track", root->transform());
    track->transform()->setLocalPosition(vec3(0.0f, 0.08f, 0.0f));
    MenuPieces::shape("Bar", track->transform(), MenuPieces::box(vec3(0.26f, 0.03f, 0.01f), "HintTrack"),
                      hintMaterial("HintTrack", Color(0.3f, 0.5f, 0.8f, 1.0f)));
    MenuPieces::shape("Dot", track->transform(), disc(0.06f, "HintDot"), hintMaterial("HintDot"),
                      vec3(-0.22f, 0.0f, -0.03f));
    ControlPrompt::onto(*hintLabel(root->transform()), "{LessonTurn!}");
    // The path goes through the track to the dot, and 0.22 matches the dot's starting place at the
    // bar's left end.
    root->AddComponent<Animator>(loopController(swipeClip("Track/Dot", 0.22f)));
    return root;
}

// A tracked remote standing up in front of the player, its touchpad on top: state 0 presses its
// trigger, state 1 swipes a thumb across its pad.
std::shared_ptr<const AnimatorController> remoteController() {
    // Built on the first call and then shared by both remote models. It is held as const, and each
    // model's own Animator carries its state.
    static std::shared_ptr<const AnimatorController> shared = [] {
        auto press = std::make_shared<Clip>(Clip::Wrap::Loop);
        // The trigger moves from -0.05 to -0.02, toward the body, returns by 0.7 s and rests until
        // 1 s. The single key for the thumb puts it back on the middle of the pad, in case a swipe
        // had left it at one side.
        press->key(Property::LocalPosition, 0.0f, vec3(0.0f, -0.02f, -0.05f), "Trigger")
            .key(Property::LocalPosition, 0.35f, vec3(0.0f, -0.02f, -0.02f), "Trigger")
            .key(Property::LocalPosition, 0.7f, vec3(0.0f, -0.02f, -0.05f), "Trigger")
            .key(Property::LocalPosition, 1.0f, vec3(0.0f, -0.02f, -0.05f), "Trigger")
            .key(Property::LocalPosition, 0.0f, vec3(0.0f, 0.12f, -0.055f), "Thumb");
        auto swipe = std::make_shared<Clip>(Clip::Wrap::Loop);
        // The thumb crosses the pad in 0.7 s and waits out the second, in step with the swipe
        // hint's dot. Here the single key is the trigger's, and it returns the trigger to its
        // released place.
        swipe->key(Property::LocalPosition, 0.0f, vec3(-0.035f, 0.12f, -0.055f), "Thumb")
            .key(Property::LocalPosition, 0.7f, vec3(0.035f, 0.12f, -0.055f), "Thumb")
            .key(Property::LocalPosition, 1.0f, vec3(0.035f, 0.12f, -0.055f), "Thumb")
            .key(Property::LocalPosition, 0.0f, vec3(0.0f, -0.02f, -0.05f), "Trigger");
        auto controller = std::make_shared<AnimatorController>();
        // Swipe needs the integer to be 1. Press has no condition and so covers the other value
        // the board sends, 0.
        controller->addInteger("state")
            .addState("Swipe", swipe, {AnimatorController::when("state", 1.0f)})
            .addState("Press", press);
        return controller;
    }();
    return shared;
}

GameObject* remoteModel(const std::string& name, Transform* parent, float side) {
    GameObject* root = GameObject::Create(name, parent);
    // A side of -1 or 1 puts the models at x -1.55 and -0.95, on either side of the hint's centre,
    // and at y -0.3, below its backing.
    root->transform()->setLocalPosition(kHintPlace + vec3(0.3f * side, -0.7f, 0.0f));
    root->transform()->setLocalScale(vec3(1.6f));
    faceAway(root->transform());
    const Color shell{0.22f, 0.22f, 0.26f, 1.0f};
    MenuPieces::shape("Body", root->transform(), MenuPieces::box(vec3(0.05f, 0.2f, 0.035f), "RemoteBody"),
                      MenuPieces::material(MaterialKind::Lit, shell, "RemoteBody"));
    MenuPieces::shape("Pad", root->transform(), disc(0.045f, "RemotePad"),
                      MenuPieces::material(MaterialKind::Lit, Color(0.45f, 0.47f, 0.55f, 1.0f), "RemotePad"),
                      vec3(0.0f, 0.12f, -0.036f));
    MenuPieces::shape("Thumb", root->transform(), disc(0.018f, "RemoteThumb"), hintMaterial("RemoteThumb"),
                      vec3(0.0f, 0.12f, -0.055f));
    // The trigger's and the thumb's names and resting places repeat those in the clips of
    // remoteController, so a change to one has to be made in both.
    MenuPieces::shape("Trigger", root->transform(),
                      MenuPieces::box(vec3(0.03f, 0.04f, 0.02f), "RemoteTrigger"),
                      hintMaterial("RemoteTrigger", kGold), vec3(0.0f, -0.02f, -0.05f));
    MenuPieces::label("Hand", root->transform(), side < 0 ? "L" : "R", MenuPieces::kBodyLine * 0.8f,
                      kBodyText, vec3(0.0f, -0.26f, 0.0f));
    root->AddComponent<Animator>(remoteController());
    return root;
}

// --- gauges ---------------------------------------------------------------------------------------

// The game's gauges, in the same place, without the game's pulse when low.
PuzzleRTutorialUI* gauges() {
    GameObject* canvasObject = StagePieces::display("PuzzleRTutorialUI");
    Transform* canvas = canvasObject->transform();
    auto* ui = canvasObject->AddComponent<PuzzleRTutorialUI>();
    ui->TimeBar =
        StagePieces::gauge<TrackGaugeView>("TimeBar", canvas, {0, 20, 0}, {0.35f, 0.85f, 1.0f, 1.0f});
    ui->HPBar = StagePieces::gauge<TrackGaugeView>("HPBar", canvas, {0, -16, 0}, {1.0f, 0.35f, 0.4f, 1.0f});
    // On a flat screen they go to the screen's corner: the world's gauges hang over the lesson board,
    // and the life gauge, grown for its animation, crossed the blocks of lessons 3 to 5.
    DesktopDisplay* screen = DesktopDisplay::create("DesktopDisplay");
    // The colours repeat those of the gauges on the canvas, so time and life look the same in
    // either place.
    screen->addGauge("TIME", ui->TimeBar, {0.35f, 0.85f, 1.0f, 1.0f});
    screen->addGauge("LIFE", ui->HPBar, {1.0f, 0.35f, 0.4f, 1.0f});
    screen->standsInFor(canvasObject->GetComponent<Canvas>());
    return ui;
}

// --- the board --------------------------------------------------------------------------------------

void board() {
    GameObject* boardObject = GameObject::Create("PuzzleRTutorialSystem");
    const StagePieces::Board parts = StagePieces::board(boardObject);
    GameObject* hand = StagePieces::handSet();

    // The board hides the hints when it wakes.
    Transform* hints = GameObject::Create("Hints")->transform();
    // The four hint objects are made before the system because it keeps references to them,
    // assigned below.
    GameObject* tab = tabAnimation(hints);
    GameObject* slide = slideAnimation(hints);
    GameObject* left = remoteModel("LumoControllerL", hints, -1.0f);
    GameObject* right = remoteModel("LumoControllerR", hints, 1.0f);

    // Aiming targets: invisible boxes that light up as the landing preview, as in the game.
    MeshPtr cellMesh = StagePieces::aimCell();
    MaterialPtr normal = MenuPieces::material(MaterialKind::Transparent, {1, 1, 1, 0.0f}, "AimNormal");
    MaterialPtr selected =
        MenuPieces::material(MaterialKind::Additive, {0.75f, 0.95f, 1.0f, 0.55f}, "AimSelected");

    auto* system = boardObject->AddComponent<PuzzleRTutorialSystem>();
    StagePieces::attach(*system, parts, hand);
    system->m_ControllerMesh = cellMesh;
    system->m_ControllerNormalMaterial = normal;
    system->m_ControllerSelectedMaterial = selected;
    // CreateBlankBlock copies this block template and MakeTarget copies the marker below;
    // MakeBoard and MakeTarget skip a cell for which no copy could be made.
    system->OriginBlock = BlockSkinTemplate::CreateDefault();
    system->TargetMark = targetMarkTemplate();
    system->TabAnimation = tab;
    system->SlideAnimation = slide;
    system->LumoControllerL = left;
    system->LumoControllerR = right;
}

// --- the lessons' words ---------------------------------------------------------------------------

struct Words {
    // The heading goes to its label as it stands. The body goes through ControlPrompt, since it
    // can hold the name of a control in braces.
    const char* heading;
    const char* body;
};

// The order must follow the lesson numbers, because lesson looks its words up by number. The count
// is written out in the headings too, so a seventh lesson would change all of them as well as the
// array's size.
constexpr std::array<Words, 6> kInstructions{{
    {"1/6  AIM AND SHOOT", "Point at the marked cells,\nthen {LessonShoot}."},
    {"2/6  TURN THE PIECE", "{LessonTurn^}\nto stand the piece upright,\nthen shoot it into the gap."},
    {"3/6  MISSES COST LIFE", "A piece that does not fit\nbounces off and costs\nlife. Try a shot."},
    {"4/6  LINES GIVE LIFE", "Fill both gaps: full\ncolumns vanish and give\nlife back."},
    {"5/6  COINS", "In a real game, a column\ncleared with the coin block\nearns coins."},
    {"6/6  THE SHOP", "Open the shop and take\nthe new block skin."},
}};

// The lesson's object, inactive until the manager plays it, with its words as a child.
template <class Lesson>
Lesson* lesson(int number, Transform* parent) {
    GameObject* object = GameObject::Create("Lesson" + std::to_string(number), parent);
    auto* made = object->AddComponent<Lesson>();
    GameObject* words = GameObject::Create("Instruction", object->transform());
    // The place is set before faceAway, which works out the turn from it.
    words->transform()->setLocalPosition(number == 6 ? kMenuInstructionPlace : kInstructionPlace);
    faceAway(words->transform());
    // Lesson numbers start at 1 and the array at 0, so lesson 6 reads entry 5. The index is not
    // checked: the number has to be from 1 to 6.
    const Words& text = kInstructions[static_cast<std::size_t>(number - 1)];
    MenuPieces::panel("Backing", words->transform(), vec2(0.84f, 0.46f), vec3(0.0f, -0.05f, 0.05f));
    MenuPieces::label("Heading", words->transform(), text.heading, MenuPieces::kBodyLine, kGold,
                      vec3(0.0f, 0.22f, -0.02f));
    ControlPrompt::onto(*MenuPieces::label("Body", words->transform(), "", MenuPieces::kCaptionLine,
                                           kBodyText, vec3(0.0f, -0.13f, -0.02f)),
                        text.body);
    // The manager switches the object on before it starts the lesson's coroutine and off when that
    // has ended.
    object->SetActive(false);
    return made;
}

// --- the imitation menus ----------------------------------------------------------------------------

std::function<void()> endPhase(PuzzleRTutorial6* lesson) {
    // The callback holds a Ref instead of the bare pointer, so a button pushed after the lesson is
    // gone does nothing.
    return [target = Ref<PuzzleRTutorial6>(lesson)] {
        if (target) target->loopEnd();
    };
}

// Makes the title menu with six buttons in two rows of three, five of which have an empty action.
// The root is handed to the lesson and stays hidden until menuPhase shows it.
GameObject* fakeTitle(PuzzleRTutorial6* lesson) {
    GameObject* root = GameObject::Create("FakeTitleRoot");
    root->transform()->setLocalPosition(vec3(0.0f, -0.2f, kMenuDistance));
    MenuPieces::label("Heading", root->transform(), "RINGSHOT", MenuPieces::kHeadingLine * 1.5f,
                      MenuStyle::kHeadingText, vec3(0.0f, 0.75f, 0.0f));
    MenuPieces::panel("ButtonPanel", root->transform(), vec2(1.3f, 0.44f), vec3(0.0f, 0.0f, 0.06f));
    constexpr std::array<std::pair<const char*, const char*>, 6> kButtons{{{"FakeGameButton", "Play"},
                                                                           {"FakeRankingButton", "Ranking"},
                                                                           {"FakeTutorialButton", "Tutorial"},
                                                                           {"FakeSettingButton", "Settings"},
                                                                           {"FakeInfoButton", "Info"},
                                                                           {"FakeShopButton", "Shop"}}};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        // i % 3 gives the column and i / 3, a whole-number division, the row. Shop, with i = 5, is
        // in column 2 and row 1 and lands at (0.8, -0.2). The column becomes an int before 1 is
        // taken off, because 0 - 1 would wrap round in the unsigned type.
        const vec3 place(0.8f * static_cast<float>(static_cast<int>(i % 3) - 1),
                         0.2f - 0.4f * static_cast<float>(i / 3), 0.0f);
        // The last entry is the one that leads on, so Shop has to stay at the end of the list.
        const bool shop = i + 1 == kButtons.size();
        MenuButton* button =
            MenuPieces::button(kButtons[i].first, root->transform(), place, kButtons[i].second,
                               shop ? endPhase(lesson) : std::function<void()>([] {}));
        if (shop) {
            // Only the shop entry leads on; an arrow above it says so.
            MenuPieces::icon("ShopArrow", button->transform(), MenuIcons::arrow(MenuIcons::Direction::Down),
                             MenuPieces::kHeadingLine * 0.8f, kGold, vec3(0.0f, 0.3f, -0.03f));
        }
    }
    root->SetActive(false);
    return root;
}

// The imitation shop: the skin on offer between two that cannot be taken here.
GameObject* fakeShop(PuzzleRTutorial6* lesson) {
    // Called ahead of the find calls below, which look the skins up by name.
    BlockSetList::install();
    GameObject* root = GameObject::Create("FakeShopRoot");
    root->transform()->setLocalPosition(vec3(0.0f, -0.2f, kMenuDistance));
    Transform* node = root->transform();
    MenuPieces::panel("Backing", node, vec2(1.0f, 0.9f), vec3(0.0f, 0.03f, 0.3f));
    MenuPieces::label("Heading", node, "BLOCK SHOP", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(0.0f, 0.62f, 0.0f));
    MenuPieces::icon("CoinIcon", node, MenuIcons::coin(), MenuPieces::kBodyLine, kGold,
                     vec3(-0.26f, 0.42f, 0.0f));
    MenuPieces::label("CoinCaption", node, "Coins", MenuPieces::kBodyLine, kGold, vec3(-0.18f, 0.42f, 0.0f),
                      TextAlignment::Left);

    GameObject* previewObject = GameObject::Create("BlockPreviewSample", node);
    previewObject->transform()->setLocalPosition(vec3(0.0f, -0.45f, 0.05f));
    previewObject->transform()->setLocalScale(vec3(0.14f));
    auto* preview = previewObject->AddComponent<BlockPreviewSample>();

    // The order here is the order on screen, from left to right.
    const std::array<const char*, 3> skins{"Cube", TutorialScene::kRewardSkin, "Gem"};
    const BlockSetItem* reward = BlockPrefabInstance::find(TutorialScene::kRewardSkin);
    // The preview begins with the reward's skin; pointing at a slot later replaces it with that
    // slot's own.
    preview->origin = reward ? reward->m_BlockPrefab : Ref<PuzzleRBlock>();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const BlockSetItem* item = BlockPrefabInstance::find(skins[i]);
        // A skin that cannot be found leaves its place empty. The others do not move up, since x
        // comes from the index.
        if (!item || !item->m_BlockPrefab) continue;
        PuzzleRBlock* block = Instantiate(item->m_BlockPrefab.get(), node);
        if (!block) continue;
        // The three places are at x -0.5, 0 and 0.5. As on the title, the index is made an int
        // before 1 is taken off.
        const float x = 0.5f * static_cast<float>(static_cast<int>(i) - 1);
        block->transform()->setLocalPosition(vec3(x, 0.08f, 0.0f));
        block->transform()->setLocalScale(vec3(0.3f));
        // One side is made a std::string so that the text is compared; two plain pointers would
        // compare addresses.
        const bool offered = skins[i] == std::string(TutorialScene::kRewardSkin);
        // The first block is blue and carries no price tag below, while the two priced ones are
        // black. OnPush turns the offered block white when it is taken.
        block->ChangeColor(i == 0 ? PuzzleRBlock::COLORTYPE::BLUE : PuzzleRBlock::COLORTYPE::BLACK);
        GameObject* object = block->gameObject();
        // menuLoop casts its ray at this layer and asks the object it hits for a MenuButton, so
        // the layer, the collider and the slot component must all be on the block's own object.
        object->setLayer(Layers::UI);
        object->AddComponent<BoxCollider>();
        if (i > 0) {
            auto* tag = GameObject::Create("PriceTag", block->transform())->AddComponent<ShopPriceTag>();
            TextMesh* price =
                MenuPieces::label("PriceLabel", tag->transform(), "0", 0.42f, kGold, vec3(0.0f, 0.0f, 0.62f));
            price->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
            tag->PriceLabel = price;
            // The offered skin shows 10 instead of its shop price, to match the counter's 10; the
            // lesson sets that counter to 0 once the skin is taken.
            tag->SetPrice(offered ? 10 : item->m_CoinPrice);
        }
        auto* slot = object->AddComponent<TutorialFakeShopItem>();
        // The slot keeps a copy of the item, which it later passes to the real shop record when
        // the skin is unlocked.
        slot->item = *item;
        slot->label = item->m_Name;
        slot->preview = preview;
        slot->selectable = offered;
        // All slots get this action, but one that is not selectable returns from OnPush before it
        // reaches the base class.
        slot->m_Action.add(endPhase(lesson));
        if (!offered) continue;
        // From here on the work is for the offered slot alone: the arrow goes above its block, at
        // y 0.32 against 0.08, and the check mark in front of it.
        lesson->Arrow = MenuPieces::icon("Arrow", node, MenuIcons::arrow(MenuIcons::Direction::Down),
                                         MenuPieces::kHeadingLine * 0.8f, kGold, vec3(x, 0.32f, -0.02f));
        GameObject* check = MenuPieces::shape(
            "CheckMark", node, frameMesh(0.2f, 0.015f, "FakeShopCheck"),
            MenuPieces::material(MaterialKind::Unlit, kGold, "FakeShopCheck"), vec3(x, 0.08f, -0.05f));
        // Hidden until the lesson swaps the arrow for it after the shop phase.
        check->SetActive(false);
        lesson->CheckMark = check;
    }
    lesson->CoinText = MenuPieces::label("CoinCount", node, "10", MenuPieces::kBodyLine * 1.3f,
                                         MenuStyle::kText, vec3(0.18f, 0.42f, 0.0f), TextAlignment::Left);
    // Named as the lessons' shots were: the same control takes the skin.
    ControlPrompt::onto(
        *MenuPieces::label("Hint", node, "", MenuPieces::kCaptionLine, kBodyText, vec3(0.0f, -0.25f, 0.0f)),
        "Point at the new skin and {LessonShoot}.");
    // Hidden last, once all the pieces are in place; menuPhase shows the shop after the title has
    // been put away.
    root->SetActive(false);
    return root;
}

}  // namespace

void TutorialScene::build(SceneBuildContext&) {
    // Made first, since three of the lessons below are given this component to show life on.
    PuzzleRTutorialUI* ui = gauges();
    board();

    GameObject* managerObject = GameObject::Create("PuzzleRTutorialManager");
    // The lessons become children of the manager's object, which must stay at the origin because
    // faceAway treats their words' local places as world ones.
    Transform* lessons = managerObject->transform();
    auto* first = lesson<PuzzleRTutorial1>(1, lessons);
    auto* second = lesson<PuzzleRTutorial2>(2, lessons);
    auto* third = lesson<PuzzleRTutorial3>(3, lessons);
    auto* fourth = lesson<PuzzleRTutorial4>(4, lessons);
    auto* fifth = lesson<PuzzleRTutorial5>(5, lessons);
    auto* sixth = lesson<PuzzleRTutorial6>(6, lessons);
    third->UISet = ui;
    fourth->UISet = ui;
    fifth->UISet = ui;
    // The menus need the sixth lesson to exist: their buttons call back into it, and fakeShop also
    // fills in its arrow, check mark and coin counter.
    sixth->FakeTitleRoot = fakeTitle(sixth);
    sixth->FakeShopRoot = fakeShop(sixth);

    auto* manager = managerObject->AddComponent<PuzzleRTutorialManager>();
    // This order is the order of play, and it has to agree with the numbers given above, which
    // choose the words each lesson shows.
    manager->Tutorials = {first, second, third, fourth, fifth, sixth};
}

void TutorialScene::registerIn(SceneRegistry& registry) {
    // The function itself is handed over and is not called here.
    registry.add("Tutorial", build);
}

}  // namespace ringshot
