/*
 * Assembles the node trees and components of a stage: the board with its effects, the held set,
 * the aiming mesh and the gauges. board() only builds and returns its parts; attach() then copies
 * those pointers and the hand's transform into a PuzzleRBaseSystem, so board() has to come first.
 * The gauges go on the canvas that display() makes.
 */
#include "game/scenes/StagePieces.h"

#include "game/board/PuzzleRBaseSystem.h"
#include "game/effects/EffectManager.h"
#include "game/effects/EffectParticles.h"
#include "game/effects/EffectSounds.h"
#include "game/effects/Effector.h"
#include "game/pointer/HandTransformFollower.h"
#include "game/scenes/SceneContent.h"
#include "platform/audio/AudioEngine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"

namespace ringshot {

namespace {

constexpr float kHandScale = 0.3f;

}  // namespace

StagePieces::Board StagePieces::board(GameObject* boardObject) {
    Board made;
    Transform* node = boardObject->transform();
    made.graphics = GameObject::Create("Graphics", node)->transform();
    // The blocks hang below Graphics, so moving that node carries them along, while ControllerRoot
    // is its sibling and stays put. Both follow the board's own node.
    made.blockRoot = GameObject::Create("BoardRoot", made.graphics)->transform();
    made.controllerRoot = GameObject::Create("ControllerRoot", node)->transform();

    made.effects = GameObject::Create("EffectManager", node)->AddComponent<EffectManager>();
    EffectParticles::build(*made.effects, node);
    // Created without a parent, unlike the effect manager, so it doesn't turn with the board.
    made.effector = GameObject::Create("Effector")->AddComponent<Effector>();
    made.effector->mEffect = EffectSounds::effector();
    AudioEngine* audio = AudioEngine::current();
    // Without a running audio engine the group stays null and the board is still built.
    made.effector->group = audio ? audio->mixer().findGroup("SFX") : nullptr;
    return made;
}

void StagePieces::attach(PuzzleRBaseSystem& system, const Board& board, GameObject* hand) {
    system.ControllerRoot = board.controllerRoot;
    system.BoardRoot = board.blockRoot;
    system.m_HandTransform = hand->transform();
    system.m_Effector = board.effector;
    system.m_EffectManager = board.effects;
    system.m_GraphicRoot = board.graphics;
}

// The sizes are half extents: the box is 0.9 wide, 0.92 high and 0.04 deep.
MeshPtr StagePieces::aimCell() {
    return SceneContent::box({0.45f, 0.46f, 0.02f}, "AimCell");
}

GameObject* StagePieces::handSet() {
    GameObject* hand = GameObject::Create("HandSet");
    hand->transform()->setLocalPosition({0.0f, -0.25f, 1.6f});
    hand->transform()->setLocalScale(vec3(kHandScale));
    hand->AddComponent<HandTransformFollower>();
    return hand;
}

GameObject* StagePieces::display(const std::string& name, Transform* parent) {
    GameObject* canvasObject = GameObject::Create(name, parent);
    canvasObject->transform()->setLocalPosition({0.0f, -0.62f, 2.2f});
    // One canvas unit becomes 0.0025 of the parent's units, so a gauge 360 by 22 comes out 0.9
    // wide and 0.055 high.
    canvasObject->transform()->setLocalScale(vec3(0.0025f));
    canvasObject->AddComponent<Canvas>()->setRenderMode(Canvas::RenderMode::WorldSpace);
    return canvasObject;
}

// Returns the gauge's root and hands the bar out through the last parameter, which must not be
// null; gauge() stores it in the view it adds to the root.
GameObject* StagePieces::gaugeObject(const std::string& name, Transform* canvas, const vec3& position,
                                     const Color& color, Image** bar) {
    GameObject* object = GameObject::Create(name, canvas);
    object->transform()->setLocalPosition(position);
    auto* track = GameObject::Create(name + "Track", object->transform())->AddComponent<Image>();
    track->setSize({360, 22});
    track->setColor({0.1f, 0.1f, 0.18f, 0.8f});
    *bar = GameObject::Create(name + "Bar", object->transform())->AddComponent<Image>();
    (*bar)->setSize({360, 22});
    (*bar)->setColor(color);
    return object;
}

}  // namespace ringshot
