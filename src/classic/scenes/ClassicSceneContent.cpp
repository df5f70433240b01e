/*
 * Assembles the objects that the classic scenes share, each call creating new ones and returning
 * the part a scene builder goes on to configure. Buttons reuse the label helper for their words.
 * Placement is local to the given parent, except for the head camera, which has no parent and is
 * set at kEyes.
 */
#include "classic/scenes/ClassicSceneContent.h"

#include "menu/ButtonLook.h"
#include "menu/MenuButton.h"
#include "menu/MenuPieces.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace ringshot::classic {

namespace {

// Half sizes, as the plate takes them; the collider needs the full 0.72 by 0.24 by 0.04.
constexpr vec3 kButtonHalfExtents{0.36f, 0.12f, 0.02f};

}  // namespace

GameObject* ClassicSceneContent::headCamera() {
    GameObject* head = GameObject::Create("MainCamera");
    head->setTag("MainCamera");
    head->transform()->setPosition(kEyes);
    head->AddComponent<Camera>()->setBackgroundColor(Color(0.05f, 0.04f, 0.14f, 1.0f));
    head->AddComponent<AudioListener>();
    return head;
}

// The font size is the same for all labels, so lineHeight alone, passed as the character size,
// makes a heading larger than body text.
TextMesh* ClassicSceneContent::label(const std::string& name, Transform* parent, const std::string& text,
                                     float lineHeight, const vec3& localPosition, const Color& color) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->setAnchor(TextAnchor::MiddleCenter);
    mesh->setAlignment(TextAlignment::Center);
    mesh->setFontSize(10);
    mesh->setCharacterSize(lineHeight);
    mesh->setColor(color);
    mesh->setText(text);
    return mesh;
}

// The root object carries the collider and the MenuButton, and the plate is built with that same
// button. The returned button lets the caller reach the root's transform, as the ranking screen
// does to move its title button.
MenuButton* ClassicSceneContent::button(const std::string& name, Transform* parent, const vec3& localPosition,
                                        const std::string& text, std::function<void()> action) {
    GameObject* root = GameObject::Create(name, parent);
    root->setLayer(Layers::UI);
    root->transform()->setLocalPosition(localPosition);
    root->AddComponent<BoxCollider>()->size = kButtonHalfExtents * 2.0f;

    auto* button = root->AddComponent<MenuButton>();
    ButtonLook* look = MenuPieces::buttonPlate(root, root->transform(), kButtonHalfExtents, button);
    // The label sits at z = -0.025, just in front of the plate's face at -0.02, since -Z is the
    // player's side. Adding it to the look's labels ties it to this plate.
    look->labels.emplace_back(label(name + "Label", root->transform(), text, kBodyLine,
                                    vec3(0.0f, 0.0f, -kButtonHalfExtents.z - 0.005f), MenuStyle::kText));

    // An empty std::function throws when called, so it is not subscribed.
    if (action) button->m_Action.add(std::move(action));
    return button;
}

// Returns the text, not the canvas: position and scale belong to the canvas object above it, so
// moving the whole line means moving the parent.
Text* ClassicSceneContent::canvasText(const std::string& name, Transform* parent, const vec3& localPosition,
                                      int fontSize, const Color& color) {
    GameObject* canvasObject = GameObject::Create(name + "Canvas", parent);
    canvasObject->transform()->setLocalPosition(localPosition);
    // Text is laid out in canvas units and shrunk here: the 220 by 40 box becomes 0.88 by 0.16 in
    // the parent's units, and font size 28 comes to about 0.11. Changing this scale resizes both
    // together.
    canvasObject->transform()->setLocalScale(vec3(0.004f));
    canvasObject->AddComponent<Canvas>()->setRenderMode(Canvas::RenderMode::WorldSpace);
    auto* text = GameObject::Create(name, canvasObject->transform())->AddComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(TextAnchor::MiddleCenter);
    text->setSize(vec2(220.0f, 40.0f));
    return text;
}

}  // namespace ringshot::classic
