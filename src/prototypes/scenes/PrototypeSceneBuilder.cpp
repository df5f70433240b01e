/*
 * Assembles a mode's scene in code instead of loading it. build() picks a recipe, and each recipe
 * follows the same path: an inactive root, then board, view and controller beneath it, then
 * addRoot to link them and make the preview, and last activate, which hands the block templates to
 * SceneTemplates and wakes the tree. Whatever a component needs when it wakes must be set before
 * that last step. Frame and piece meshes are built once and shared by later scenes, while outline
 * materials are made anew per call. sceneName and modeOf translate between modes and their names.
 */
#include "prototypes/scenes/PrototypeSceneBuilder.h"

#include <string>
#include <vector>

#include "classickit/ClassicMeshes.h"
#include "classickit/HeadFollower.h"
#include "classickit/PuzzleTimer.h"
#include "game/board/PuzzleControlButton.h"
#include "game/display/DesktopDisplay.h"
#include "game/display/PuzzleGUI.h"
#include "game/display/TrackGaugeView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "prototypes/another/PuzzleAnother.h"
#include "prototypes/another/PuzzleAnother2.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBlockAnother2.h"
#include "prototypes/another/PuzzleBoardAnother.h"
#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/another/PuzzleControllerAnother.h"
#include "prototypes/another/PuzzleControllerAnother2.h"
#include "prototypes/another/PuzzleViewAnother.h"
#include "prototypes/another/PuzzleViewAnother2.h"
#include "prototypes/bracket/PuzzleB.h"
#include "prototypes/bracket/PuzzleBBlock.h"
#include "prototypes/bracket/PuzzleBBoard.h"
#include "prototypes/bracket/PuzzleBController.h"
#include "prototypes/bracket/PuzzleBView.h"
#include "prototypes/bracket/PuzzleC.h"
#include "prototypes/bracket/PuzzleCBoard.h"
#include "prototypes/bracket/PuzzleDBlock.h"
#include "prototypes/bracket/PuzzleDBoard.h"
#include "prototypes/column/PuzzleE.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBlockSet.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/column/PuzzleEController.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/column/PuzzleEView.h"
#include "prototypes/column/PuzzleF.h"
#include "prototypes/column/PuzzleFBoard.h"
#include "prototypes/column/PuzzleFController.h"
#include "prototypes/column/PuzzleFView.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"
#include "prototypes/common/SceneTemplates.h"
#include "prototypes/small/PuzzleG.h"
#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBlockSet.h"
#include "prototypes/small/PuzzleGBoard.h"
#include "prototypes/small/PuzzleGController.h"
#include "prototypes/small/PuzzleGView.h"
#include "prototypes/small/TransformFollower.h"

