/*
 * Counts down the clock of the piece in hand, turning the piece on a press, and at zero drops it
 * on the aimed cell or skips it.
 */
#include "prototypes/column/PuzzleFController.h"

#include "game/board/PuzzleControlButton.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/common/RingAim.h"

namespace ringshot::prototypes {

void PuzzleFController::UpdateController() {
    if (!_shotFlag || !Board) return;
    if (_shotTimer <= 0.0f) {
        // Cleared before Merge, which deals the next piece and arms the clock again; clearing it
        // afterwards would stop the new piece from dropping.
        _shotFlag = false;
        Transform* head = origin();
        const PointerRay ray = head ? PointerRay::along(*head) : PointerRay{};
        PuzzleControlButton* target = head ? RingAim::cast(ray.origin, ray.direction) : nullptr;
        if (target) {
            const auto [x, y] = target->position();
            if (Board->isMergeable(x, y))
                Board->Merge(x, y);
            else
                Board->Skip();
        }
    } else if (RingAim::pressed()) {
        Board->Rotate(true);
    }
    _shotTimer -= Time::deltaTime();
}

}  // namespace ringshot::prototypes
