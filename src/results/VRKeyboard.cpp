/*
 * Builds a ring of letter keys and types with them by gaze. Enabling the component creates the
 * keys once; each Update then casts a ray from the main camera's gaze, enlarges the key it meets
 * and, on a mouse press, passes that key's character to addText. The looked-at key is remembered
 * in prtm between frames so that it can be shrunk again when the gaze moves on.
 */
#include "results/VRKeyboard.h"

#include <cmath>

#include "game/pointer/PointerRay.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

constexpr const char* kDelete = "\u2190";

// Built on first use and shared by all keys. The radius of 0.5 gives a diameter of 1, so a key's
// scale is also its diameter.
const MeshPtr& keyMesh() {
    static const MeshPtr mesh = [] {
        render::MeshBuilder builder;
        builder.sphere(vec3(0.0f), 0.5f, 12, 16);
        return builder.build("VRKeyboardKey");
    }();
    return mesh;
}

// The first character of a UTF-8 text.
std::string firstCharacter(const std::string& text) {
    // The first byte is taken unconditionally, then the continuation bytes (10xxxxxx) after it.
    // The three-byte arrow is kept whole, which addText needs to recognise it as the delete key.
    std::size_t end = text.empty() ? 0 : 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) ++end;
    return text.substr(0, end);
}

// Counts every byte that is not a continuation byte, so a multi-byte character counts once.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0u) != 0x80u) ++count;
    return count;
}

// The key is known by its label, and the sphere to scale is the label's parent.
void setSphereScale(TextMesh* key, float scale) {
    if (!key) return;
    if (Transform* sphere = key->transform()->parent()) sphere->setLocalScale(vec3(scale));
}

}  // namespace

void VRKeyboard::OnEnable() {
    OpenKeyboard();
}

void VRKeyboard::OpenKeyboard() {
    // Enabling again must not stack a second ring on the first.
    if (transform()->Find("Key_A")) return;
    for (int i = 0; i < kKeyCount; ++i) {
        // Index 0 is the delete key; 1 to 26 give codes 65 to 90, "A" to "Z".
        const std::string ch = i == 0 ? std::string(kDelete) : std::string(1, static_cast<char>(64 + i));
        GameObject* key = makeElement(ch);
        const float a = glm::radians(static_cast<float>(i) * 360.0f / static_cast<float>(kKeyCount));
        // Sine for x and cosine for y start the ring at the top, on +y, and go round toward +x in
        // steps of 360 / 27, about 13.3 degrees, at radius 1.
        key->transform()->setLocalPosition(vec3(std::sin(a), std::cos(a), 0.0f));
    }
}

GameObject* VRKeyboard::makeElement(const std::string& ch) {
    GameObject* sphere = GameObject::Create("Key_" + ch, transform());
    sphere->transform()->setLocalScale(vec3(kKeyScale));
    // The layer is what lets the ray in Update hit the key, as its mask admits UI alone.
    sphere->setLayer(Layers::UI);
    auto* renderer = sphere->AddComponent<MeshRenderer>();
    renderer->setMesh(keyMesh());
    renderer->setSharedMaterial(std::make_shared<Material>(MaterialKind::Lit, "VRKeyboardKey"));
    sphere->AddComponent<SphereCollider>();

    GameObject* label = GameObject::Create(ch, sphere->transform());
    label->transform()->setLocalScale(vec3(0.1f));
    auto* mesh = label->AddComponent<TextMesh>();
    mesh->setAlignment(TextAlignment::Center);
    mesh->setAnchor(TextAnchor::MiddleCenter);
    mesh->setText(ch);
    mesh->setCharacterSize(1.0f);
    mesh->setFontSize(48);
    mesh->setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    return sphere;
}

void VRKeyboard::Update() {
    TextMesh* key = nullptr;
    if (Camera::main()) {
        const PointerRay gaze = PointerRay::gaze();
        RaycastHit hit;
        if (Physics::Raycast(gaze.origin, gaze.direction, hit, kRayLength, Layers::maskOf(Layers::UI)) &&
            hit.collider)
            key = hit.collider->GetComponentInChildren<TextMesh>();
    }
    // With no camera or no key hit, the last key returns to normal size and nothing is typed.
    if (!key) {
        setSphereScale(prtm.get(), kKeyScale);
        prtm = nullptr;
        return;
    }
    // The old key is shrunk before the new one grows, so one key at a time is enlarged.
    if (prtm && prtm.get() != key) setSphereScale(prtm.get(), kKeyScale);
    setSphereScale(key, kLookedAtScale);
    prtm = key;
    if (InputState::current().getMouseButtonDown(0)) {
        Debug::Log(key->text());
        addText(firstCharacter(key->text()));
    }
}

void VRKeyboard::addText(const std::string& ch) {
    if (!text) return;
    std::string typed = text->text();
    if (ch == kDelete) {
        // Removes one whole character: bytes come off the end up to and including the first that
        // is not a continuation byte. Empty text stays empty.
        while (!typed.empty()) {
            const auto c = static_cast<unsigned char>(typed.back());
            typed.pop_back();
            if ((c & 0xC0u) != 0x80u) break;
        }
    } else if (characterCount(typed) <= kMaxLength - 1) {
        // Reached with at most two characters present, so adding one never exceeds three; further
        // letters are ignored.
        typed += ch;
    }
    text->setText(typed);
}

}  // namespace ringshot