namespace ringshot::prototypes {

namespace {

using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;

// The held block floats low in front of the head, where it does not hide the ring's middle rows.
const vec3 kHandOffset{0.0f, -0.65f, 2.2f};

// The index is the numeric value of the colour, so entry 3 is the mesh for
// static_cast<COLORTYPE>(3). Code that reads the table can index it with the colour itself.
std::array<MeshPtr, 8> meshesOf(const classic::BlockMesh& shape) {
    std::array<MeshPtr, 8> meshes;
    for (int c = 0; c < 8; ++c)
        meshes[static_cast<std::size_t>(c)] = shape.MeshByColor(static_cast<COLORTYPE>(c));
    return meshes;
}

// One template per block shape of the classic look: a root that faces the player with a visual child
// that spins. Colliders only where the gaze picks blocks themselves. `dress` gives the block its
// meshes per colour.
template <class Block, class Dress>
std::vector<Ref<Block>> dressedTemplates(const std::string& name, bool gazeTarget, Dress dress) {
    const classic::ClassicMeshes& look = classic::ClassicMeshes::standard();
    std::vector<Ref<Block>> templates;
    for (const classic::BlockMesh& shape : look.blockShapes()) {
        // A template belongs to no scene and does not go away with the root, so the list returned
        // here has to reach activate(), which registers it for destruction.
        GameObject* root = GameObject::CreateTemplate(name);
        GameObject* visual = GameObject::Create("RenderObject", root->transform());
        auto* renderer = visual->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(look.blockMaterial());
        // A starting mesh only. The dress functions fill the block's mesh table and leave the
        // renderer alone, so the template shows red until a colour is chosen.
        renderer->setMesh(shape.MeshByColor(COLORTYPE::RED));
        if (gazeTarget) {
            root->setLayer(Layers::Block);
            auto* collider = root->AddComponent<BoxCollider>();
            collider->size = vec3(0.9f, 0.65f, 0.25f);
            // The centre is moved forward by half of the 0.25 depth, so the box begins at the
            // root's own plane instead of straddling it. Change the depth and this value together.
            collider->center = vec3(0.0f, 0.0f, 0.125f);
        }
        auto* block = root->AddComponent<Block>();
        // One MeshRenderer holds both the mesh and the material, so both links point to the same
        // component.
        block->MeshFilter = renderer;
        block->Renderer = renderer;
        // Runs once per shape, after the block has its renderer links; it receives the shape so
        // that each template gets the meshes of its own outline.
        dress(*block, shape);
        templates.emplace_back(block);
    }
    return templates;
}

// Templates whose mesh table is indexed by the colour's enum value, in contrast to ringTemplates,
// where the index follows the caller's list. Pass gazeTarget as true only for a mode in which the
// blocks themselves are aimed at.
template <class Block>
std::vector<Ref<Block>> blockTemplates(const std::string& name, bool gazeTarget = false) {
    return dressedTemplates<Block>(name, gazeTarget, [](Block& block, const classic::BlockMesh& shape) {
        block.Meshes = meshesOf(shape);
    });
}

// Blocks whose colour index i shows the classic colour colours[i].
template <class Block>
std::vector<Ref<Block>> ringTemplates(const std::string& name, const std::vector<COLORTYPE>& colours) {
    // The order of colours sets the index: with kSmallColours, index 0 shows RED and index 2 shows
    // BLUE. Capturing the list by reference is enough, because dressedTemplates calls the lambda
    // before it returns.
    return dressedTemplates<Block>(name, false, [&](Block& block, const classic::BlockMesh& shape) {
        for (COLORTYPE colour : colours) block.Meshes.push_back(shape.MeshByColor(colour));
    });
}

// Two nodes share the work: the outer one is driven by HeadFollower, and the inner one, which is
// returned, is left at its default pose. Blocks put under the inner node can move in local space
// without disturbing the following.
Transform* hand(Transform* root) {
    GameObject* follower = GameObject::Create("Hand", root);
    follower->AddComponent<classic::HeadFollower>()->offset = kHandOffset;
    return GameObject::Create("HandTransform", follower->transform())->transform();
}

// A row of slots to the right of the hand, the next one nearest; the slots turn their faces to the
// player.
template <class View>
View* presetSlots(Transform* root, const MeshPtr& first, float firstScale, float scale) {
    const classic::ClassicMeshes& look = classic::ClassicMeshes::standard();
    GameObject* object = GameObject::Create("PreView", root);
    auto* view = object->AddComponent<View>();
    for (int k = 0; k < 10; ++k) {
        GameObject* slot = GameObject::Create("Slot_" + std::to_string(k), object->transform());
        // Slot 0 sits at x = 0.55 and each further slot 0.26 to the right, which puts slot 9 at
        // 2.89. Height and depth are the same for the whole row.
        slot->transform()->setLocalPosition(vec3(0.55f + 0.26f * static_cast<float>(k), -0.85f, 2.6f));
        slot->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
        // The next piece gets its own scale so that it stands out from the ones queued behind it.
        slot->transform()->setLocalScale(vec3(k == 0 ? firstScale : scale));
        auto* renderer = slot->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(look.blockMaterial());
        renderer->setMesh(first);
        // Appended in slot order, so Lists[k] is the slot k places from the front of the queue.
        view->Lists.emplace_back(renderer);
    }
    return view;
}

// Preview for the modes that queue single blocks. Only the first block shape is used, so there
// must be at least one; the table handed to the view is indexed by the colour's enum value.
PuzzleAnotherPresetView* preview(Transform* root) {
    const std::array<MeshPtr, 8> meshes = meshesOf(classic::ClassicMeshes::standard().blockShapes().front());
    auto* view = presetSlots<PuzzleAnotherPresetView>(root, meshes[0], 0.3f, 0.22f);
    view->Meshes = meshes;
    return view;
}

// The column-filling pieces in small, one mesh per shape, laid out as the hand shows them.
std::vector<MeshPtr> shapeMeshes() {
    // Built on the first call and kept until the program ends, so opening a mode again does not
    // build the meshes a second time. Entry n belongs to shape n of PuzzleEBlockSet::shapes().
    static const std::vector<MeshPtr> meshes = [] {
        std::vector<MeshPtr> made;
        for (const PuzzleEBlockSet::Shape& shape : PuzzleEBlockSet::shapes()) {
            render::MeshBuilder builder;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const COLORTYPE colour = shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                    if (colour == COLORTYPE::NONE) continue;
                    builder.setColor(classic::ClassicMeshes::baseColor(colour));
                    // x is mirrored because presetSlots turns each slot by 180 degrees about y,
                    // which flips it back. Cell [0, 0] is placed at (0.3, -0.3) here and so
                    // appears at the lower left, with i running across and j up.
                    builder.box(vec3(static_cast<float>(1 - i), static_cast<float>(j - 1), 0.0f) * 0.3f,
                                vec3(0.13f));
                }
            made.push_back(builder.build("PieceShape"));
        }
        return made;
    }();
    return meshes;
}

// Preview for the modes that queue whole pieces. The slots start on mesh 0, so the shape list must
// not be empty. Its slots are scaled larger than those of preview(), 0.5 and 0.35 against 0.3 and
// 0.22.
PuzzleEPresetView* shapePreview(Transform* root) {
    const std::vector<MeshPtr> meshes = shapeMeshes();
    auto* view = presetSlots<PuzzleEPresetView>(root, meshes[0], 0.5f, 0.35f);
    view->Meshes = meshes;
    return view;
}

// A thin frame just in front of a cell's block, so the aimed cell reads against any colour.
MeshPtr gridMesh() {
    static const MeshPtr mesh = [] {
        render::MeshBuilder builder;
        const float w = 0.35f, h = 0.3f, bar = 0.012f, z = 0.27f;
        // The top and bottom bars are longer by one bar width, so that they also cover the corners
        // where the side bars end. All four share the same z, which lifts the frame off the cell's
        // plane.
        builder.box(vec3(0.0f, h, z), vec3(w + bar, bar, bar));
        builder.box(vec3(0.0f, -h, z), vec3(w + bar, bar, bar));
        builder.box(vec3(w, 0.0f, z), vec3(bar, h, bar));
        builder.box(vec3(-w, 0.0f, z), vec3(bar, h, bar));
        return builder.build("PrototypeGrid");
    }();
    return mesh;
}

// Each call makes a separate material, so a colour changed on one outline does not show on
// another. The low alpha of 0.22 lets the block behind it show through.
MaterialPtr outlineMaterial(const std::string& name) {
    auto material = std::make_shared<Material>(MaterialKind::Transparent, name);
    material->setColor(Color(0.85f, 0.95f, 1.0f, 0.22f));
    return material;
}

// A mode's scene is built inactive, so that no component wakes before the mode has its links.
GameObject* inactiveRoot(const std::string& name) {
    GameObject* rootObject = GameObject::Create(name);
    rootObject->SetActive(false);
    return rootObject;
}

// The mode's root component, linked to its parts; the preview is made only once the root is there.
template <class Root, class Board, class View, class Controller, class Preview>
Root* addRoot(GameObject* rootObject, Board* board, View* view, Controller* controller, Preview preview) {
    // The parts are linked right after the component is added, which works because the root is
    // still inactive. preview is passed as a function and called last, so the caller cannot make
    // the slots too early. The mode is returned so that a recipe can set further links, such as
    // the GUI, before activate().
    auto* mode = rootObject->AddComponent<Root>();
    mode->Board = board;
    mode->View = view;
    mode->Controller = controller;
    mode->PreView = preview(rootObject->transform());
    return mode;
}

// The block templates stay with the scene and go with it; then the scene wakes.
template <class Block>
GameObject* activate(GameObject* rootObject, const std::vector<Ref<Block>>& templates) {
    // keep() records the templates' game objects and does not take over the list, so the view goes
    // on using the same templates for its clones.
    rootObject->AddComponent<SceneTemplates>()->keep(templates);
    rootObject->SetActive(true);
    return rootObject;
}

// Recipe shared by modes B, C and D. The view and controller are the same for all three; the root
// component, the board and the block type are what differ.
template <class Root, class Board, class Block>
GameObject* bracketMode(const std::string& rootName) {
    GameObject* rootObject = inactiveRoot(rootName);
    Transform* root = rootObject->transform();

    auto* board = GameObject::Create("Board", root)->AddComponent<Board>();
    board->HandTransform = hand(root);
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleBView>();
    // The list made here is of Ref<Block>, while the view's list has its own element type, so the
    // templates are added one by one through their pointers. A new block type must be convertible
    // to what the view holds.
    for (const Ref<Block>& block : blockTemplates<Block>(rootName + "Block"))
        view->blockBases.emplace_back(block.get());
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleBController>();
    controller->GridMesh = gridMesh();
    controller->GridMaterial = outlineMaterial("PrototypeGrid");

    addRoot<Root>(rootObject, board, view, controller, preview);
    return activate(rootObject, view->blockBases);
}

// The one recipe without a hand: the blocks carry colliders and are themselves the gaze targets,
// so the controller gets neither a frame mesh nor an outline material.
GameObject* anotherMode() {
    GameObject* rootObject = inactiveRoot("PuzzleAnother");
    Transform* root = rootObject->transform();
    auto* board = GameObject::Create("Board", root)->AddComponent<PuzzleBoardAnother>();
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleViewAnother>();
    view->blockBases = blockTemplates<PuzzleBlockAnother>("PuzzleBlockAnother", true);
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleControllerAnother>();
    addRoot<PuzzleAnother>(rootObject, board, view, controller, preview);
    return activate(rootObject, view->blockBases);
}

// Has a hand, so its blocks are made without colliders. The controller is given only a line
// material here, and no frame mesh.
GameObject* another2Mode() {
    GameObject* rootObject = inactiveRoot("PuzzleAnother2");
    Transform* root = rootObject->transform();
    auto* board = GameObject::Create("Board", root)->AddComponent<PuzzleBoardAnother2>();
    board->HandTransform = hand(root);
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleViewAnother2>();
    view->blockBases = blockTemplates<PuzzleBlockAnother2>("PuzzleBlockAnother2");
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleControllerAnother2>();
    controller->lineMaterial = outlineMaterial("PrototypeOutline");
    addRoot<PuzzleAnother2>(rootObject, board, view, controller, preview);
    return activate(rootObject, view->blockBases);
}

// The column-filling and small pieces ride on a hand node; their blocks are a whole cell apart, so the
// hand shrinks them to a size that reads in front of the ring.
constexpr float kPieceScale = 0.15f;
// Used in two ways: pieceHand() passes it to HeadFollower as the offset, while smallMode() sets it
// as the node's local position.
const vec3 kPieceHandOffset{0.0f, -0.6f, 2.2f};

// The shrinking sits on the inner node, not on the pieces, because RingMotion::flyIn ends with a
// piece's local scale at exactly 1. A piece at rest in the hand is then drawn at 0.15 of its size.
Transform* pieceHand(Transform* root) {
    GameObject* follower = GameObject::Create("Hand", root);
    follower->AddComponent<classic::HeadFollower>()->offset = kPieceHandOffset;
    Transform* hand = GameObject::Create("HandTransform", follower->transform())->transform();
    hand->setLocalScale(vec3(kPieceScale));
    return hand;
}

// The font size is fixed, so size, the character size, is what a caller uses to make the text
// larger or smaller. position is local to parent and marks the middle of the text.
TextMesh* caption(const std::string& name, Transform* parent, const std::string& text, const vec3& position,
                  float size) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(position);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->setAnchor(TextAnchor::MiddleCenter);
    mesh->setAlignment(TextAlignment::Center);
    mesh->setCharacterSize(size);
    mesh->setFontSize(20);
    mesh->setText(text);
    return mesh;
}

