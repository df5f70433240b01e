#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/shop/BlockPrefabInstance.h"
#include "game/board/BlockSkinTemplate.h"
#include "game/board/PuzzleControlButton.h"
#include "game/board/PuzzleRBaseSystem.h"
#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effector.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/HandTransformFollower.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioWorld.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace ringshot::test {

using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
using POSITION = PuzzleRBaseSystem::POSITION;
using ShapeArray = PuzzleRBaseSystem::ShapeArray;
using ShapeRef = PuzzleRBaseSystem::ShapeRef;
using SFX = Effector::EFFECT_EVENT;
using FX = EffectManager::EFFECT_EVENT;

inline constexpr float kFrame = 1.0f / 72.0f;

inline void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A shape from rows written as the player sees the set: upper row first, then the lower row.
inline ShapeRef shapeOf(COLORTYPE upperLeft, COLORTYPE upperRight, COLORTYPE lowerLeft,
                        COLORTYPE lowerRight) {
    auto shape = std::make_shared<ShapeArray>();
    (*shape)[0][1] = upperLeft;
    (*shape)[1][1] = upperRight;
    (*shape)[0][0] = lowerLeft;
    (*shape)[1][0] = lowerRight;
    return shape;
}

// The board as the game and the tutorial will use it, with the hooks they supply made observable.
class TestBoard : public PuzzleRBaseSystem {
public:
    Ref<PuzzleRBlock> blockTemplate;
    bool driving = false;  // call BaseUpdate from the frame tick, as the game does while playing
    int startWorkCalls = 0;
    int endWorkCalls = 0;
    int inputChecks = 0;
    std::vector<int> generatedLines;
    // With a colour, _generateLine fills rows 0..generatedRows-1 of the new line.
    COLORTYPE generatedColor = COLORTYPE::NONE;
    int generatedRows = 0;

    void Update() override {
        if (driving && !isPaused()) BaseUpdate();
    }
    void _StartWork() override { ++startWorkCalls; }
    void _EndWork() override { ++endWorkCalls; }
    void _generateLine(int x) override {
        generatedLines.push_back(x);
        if (generatedColor == COLORTYPE::NONE) return;
        for (int y = 0; y < generatedRows; ++y) place(x, y, generatedColor);
    }
    PuzzleRBlock* CreateBlankBlock() override {
        PuzzleRBlock* block = Instantiate(blockTemplate.get());
        if (block) block->System = this;
        return block;
    }
    // Rotation on the d-pad, the shot on the primary button (the game's own mapping comes with it).
    void InputCheck() override {
        ++inputChecks;
        const InputState& input = InputState::current();
        if (!m_HandSet) return;
        if (input.getDown(VirtualButton::DpadDown))
            m_HandSet->Rotate(false);
        else if (input.getDown(VirtualButton::DpadUp))
            m_HandSet->Rotate(true);
        else if (input.getDown(VirtualButton::One))
            Merge();
    }

    void setHP(int hp) { _hp = hp; }
    void setTimer(float timer) { _timer = timer; }
    void setPlaytime(float playtime) { _playtime = playtime; }
    void setTutorial(bool tutorial) { _tutorialFlag = tutorial; }
    void setScore(int score) { _score = score; }

    // A block lying in the grid at (x, y), as the line generator leaves it.
    PuzzleRBlock* place(int x, int y, COLORTYPE color) {
        PuzzleRBlock* block = CreateBlankBlock();
        block->SetPosition(x, y);
        block->ChangeColor(color);
        block->transform()->SetParent(BoardRoot.get(), false);
        block->transform()->setLocalScale(vec3(1.0f));
        block->transform()->setLocalPosition(_getGridPosition(x, y));
        m_Blocks(x, y) = block;
        return block;
    }
    void fillColumn(int x, const std::vector<COLORTYPE>& rowsFromBottom) {
        for (std::size_t y = 0; y < rowsFromBottom.size(); ++y)
            if (rowsFromBottom[y] != COLORTYPE::NONE) place(x, static_cast<int>(y), rowsFromBottom[y]);
    }
    int blockCount() const {
        int n = 0;
        for (int x = 0; x < m_Blocks.width(); ++x)
            for (int y = 0; y < m_Blocks.height(); ++y) n += m_Blocks(x, y) ? 1 : 0;
        return n;
    }
};

