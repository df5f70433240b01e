#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class PuzzleRBlockSet;
class Transform;

// The preview slots of the queued sets (slot 0 holds the next one). The holder turns to the way the
// player looks, level when m_LockYAsix is set.
class PresetHolder : public Component {
public:
    std::vector<Ref<Transform>> Holder;
    bool m_LockYAsix = true;
    Ref<Transform> m_UINode;
    Ref<Transform> target;  // the main camera's node, taken when the holder wakes

    // Parents the sets, next first, into the slots; sets beyond the last slot stay where they are.
    void UpdateHolder(const std::vector<PuzzleRBlockSet*>& sets);

    void Awake() override;
    void Update() override;
};

}  // namespace ringshot