// Track and bar have the same size and place, so a full bar covers its track. Only the bar is
// handed to the TrackGaugeView; the track stays as the dark background.
TrackGaugeView* gauge(const std::string& name, Transform* canvas, const vec3& position, const Color& color) {
    GameObject* object = GameObject::Create(name, canvas);
    object->transform()->setLocalPosition(position);
    auto* track = GameObject::Create(name + "Track", object->transform())->AddComponent<Image>();
    track->setSize({240, 18});
    track->setColor({0.1f, 0.1f, 0.18f, 0.8f});
    auto* bar = GameObject::Create(name + "Bar", object->transform())->AddComponent<Image>();
    bar->setSize({240, 18});
    bar->setColor(color);
    auto* view = object->AddComponent<TrackGaugeView>();
    view->Bar = bar;
    return view;
}

// The display of the column-filling and small-piece modes: time (or HP) and the second gauge, with
// the score above them, low on the left of the view; on a flat screen also in the screen's corner,
// the first gauge under `firstLabel`.
PuzzleGUI* display(Transform* root, const std::string& firstLabel) {
    GameObject* follower = GameObject::Create("Display", root);
    follower->AddComponent<classic::HeadFollower>()->offset = vec3(-0.85f, -0.75f, 2.4f);
    GameObject* canvasObject = GameObject::Create("GameDisplay", follower->transform());
    // Turns canvas units into scene units: a gauge 240 wide and 18 high becomes 0.6 by 0.045.
    canvasObject->transform()->setLocalScale(vec3(0.0025f));
    canvasObject->AddComponent<Canvas>()->setRenderMode(Canvas::RenderMode::WorldSpace);
    auto* gui = canvasObject->AddComponent<PuzzleGUI>();
    // The gauge centres are 28 units apart and each gauge is 18 high, which leaves a gap of 10
    // between them.
    gui->TimeGauge = gauge("TimeGauge", canvasObject->transform(), {0, 14, 0}, {0.35f, 0.85f, 1.0f, 1.0f});
    gui->ComboTimeGauge =
        gauge("ComboGauge", canvasObject->transform(), {0, -14, 0}, {1.0f, 0.75f, 0.3f, 1.0f});
    // Hung on the follower and not on the canvas, so the 0.0025 scale does not apply to it. Its
    // height of 0.12 is in scene units, well above the upper gauge's centre at 14 * 0.0025 =
    // 0.035.
    gui->ScoreView = caption("Score", follower->transform(), "0", vec3(0.0f, 0.12f, 0.0f), 0.012f);
    // The screen version reads from the score and gauges made above, so it has to come after them.
    // The colours are repeated by hand and should stay the same as in the gauge() calls.
    DesktopDisplay* screen = DesktopDisplay::create("DesktopDisplay", root);
    screen->addNumber("SCORE", gui->ScoreView.get());
    screen->addGauge(firstLabel, gui->TimeGauge.get(), {0.35f, 0.85f, 1.0f, 1.0f});
    screen->addGauge("SHOT", gui->ComboTimeGauge.get(), {1.0f, 0.75f, 0.3f, 1.0f});
    screen->standsInFor(canvasObject->GetComponent<Canvas>());
    // The score is not a child of the canvas, so it has to be named separately.
    screen->standsInFor(gui->ScoreView.get());
    return gui;
}

