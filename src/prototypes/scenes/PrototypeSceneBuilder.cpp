#include "prototypes/scenes/PrototypeSceneBuilder.h"

#include <string>
#include <vector>

#include "classic/view/ClassicMeshes.h"
#include "classic/view/HeadFollower.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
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
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

namespace {

using COLORTYPE = classic::PuzzleBoard::COLORTYPE;

// The held block floats low in front of the head, where it does not hide the ring's middle rows.
const vec3 kHandOffset{0.0f, -0.65f, 2.2f};

std::array<MeshPtr, 8> meshesOf(const classic::BlockMesh& shape) {
    std::array<MeshPtr, 8> meshes;
    for (int c = 0; c < 8; ++c) meshes[static_cast<std::size_t>(c)] = shape.MeshByColor(static_cast<COLORTYPE>(c));
    return meshes;
}

// One template per block shape of the classic look: a root that faces the player with a visual child
// that spins. Colliders only where the gaze picks blocks themselves.
template <class Block>
std::vector<Ref<Block>> blockTemplates(const std::string& name, bool gazeTarget = false) {
    const classic::ClassicMeshes& look = classic::ClassicMeshes::standard();
    std::vector<Ref<Block>> templates;
    for (const classic::BlockMesh& shape : look.blockShapes()) {
        GameObject* root = GameObject::CreateTemplate(name);
        GameObject* visual = GameObject::Create("RenderObject", root->transform());
        auto* renderer = visual->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(look.blockMaterial());
        renderer->setMesh(shape.MeshByColor(COLORTYPE::RED));
        if (gazeTarget) {
            root->setLayer(Layers::Block);
            auto* collider = root->AddComponent<BoxCollider>();
            collider->size = vec3(0.9f, 0.65f, 0.25f);
            collider->center = vec3(0.0f, 0.0f, 0.125f);
        }
        auto* block = root->AddComponent<Block>();
        block->MeshFilter = renderer;
        block->Renderer = renderer;
        block->Meshes = meshesOf(shape);
        templates.emplace_back(block);
    }
    return templates;
}

Transform* hand(Transform* root) {
    GameObject* follower = GameObject::Create("Hand", root);
    follower->AddComponent<classic::HeadFollower>()->offset = kHandOffset;
    return GameObject::Create("HandTransform", follower->transform())->transform();
}

PuzzleAnotherPresetView* preview(Transform* root) {
    const classic::ClassicMeshes& look = classic::ClassicMeshes::standard();
    GameObject* object = GameObject::Create("PreView", root);
    auto* view = object->AddComponent<PuzzleAnotherPresetView>();
    view->Meshes = meshesOf(look.blockShapes().front());
    // A row to the right of the hand, the next colour nearest; the slots turn their faces to the player.
    for (int k = 0; k < 10; ++k) {
        GameObject* slot = GameObject::Create("Slot_" + std::to_string(k), object->transform());
        slot->transform()->setLocalPosition(vec3(0.55f + 0.26f * static_cast<float>(k), -0.85f, 2.6f));
        slot->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
        const float scale = k == 0 ? 0.3f : 0.22f;
        slot->transform()->setLocalScale(vec3(scale));
        auto* renderer = slot->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(look.blockMaterial());
        renderer->setMesh(view->Meshes[0]);
        view->Lists.emplace_back(renderer);
    }
    return view;
}

// A thin frame just in front of a cell's block, so the aimed cell reads against any colour.
MeshPtr gridMesh() {
    static const MeshPtr mesh = [] {
        render::MeshBuilder builder;
        const float w = 0.35f, h = 0.3f, bar = 0.012f, z = 0.27f;
        builder.box(vec3(0.0f, h, z), vec3(w + bar, bar, bar));
        builder.box(vec3(0.0f, -h, z), vec3(w + bar, bar, bar));
        builder.box(vec3(w, 0.0f, z), vec3(bar, h, bar));
        builder.box(vec3(-w, 0.0f, z), vec3(bar, h, bar));
        return builder.build("PrototypeGrid");
    }();
    return mesh;
}

MaterialPtr outlineMaterial(const std::string& name) {
    auto material = std::make_shared<Material>(MaterialKind::Transparent, name);
    material->setColor(Color(0.85f, 0.95f, 1.0f, 0.22f));
    return material;
}

template <class Root, class Board, class Block>
GameObject* bracketMode(const std::string& rootName) {
    GameObject* rootObject = GameObject::Create(rootName);
    rootObject->SetActive(false);
    Transform* root = rootObject->transform();

    auto* board = GameObject::Create("Board", root)->AddComponent<Board>();
    board->HandTransform = hand(root);
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleBView>();
    for (const Ref<Block>& block : blockTemplates<Block>(rootName + "Block")) view->blockBases.emplace_back(block.get());
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleBController>();
    controller->GridMesh = gridMesh();
    controller->GridMaterial = outlineMaterial("PrototypeGrid");

    auto* mode = rootObject->AddComponent<Root>();
    mode->Board = board;
    mode->View = view;
    mode->Controller = controller;
    mode->PreView = preview(root);
    rootObject->SetActive(true);
    return rootObject;
}

GameObject* anotherMode() {
    GameObject* rootObject = GameObject::Create("PuzzleAnother");
    rootObject->SetActive(false);
    Transform* root = rootObject->transform();
    auto* board = GameObject::Create("Board", root)->AddComponent<PuzzleBoardAnother>();
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleViewAnother>();
    view->blockBases = blockTemplates<PuzzleBlockAnother>("PuzzleBlockAnother", true);
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleControllerAnother>();
    auto* mode = rootObject->AddComponent<PuzzleAnother>();
    mode->Board = board;
    mode->View = view;
    mode->Controller = controller;
    mode->PreView = preview(root);
    rootObject->SetActive(true);
    return rootObject;
}

GameObject* another2Mode() {
    GameObject* rootObject = GameObject::Create("PuzzleAnother2");
    rootObject->SetActive(false);
    Transform* root = rootObject->transform();
    auto* board = GameObject::Create("Board", root)->AddComponent<PuzzleBoardAnother2>();
    board->HandTransform = hand(root);
    auto* view = GameObject::Create("View", root)->AddComponent<PuzzleViewAnother2>();
    view->blockBases = blockTemplates<PuzzleBlockAnother2>("PuzzleBlockAnother2");
    auto* controller = GameObject::Create("Controller", root)->AddComponent<PuzzleControllerAnother2>();
    controller->lineMaterial = outlineMaterial("PrototypeOutline");
    auto* mode = rootObject->AddComponent<PuzzleAnother2>();
    mode->Board = board;
    mode->View = view;
    mode->Controller = controller;
    mode->PreView = preview(root);
    rootObject->SetActive(true);
    return rootObject;
}

}  // namespace

