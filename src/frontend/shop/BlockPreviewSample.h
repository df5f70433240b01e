#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class PuzzleRBlock;

// A row of six blocks of one skin, one in each colour, so a skin can be judged before it is bought.
class BlockPreviewSample : public Component {
public:
    // --- set by the scene (the skin shown first) ---
    Ref<PuzzleRBlock> origin;

    void Start() override;

    // Builds the row from `origin`; nothing without one.
    void MakePreview();
    // Removes every block below this object (at the end of the frame, as Destroy does).
    void RemovePreview();
    // The row again, of another skin: what pointing at a shop's block shows.
    void ShowPreview(const Ref<PuzzleRBlock>& skin);
};

}  // namespace ringshot