// Marks the selected cells in mode G. It is additive and far stronger than the plain outline, with
// an alpha of 0.8 against 0.22.
MaterialPtr selectMaterial() {
    auto material = std::make_shared<Material>(MaterialKind::Additive, "PrototypeGridSelected");
    material->setColor(Color(1.0f, 0.95f, 0.55f, 0.8f));
    return material;
}

// A fixed target below the ring, in front of the player, for the hold or the skip of mode E.
Transform* sideTarget(Transform* root, const std::string& name, const std::string& text, float side,
                      int row) {
    GameObject* object = GameObject::Create(name, root);
    object->transform()->setLocalPosition(vec3(side, -1.45f, 2.3f));
    // The point looked at is the position doubled, so the target faces straight away from the
    // origin: with side = -0.7 it stands at (-0.7, -1.45, 2.3) and looks at (-1.4, -2.9, 4.6).
    // Change both lines together.
    object->transform()->LookAt(vec3(side * 2.0f, -2.9f, 4.6f));
    object->setLayer(Layers::Block);
    object->AddComponent<BoxCollider>()->size = vec3(0.7f, 0.5f, 0.1f);
    // Both targets use column -1, so the row alone tells hold from skip.
    object->AddComponent<PuzzleControlButton>()->SetControlPosition(-1, row);
    auto* frame = object->AddComponent<MeshRenderer>();
    frame->setMesh(gridMesh());
    frame->setSharedMaterial(outlineMaterial("PrototypeGrid"));
    // The target faces away from the player, so its label reads the right way round just above it.
    caption(name + "Label", object->transform(), text, vec3(0.0f, 0.33f, 0.0f), 0.01f);
    return object->transform();
}

