#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace ringshot {
class GameObject;
class Transform;
}  // namespace ringshot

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

    // A clone under `parent` of one of the templates, drawn at random; null without templates.
    template <class Block>
    static Block* cloneAny(const std::vector<Ref<Block>>& blocks, Transform* parent) {
        if (blocks.empty()) return nullptr;
        const int pick = Random::shared().Range(0, static_cast<int>(blocks.size()));
        return Instantiate(blocks[static_cast<std::size_t>(pick)].get(), parent);
    }

    void OnDestroy() override;
};

}  // namespace ringshot::prototypes
