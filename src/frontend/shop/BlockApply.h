#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// Hands the selected skin's block template to the game (PuzzleR::m_BlockOrigin) when it starts. A
// selection that names no listed skin leaves the game's template as it was.
class BlockApply : public Component {
public:
    void Start() override;
};

}  // namespace ringshot
