#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/GameObject.h"
#include "platform/scene/TextAsset.h"

namespace ringshot {

// The stored assets game code loads by name: object templates (GameObject::CreateTemplate) and texts.
// Templates and texts have separate names. Loading an unknown name gives null, as does a template whose
// world is gone.
class Resources {
public:
    // Only object templates can be resources (a live object would tick); anything else is refused
    // with a log line. Registering a name again replaces it.
    static bool addTemplate(std::string name, GameObject* objectTemplate);
    static void addText(std::string name, std::string text);
    static bool remove(std::string_view name);
    static void clear();

    // Load<GameObject>(name): the template. Load<SomeComponent>(name): that component of the template.
    // Load<TextAsset>(name): the text, shared.
    template <class T>
    static auto Load(std::string_view name) {
        if constexpr (std::is_same_v<T, TextAsset>) {
            return findText(name);
        } else if constexpr (std::is_same_v<T, GameObject>) {
            return findTemplate(name);
        } else {
            static_assert(std::is_base_of_v<Component, T>,
                          "Resources::Load loads GameObject, a Component or TextAsset");
            GameObject* found = findTemplate(name);
            return found ? found->GetComponent<T>() : static_cast<T*>(nullptr);
        }
    }

private:
    static GameObject* findTemplate(std::string_view name);
    static std::shared_ptr<const TextAsset> findText(std::string_view name);
};

}  // namespace ringshot
