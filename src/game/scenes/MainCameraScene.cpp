#include "game/effects/CommonEffector.h"
#include "game/effects/EffectSounds.h"
#include "game/pointer/CursorDot.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneContent.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneBuildContext.h"

namespace ringshot {

namespace {

// Poses are measured from the head's resting place, as a seated or standing headset's local space
// reports them: the head rests at the world origin, the centre of the ring, where the game measures
// everything from (menus, aiming, the ring's rows around eye level).
const vec3 kRightHandRest{0.25f, -0.35f, 0.3f};
const vec3 kLeftHandRest{-0.25f, -0.35f, 0.3f};

GameObject* laser(const std::string& name, Transform* parent, const Color& color) {
    GameObject* object = GameObject::Create(name, parent);
    auto* line = object->AddComponent<LineRenderer>();
    line->setUseWorldSpace(false);
    line->SetPositions({vec3(0.0f), vec3(0, 0, 3.0f)});
    line->setStartWidth(0.008f);
    line->setEndWidth(0.002f);
    line->setStartColor(color);
    line->setEndColor(Color(color.x, color.y, color.z, 0.0f));
    line->setSharedMaterial(SceneContent::material(MaterialKind::Additive, Color(1.0f), "Laser"));
    return object;
}

AudioMixerGroup* sfxGroup() {
    AudioEngine* audio = AudioEngine::current();
    return audio ? audio->mixer().findGroup("SFX") : nullptr;
}

}  // namespace

Camera* buildMainCamera(SceneBuildContext&) {
    const Color cursorColor{0.55f, 0.9f, 1.0f, 1.0f};
    MaterialPtr markerMaterial = SceneContent::material(MaterialKind::Additive, cursorColor, "TargetMarker");
    MeshPtr markerMesh = SceneContent::disc(0.035f, "TargetMarker");

    GameObject* trackingSpace = GameObject::Create("TrackingSpace");
    GameObject* head = GameObject::Create("MainCamera", trackingSpace->transform());
    head->setTag("MainCamera");
    auto* camera = head->AddComponent<Camera>();
    camera->setBackgroundColor({0.05f, 0.04f, 0.12f, 1.0f});
    camera->setFieldOfView(70.0f);
    head->AddComponent<AudioListener>();

    GameObject* left = GameObject::Create("LeftHandAnchor", trackingSpace->transform());
    left->transform()->setLocalPosition(kLeftHandRest);
    GameObject* right = GameObject::Create("RightHandAnchor", trackingSpace->transform());
    right->transform()->setLocalPosition(kRightHandRest);
    // Where the hands are drawn: with a controller, where it is; with a desktop's mouse, whose ray
    // starts at the eye, at a hand beside it. The lasers hang from these and decide nothing.
    GameObject* leftModel = GameObject::Create("LeftHandModel", trackingSpace->transform());
    leftModel->transform()->setLocalPosition(kLeftHandRest);
    GameObject* rightModel = GameObject::Create("RightHandModel", trackingSpace->transform());
    rightModel->transform()->setLocalPosition(kRightHandRest);

    auto* rig = trackingSpace->AddComponent<CameraRig>();
    rig->trackingSpace = trackingSpace->transform();
    rig->leftHand = left->transform();
    rig->rightHand = right->transform();
    rig->leftHandModel = leftModel->transform();
    rig->rightHandModel = rightModel->transform();
    rig->head = head->transform();

    // The pointer: it follows the active hand (or the head) every frame and owns the cursors.
    GameObject* pointer = GameObject::Create("HandSetOriginTracker");
    auto* tracker = pointer->AddComponent<HandSetOriginTracker>();
    tracker->LookTransform = head->transform();
    tracker->LHandTransform = left->transform();
    tracker->RHandTransform = right->transform();
    tracker->LookCursor =
        SceneContent::shape("LookCursor", pointer->transform(), SceneContent::sphere(0.012f, "LookCursor"),
                            markerMaterial, {0, 0, 2.5f});
    tracker->LHandCursor = laser("LHandCursor", leftModel->transform(), cursorColor);
    tracker->RHandCursor = laser("RHandCursor", rightModel->transform(), cursorColor);
    tracker->LHandTargetCursor =
        SceneContent::shape("LHandTargetCursor", left->transform(), markerMesh, markerMaterial, {0, 0, 2.5f});
    tracker->RHandTargetCursor = SceneContent::shape("RHandTargetCursor", right->transform(), markerMesh,
                                                     markerMaterial, {0, 0, 2.5f});

    // The desktop's dot under the mouse cursor: white in a dark rim, to show on any background.
    GameObject* dotNode = GameObject::Create("CursorDot", trackingSpace->transform());
    auto* dot = dotNode->AddComponent<CursorDot>();
    dot->Dot = GameObject::Create("Dot", dotNode->transform());
    SceneContent::shape(
        "Rim", dot->Dot->transform(), SceneContent::disc(0.0042f, "CursorDotRim"),
        SceneContent::material(MaterialKind::Unlit, Color(0.05f, 0.05f, 0.1f, 1.0f), "CursorDotRim"),
        {0, 0, 0.0005f});
    SceneContent::shape("Centre", dot->Dot->transform(), SceneContent::disc(0.0026f, "CursorDot"),
                        SceneContent::material(MaterialKind::Unlit, Color(1.0f), "CursorDot"));
    dot->Dot->SetActive(false);

    GameObject* menuSounds = GameObject::Create("CommonEffector");
    auto* effector = menuSounds->AddComponent<CommonEffector>();
    effector->mEffect = EffectSounds::commonEffector();
    effector->group = sfxGroup();
    return camera;
}

}  // namespace ringshot