// The position in the list is the block's colour index, so index 3 shows WHITE. Reordering the
// entries recolours the blocks of modes E and F.
const std::vector<COLORTYPE> kAllColours{COLORTYPE::RED,   COLORTYPE::MAGENTA, COLORTYPE::YELLOW,
                                         COLORTYPE::WHITE, COLORTYPE::CYAN,    COLORTYPE::GREEN,
                                         COLORTYPE::BLUE,  COLORTYPE::BLACK};
// Mode G's five colours, RED, GREEN, BLUE, BLACK and WHITE, in its own order.
const std::vector<COLORTYPE> kSmallColours{COLORTYPE::RED, COLORTYPE::GREEN, COLORTYPE::BLUE,
                                           COLORTYPE::BLACK, COLORTYPE::WHITE};

// Recipe shared by modes E and F. Blocks and preview are the same for both, while root, board,
// view and controller come from the template arguments.
template <class Root, class Board, class View, class Controller>
GameObject* columnMode(const std::string& rootName, bool holdAndSkip) {
    GameObject* rootObject = inactiveRoot(rootName);
    Transform* root = rootObject->transform();

    auto* board = GameObject::Create("Board", root)->AddComponent<Board>();
    board->HandTransform = pieceHand(root);
    // This is an ordinary if, so its body is compiled for mode F as well: each Board used here
    // needs a HoldTransform member, even where it is left unset.
    if (holdAndSkip) {
        Transform* holdTarget = sideTarget(root, "HoldTarget", "HOLD", -0.7f, PuzzleEController::kHoldRow);
        Transform* hold = GameObject::Create("HoldTransform", holdTarget)->transform();
        // The held piece is drawn smaller than the one in the hand: 0.15 / 1.5 = 0.1.
        hold->setLocalScale(vec3(kPieceScale / 1.5f));
        board->HoldTransform = hold;
        sideTarget(root, "SkipTarget", "SKIP", 0.7f, PuzzleEController::kSkipRow);
    }
    auto* view = GameObject::Create("View", root)->AddComponent<View>();
    for (const Ref<PuzzleEBlock>& block : ringTemplates<PuzzleEBlock>(rootName + "Block", kAllColours))
        view->BlockBases.emplace_back(block);
    auto* controller = GameObject::Create("Controller", root)->AddComponent<Controller>();
    controller->GridMesh = gridMesh();
    controller->GridMaterial = outlineMaterial("PrototypeGrid");

    auto* mode = addRoot<Root>(rootObject, board, view, controller, shapePreview);
    // GUI and Timer are not covered by addRoot, so they are linked here, while the root is still
    // inactive.
    mode->GUI = display(root, "TIME");
    mode->Timer = GameObject::Create("Timer", root)->AddComponent<classic::PuzzleTimer>();
    return activate(rootObject, view->BlockBases);
}

