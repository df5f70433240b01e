#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/board/PuzzleBlock.h"
#include "classic/board/PuzzleSystemBase.h"
#include "classic/view/ClassicRing.h"
#include "classic/view/PuzzleEffectAreaView.h"
#include "classic/view/VRController.h"
#include "classic/view/VRPuzzleBlock.h"
#include "classic/view/VRPuzzleView.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effector.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace ringshot::classic::test {

using COLORTYPE = PuzzleBoard::COLORTYPE;
using ITEMTYPE = PuzzleBoard::ITEMTYPE;
using POSITION = PuzzleBoard::POSITION;
using EFFECTSIZE = PuzzleBlock::EFFECTSIZE;
using SOUND = Effector::EFFECT_EVENT;
using PARTICLE = EffectManager::EFFECT_EVENT;

// Records what the board reports instead of scoring it.
struct RecordingSystem : PuzzleSystemBase {
    struct Explosion {
        COLORTYPE color;
        int count;
        bool operator==(const Explosion&) const = default;
    };
    std::vector<Explosion> actions;
    std::vector<float> playTime;
    int works = 0;

    void Action(COLORTYPE color, int count) override { actions.push_back({color, count}); }
    void Work() override { ++works; }
    void AddPlayTime(float t) override { playTime.push_back(t); }
};

// Ticks the ring the way the game's frame does: refill first, then the controller.
struct RingDriver : Component {
    Ref<PuzzleBoard> board;
    Ref<PuzzleController> controller;
    bool running = true;
    void Update() override {
        if (!running) return;
        board->UpdateBoard();
        controller->UpdateController();
    }
};

inline char letterOf(COLORTYPE color) {
    return "rmywcgbk."[static_cast<int>(color)];
}

inline COLORTYPE colorOf(char letter) {
    const std::string letters = "rmywcgbk";
    const auto at = letters.find(letter);
    return at == std::string::npos ? COLORTYPE::NONE : static_cast<COLORTYPE>(at);
}

// A 10 x 5 ring centred at eye height around a camera at the origin, not turning, with a recording
// system wired to it and input from a script.
struct ClassicWorld : ::testing::Test {
    ClassicWorld() {
        Debug::setEcho(false);
        Debug::clear();
        input.setBackend(&script);
        input.attach(world);
        previousInput = TestWorld::install(world, &input);
        script.setActive(ControllerKind::RightTrackedRemote);

        cameraObject->setTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        cameraObject->transform()->setPosition(eye);

        ClassicRing::Options options;
        options.cylinderSpeed = 0.0f;
        configure(options);
        ring = ClassicRing::build(options);
        board = ring.board;
        view = ring.view;
        controller = ring.controller;

        GameObject* systemObject = GameObject::Create("System");
        systemObject->SetActive(false);
        system = systemObject->AddComponent<RecordingSystem>();
        ring.wire(*system);
        systemObject->SetActive(true);

        driver = GameObject::Create("Driver")->AddComponent<RingDriver>();
        driver->board = board;
        driver->controller = controller;
    }
    ~ClassicWorld() override {
        input.detach();
        TestWorld::install(world, previousInput);
        Debug::setEcho(true);
    }

    virtual void configure(ClassicRing::Options&) {}

    // Rows from y = 0 (bottom) up, one letter per column: r m y w c g b k.
    void fill(const std::vector<std::string>& rows) {
        board->PreColors.clear();
        for (const std::string& row : rows)
            for (char letter : row) board->PreColors.push_back(colorOf(letter));
        board->MakeBlocks();
        settle();
    }
    // Long enough for every move in flight to end.
    void settle() { world.runFor(0.3); }

    PuzzleBlock* at(int x, int y) const { return board->PickBlock(x, y); }

    // The ring as letters (rows from y = 0), '.' where no live block is.
    std::vector<std::string> snapshot() const {
        std::vector<std::string> rows;
        for (int y = 0; y < board->YCounts; ++y) {
            std::string row;
            for (int x = 0; x < board->XCounts; ++x) {
                PuzzleBlock* b = at(x, y);
                row += b && b->isLive() ? letterOf(b->color()) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    vec3 cellWorld(int x, int y) const { return view->transform()->TransformPoint(view->getPosition(x, y)); }
    void aimAt(int x, int y) { cameraObject->transform()->LookAt(cellWorld(x, y)); }
    // Up and a little forward: no block, and a throw that way never comes down by itself.
    void aimAtSky() { cameraObject->transform()->LookAt(eye + vec3(0.0f, 1.0f, 0.05f)); }
    void aimAtFloor() { cameraObject->transform()->LookAt(eye + vec3(0.0f, -1.0f, 0.3f)); }
    void aimAtWorld(const vec3& point) { cameraObject->transform()->LookAt(point); }

    void press() {
        script.frame().pressMouse(0);
        world.runFrame();
    }
    void release() {
        script.frame().releaseMouse(0);
        world.runFrame();
    }
    void click() {
        press();
        release();
    }

    // A block of the given colour that has arrived in the hand, as if grabbed.
    PuzzleBlock* holdColor(COLORTYPE color) {
        PuzzleBlock* block = view->CreateBlankBlock();
        block->RegistBoard(board);
        block->SetColor(color);
        block->transform()->setPosition(ring.hand->position());
        block->SetBlockPosition(PuzzleBoard::kHand);
        settle();
        return block;
    }
    PuzzleBlock* holdItem(ITEMTYPE item) {
        PuzzleBlock* block = view->CreateItemBlock(item);
        block->transform()->setPosition(ring.hand->position());
        block->SetBlockPosition(PuzzleBoard::kHand);
        settle();
        return block;
    }
    // A reward item settled in slot i (slot positions as the mission manager would set them).
    PuzzleBlock* slotItem(ITEMTYPE item, int slot, const vec3& where) {
        if (static_cast<int>(view->ItemSlotPositions.size()) <= slot) view->SetItemSlotCount(slot + 1);
        view->SetItemSlotPosition(slot, where);
        PuzzleBlock* block = view->CreateItemBlock(item);
        block->transform()->setPosition(where);
        block->SetBlockPosition(PuzzleBoard::kSlotColumn, slot);
        settle();
        return block;
    }

    // How many one-shot sounds of this event are playing now.
    int sounds(SOUND evt) const {
        const auto& clip = ring.effector->mEffect.at(static_cast<std::size_t>(evt));
        int n = 0;
        for (AudioSource* s : world.findObjectsOfType<AudioSource>())
            if (s->gameObject()->name() == "one shot audio" && s->clip() == clip) ++n;
        return n;
    }
    ParticleSystem* particles(PARTICLE evt) const {
        return ring.effects->ps.at(static_cast<std::size_t>(evt)).get();
    }

    World world;
    ScriptedInput script;
    InputState input;
    InputState* previousInput = nullptr;
    const vec3 eye{0.0f, 1.6f, 0.0f};
    GameObject* cameraObject = GameObject::Create("Camera");
    ClassicRing ring;
    PuzzleBoard* board = nullptr;
    VRPuzzleView* view = nullptr;
    VRController* controller = nullptr;
    RecordingSystem* system = nullptr;
    RingDriver* driver = nullptr;
};

}  // namespace ringshot::classic::test
