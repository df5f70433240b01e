#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameObject;
class TextMesh;

// A self-building ring of 27 spherical keys ("←" and A to Z) on the "UI" layer in the keyboard's local
// x-y plane. The key looked at grows; mouse button 0 types it into `text`, which holds at most three
// characters.
class VRKeyboard : public Component {
public:
    static constexpr int kKeyCount = 27;
    static constexpr float kKeyScale = 0.3f;
    static constexpr float kLookedAtScale = 0.5f;
    static constexpr float kRayLength = 30.0f;
    static constexpr int kMaxLength = 3;

    Ref<TextMesh> prtm;  // the text of the key looked at
    // --- set by the scene ---
    Ref<TextMesh> text;

    // Builds the keys as children of the keyboard, unless they are already there.
    void OpenKeyboard();
    GameObject* makeElement(const std::string& ch);
    void addText(const std::string& ch);

    void OnEnable() override;
    void Update() override;
};

}  // namespace ringshot