// Recipe for mode G. It makes its own hand because the node is driven by a TransformFollower, and
// the controller needs the hand as well as the board.
GameObject* smallMode() {
    GameObject* rootObject = inactiveRoot("PuzzleG");
    Transform* root = rootObject->transform();

    GameObject* follower = GameObject::Create("Hand", root);
    follower->transform()->setLocalPosition(kPieceHandOffset);
    follower->AddComponent<TransformFollower>();
    Transform* hand = GameObject::Create("HandTransform", follower->transform())->transform();
    hand->setLocalScale(vec3(kPieceScale));

    auto* board = GameObject::Create("Board", root)->AddComponent<PuzzleGBoard>();
    board->HandTransform = hand;
    // A bare node under the root: unlike mode E's hold, it gets no target, position or scale here.
    board->HoldTransform = GameObject::Create("HoldTransform", root)->transform();
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleGView>();
    view->BlockBases = ringTemplates<PuzzleGBlock>("PuzzleGBlock", kSmallColours);
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleGController>();
    // The same node as board->HandTransform, so the controller and the board work on one hand.
    controller->HandNode = hand;
    controller->GridMesh = gridMesh();
    controller->GridMaterial = outlineMaterial("PrototypeGrid");
    controller->GridSelectMaterial = selectMaterial();

    // The first gauge is labelled HP here, not TIME, and no timer is made. display() needs only
    // the root's transform, so it does not matter that the right side of the assignment is
    // evaluated before addRoot.
    addRoot<PuzzleG>(rootObject, board, view, controller, shapePreview)->GUI = display(root, "HP");
    return activate(rootObject, view->BlockBases);
}

}  // namespace