// A small main-mode scene: the camera at the centre of the ring, the pointer tracker on the head, the
// turning board with its block and button roots, particle systems in the board frame, a sound player
// and the hand node. Every sound clip lasts 100 s and every particle lives 100 s without moving, so the
// one-shot players and particles left behind record which effect played where.
struct BoardScene : ::testing::Test {
    BoardScene() {
        Debug::clear();
        previousInput = TestWorld::install(world, &input);
        input.setBackend(&script);
        input.attach(world);
        world.random().InitState(1234);

        camera = GameObject::Create("camera");
        camera->setTag("MainCamera");
        camera->AddComponent<Camera>();

        GameObject* trackerObject = GameObject::Create("tracker");
        tracker = trackerObject->AddComponent<HandSetOriginTracker>();
        tracker->LookTransform = camera->transform();
        tracker->RHandTransform = GameObject::Create("right hand")->transform();
        tracker->RHandTargetCursor = GameObject::Create("right target", tracker->RHandTransform.get());

        hand = GameObject::Create("hand", trackerObject->transform())->transform();
        hand->setLocalPosition({0.0f, -0.3f, 0.6f});

        blockTemplate = BlockSkinTemplate::CreateDefault();

        GameObject* boardObject = GameObject::Create("board");
        boardNode = boardObject->transform();
        graphics = GameObject::Create("graphics", boardNode)->transform();
        blockRoot = GameObject::Create("blocks", graphics)->transform();
        controllerRoot = GameObject::Create("controllers", boardNode)->transform();
        pauseMenu = GameObject::Create("pause menu");
        pauseMenu->SetActive(false);

        effects = GameObject::Create("effects", boardNode)->AddComponent<EffectManager>();
        for (int i = 0; i <= static_cast<int>(FX::BOMB_BONUS); ++i) {
            auto* ps = GameObject::Create("fx " + std::to_string(i), effects->transform())
                           ->AddComponent<ParticleSystem>();
            ps->burstCount = 1;
            ps->startSpeed = 0.0f;
            ps->startLifetime = 100.0f;
            effects->ps.push_back(ps);
        }
        effector = GameObject::Create("sounds")->AddComponent<Effector>();
        for (int i = 0; i < static_cast<int>(SFX::END); ++i)
            effector->mEffect.push_back(
                std::make_shared<AudioClip>("sfx " + std::to_string(i), 100, std::vector<float>(10000)));

        normalMaterial = std::make_shared<Material>(MaterialKind::Lit, "normal");
        selectedMaterial = std::make_shared<Material>(MaterialKind::Lit, "selected");

        board = boardObject->AddComponent<TestBoard>();
        board->blockTemplate = blockTemplate;
        board->ControllerRoot = controllerRoot;
        board->BoardRoot = blockRoot;
        board->m_ControllerMesh = std::make_shared<Mesh>("cell");
        board->m_ControllerNormalMaterial = normalMaterial;
        board->m_ControllerSelectedMaterial = selectedMaterial;
        board->m_HandTransform = hand;
        board->m_Effector = effector;
        board->m_EffectManager = effects;
        board->m_GraphicRoot = graphics;
        board->m_PauseMenu = pauseMenu;
        world.runFrame();  // Start: the board builds its arrays and takes the tracker's node
    }
    ~BoardScene() override {
        input.detach();
        TestWorld::install(world, previousInput);
    }

    void frames(int n) { world.runFrames(n); }

    // The one-shot sounds of an event that are still around, with where they play.
    std::vector<vec3> sounds(SFX evt) const {
        std::vector<vec3> found;
        const auto& clip = effector->mEffect[static_cast<std::size_t>(evt)];
        for (AudioSource* source : world.findObjectsOfType<AudioSource>())
            if (source->gameObject()->name() == "one shot audio" && source->clip() == clip)
                found.push_back(source->transform()->position());
        return found;
    }
    // Where an effect has fired so far (in the board frame: the board node stays at the origin).
    std::vector<vec3> fired(FX evt) const {
        std::vector<vec3> found;
        for (const Particle& p : effects->ps[static_cast<std::size_t>(evt)]->particles())
            found.push_back(p.position);
        return found;
    }

    void createAllButtons() {
        for (int x = 0; x < board->m_XCount; ++x)
            for (int y = -1; y < board->m_YCount; ++y) board->_createControllerButton(x, y);
    }
    // Turns the head (and with it the pointer) toward a point.
    void lookAt(const vec3& point) { camera->transform()->LookAt(point); }

    // A hand set of this shape, flown in and settled.
    PuzzleRBlockSet* handSet(ShapeRef shape, COLORTYPE color = COLORTYPE::NONE) {
        board->MakeHandSet(std::move(shape), color);
        frames(20);
        return board->m_HandSet.get();
    }

    test::AudioWorld audio;
    World& world = audio.world;
    InputState input;
    ScriptedInput script;
    InputState* previousInput = nullptr;
    GameObject* camera = nullptr;
    HandSetOriginTracker* tracker = nullptr;
    Transform* hand = nullptr;
    PuzzleRBlock* blockTemplate = nullptr;
    Transform* boardNode = nullptr;
    Transform* graphics = nullptr;
    Transform* blockRoot = nullptr;
    Transform* controllerRoot = nullptr;
    GameObject* pauseMenu = nullptr;
    EffectManager* effects = nullptr;
    Effector* effector = nullptr;
    MaterialPtr normalMaterial;
    MaterialPtr selectedMaterial;
    TestBoard* board = nullptr;
};

}  // namespace ringshot::test
