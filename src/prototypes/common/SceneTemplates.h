#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class GameObject;
}

namespace ringshot::prototypes {

// Templates belong to no scene, so a scene that makes its own would leave them behind each time it is
// unloaded (the selector opens and closes the modes over and over): this destroys them with the scene.
class SceneTemplates : public Component {
public:
    std::vector<Ref<GameObject>> templates;

    template <class Block>
    void keep(const std::vector<Ref<Block>>& blocks) {
        for (const Ref<Block>& block : blocks)
            if (block) templates.emplace_back(block->gameObject());
    }

    void OnDestroy() override;
};

}  // namespace ringshot::prototypes
