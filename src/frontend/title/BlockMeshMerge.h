#pragma once

#include <string>
#include <vector>

#include "content/skins/BlockSkin.h"
#include "platform/engine/Math.h"

namespace ringshot {

class GameObject;
class Transform;

// Many still blocks of one skin drawn as one static mesh per shading kind: a logo or a ring of a few
// hundred blocks then costs one transform and a few draws a frame, and nothing is made again while it
// is shown. The vertices are copied from the skin's meshes as they are when it is built.
class BlockMeshMerge {
public:
    struct Placement {
        BlockColor color = BlockColor::RED;
        glm::mat4 transform{1.0f};  // from the block's own space into the merged mesh's
    };

    // Objects under `parent`, one per shading kind the placements use, each named `name`.
    static std::vector<GameObject*> build(const std::string& name, Transform* parent, const BlockSkin& skin,
                                          const std::vector<Placement>& placements);
};

}  // namespace ringshot