std::string_view PrototypeSceneBuilder::sceneName(Mode mode) {
    switch (mode) {
        case Mode::B: return "PuzzleB";
        case Mode::C: return "PuzzleC";
        case Mode::D: return "PuzzleD";
        case Mode::Another: return "PuzzleAnother";
        case Mode::Another2: return "PuzzleAnother2";
    }
    return {};
}

std::optional<PrototypeSceneBuilder::Mode> PrototypeSceneBuilder::modeOf(std::string_view name) {
    for (Mode mode : kModes)
        if (sceneName(mode) == name) return mode;
    return std::nullopt;
}

GameObject* PrototypeSceneBuilder::build(Mode mode) {
    switch (mode) {
        case Mode::B: return bracketMode<PuzzleB, PuzzleBBoard, PuzzleBBlock>("PuzzleB");
        case Mode::C: return bracketMode<PuzzleC, PuzzleCBoard, PuzzleBBlock>("PuzzleC");
        // Mode D has no root of its own: mode B's root takes any bracketing board.
        case Mode::D: return bracketMode<PuzzleB, PuzzleDBoard, PuzzleDBlock>("PuzzleB");
        case Mode::Another: return anotherMode();
        case Mode::Another2: return another2Mode();
    }
    return nullptr;
}

}  // namespace ringshot::prototypes
