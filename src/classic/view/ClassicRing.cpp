/*
 * Assembles the classic ring as a set of game objects and hands its parts to a puzzle system. The
 * board, its view and the effect area's component share one root, while the hand, the controller
 * and the players get objects of their own. The selection marker is created before the effect
 * area, because the area's visual is its child and moves with it. The result is a struct of bare
 * pointers, so copying it makes no second ring; wire() passes five of them on to a system.
 */
#include "classic/view/ClassicRing.h"

#include "classic/board/PuzzleSystemBase.h"
#include "classic/view/FlatScreenHand.h"
#include "classic/view/MeshEffectAreaView.h"
#include "classic/view/SpotLightEffectAreaView.h"
#include "classic/view/VRController.h"
#include "classic/view/VRPuzzleView.h"
#include "classickit/ClassicMeshes.h"
#include "classickit/HeadFollower.h"
#include "game/effects/EffectManager.h"
#include "game/effects/EffectParticles.h"
#include "game/effects/EffectSounds.h"
#include "game/effects/Effector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic {

namespace {

// The material is made anew on each call, so the marker and the mesh area never share one, and a
// change to either leaves the other alone.
GameObject* meshObject(const char* name, Transform* parent, const MeshPtr& mesh, MaterialKind kind) {
    GameObject* object = GameObject::Create(name, parent);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(mesh);
    renderer->setSharedMaterial(std::make_shared<Material>(kind, name));
    return object;
}

}  // namespace

ClassicRing ClassicRing::build(const Options& options) {
    const ClassicMeshes& looks = ClassicMeshes::standard();
    ClassicRing ring;

    ring.root = GameObject::Create("ClassicRing");
    ring.root->transform()->setPosition(options.centre);
    ring.board = ring.root->AddComponent<PuzzleBoard>();
    ring.board->XCounts = options.columns;
    ring.board->YCounts = options.rows;
    ring.board->PreColors = options.preColors;

    ring.view = ring.root->AddComponent<VRPuzzleView>();
    ring.view->m_BlockMeshes = looks.blockShapes();
    ring.view->m_BlockMaterial = looks.blockMaterial();
    ring.view->m_ItemRenderObject = looks.items();
    ring.view->BlockDepth = options.blockDepth;
    ring.view->MeshScale = options.meshScale;
    ring.view->CylinderSpeed = options.cylinderSpeed;

    // The hand has no parent, so turning the root does not carry it along. With the default
    // options it starts at (0, 1.25, 0.8): the centre's height of 1.6 less 0.35.
    GameObject* handObject = GameObject::Create("HandPosition");
    handObject->transform()->setPosition(options.centre + options.handOffset);
    handObject->AddComponent<HeadFollower>()->offset = options.handOffset;
    ring.hand = handObject->transform();
    ring.view->HandPosition = ring.hand;

    ring.selectMarker =
        meshObject("SelectView", ring.root->transform(), looks.markerMesh(), MaterialKind::Additive);
    ring.view->SelectView = ring.selectMarker;
    ring.selectMarker->SetActive(false);  // shown once the gaze first rests on a block
    // The marker is still inactive here; until it shows, the flat-screen hand takes its aim from
    // the gaze ray instead.
    handObject->AddComponent<FlatScreenHand>()->aimMarker = ring.selectMarker;

    if (options.area == AreaKind::SpotLight) {
        // The light sits between the marker and the player and shines back onto the marker.
        GameObject* lightObject = GameObject::Create("EffectAreaLight", ring.selectMarker->transform());
        lightObject->transform()->setLocalPosition(vec3(0.0f, 0.0f, 1.5f));
        lightObject->transform()->setLocalRotation(math::euler(0.0f, 180.0f, 0.0f));
        auto* light = lightObject->AddComponent<Light>();
        light->setType(Light::Type::Spot);
        light->setColor(Color(1.0f, 0.92f, 0.4f, 1.0f));
        light->setIntensity(2.0f);
        light->setRange(4.0f);
        // Only the light component starts switched off; its object stays active, unlike the mesh
        // kind below, which hides the whole object.
        light->setEnabled(false);
        auto* area = ring.root->AddComponent<SpotLightEffectAreaView>();
        area->m_ViewLight = light;
        ring.effectArea = area;
        ring.areaObject = lightObject;
    } else {
        GameObject* areaObject = meshObject("EffectArea", ring.selectMarker->transform(), looks.areaMesh(),
                                            MaterialKind::Transparent);
        // Offset along the same local axis as the light above, so the area lies slightly on the
        // player's side of the marker.
        areaObject->transform()->setLocalPosition(vec3(0.0f, 0.0f, 0.27f));
        areaObject->SetActive(false);
        // The component sits on the root, not on the object it shows and hides, so hiding the area
        // does not deactivate the component too.
        auto* area = ring.root->AddComponent<MeshEffectAreaView>();
        area->EffectArea = areaObject;
        ring.effectArea = area;
        ring.areaObject = areaObject;
    }
    ring.board->EffectView = ring.effectArea;

    GameObject* controllerObject = GameObject::Create("VRController");
    ring.controller = controllerObject->AddComponent<VRController>();
    ring.controller->ThrowFail_Enabled = options.throwFailEnabled;
    ring.controller->TrailMaterial = std::make_shared<Material>(MaterialKind::Additive, "ClassicTrail");

    GameObject* effectsObject = GameObject::Create("ClassicEffects");
    ring.effector = effectsObject->AddComponent<Effector>();
    ring.effects = effectsObject->AddComponent<EffectManager>();
    // Without effects both players still exist and wire() still hands them over; they are just
    // left unfilled.
    if (options.withEffects) {
        ring.effector->mEffect = EffectSounds::effector();
        // With no audio engine running the clips are still set, and only the mixer group is left
        // as it was.
        if (AudioEngine* engine = AudioEngine::current())
            ring.effector->group = engine->mixer().findGroup("SFX");
        // Effects are placed at world positions, so their systems sit at the root.
        EffectParticles::build(*ring.effects, nullptr);
    }
    return ring;
}

// The effect area is not passed on here, since build() has already given it to the board.
void ClassicRing::wire(PuzzleSystemBase& system) const {
    system.GameBoard = board;
    system.GameView = view;
    system.GameController = controller;
    system.effector = effector;
    system.effectManager = effects;
}

}  // namespace ringshot::classic