// The views point to string literals, so they stay valid for the whole run. There is no default
// case, which lets a compiler warn when a new mode has no name; a value outside the enum gives an
// empty view.
std::string_view PrototypeSceneBuilder::sceneName(Mode mode) {
    switch (mode) {
        case Mode::B:
            return "PuzzleB";
        case Mode::C:
            return "PuzzleC";
        case Mode::D:
            return "PuzzleD";
        case Mode::E:
            return "PuzzleE";
        case Mode::F:
            return "PuzzleF";
        case Mode::G:
            return "PuzzleG";
        case Mode::Another:
            return "PuzzleAnother";
        case Mode::Another2:
            return "PuzzleAnother2";
    }
    return {};
}

// Searches kModes through sceneName, so the two directions cannot drift apart. The match is exact,
// an unknown name gives nullopt, and a new mode is found only once it is listed in kModes.
std::optional<PrototypeSceneBuilder::Mode> PrototypeSceneBuilder::modeOf(std::string_view name) {
    for (Mode mode : kModes)
        if (sceneName(mode) == name) return mode;
    return std::nullopt;
}

// Each call builds a new tree and returns its root already active. A value outside the enum gives
// null.
GameObject* PrototypeSceneBuilder::build(Mode mode) {
    switch (mode) {
        case Mode::B:
            return bracketMode<PuzzleB, PuzzleBBoard, PuzzleBBlock>("PuzzleB");
        case Mode::C:
            return bracketMode<PuzzleC, PuzzleCBoard, PuzzleBBlock>("PuzzleC");
        // Mode D has no root of its own: mode B's root takes any bracketing board.
        case Mode::D:
            // The root object is therefore named PuzzleB and its templates PuzzleBBlock, while
            // sceneName gives PuzzleD. The root's name does not tell modes B and D apart.
            return bracketMode<PuzzleB, PuzzleDBoard, PuzzleDBlock>("PuzzleB");
        case Mode::E:
            // Mode E is the only one that gets the hold and skip targets.
            return columnMode<PuzzleE, PuzzleEBoard, PuzzleEView, PuzzleEController>("PuzzleE", true);
        case Mode::F:
            return columnMode<PuzzleF, PuzzleFBoard, PuzzleFView, PuzzleFController>("PuzzleF", false);
        case Mode::G:
            return smallMode();
        case Mode::Another:
            return anotherMode();
        case Mode::Another2:
            return another2Mode();
    }
    return nullptr;
}

}  // namespace ringshot::prototypes
