/*
 * Runs the fly-in as a coroutine that blends scale and position frame by frame, checking the piece
 * again after each wait.
 */
#include "prototypes/common/RingMotion.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot::prototypes {

Routine RingMotion::flyIn(Ref<Transform> piece, vec3 rest) {
    co_await NextFrame();
    if (!piece) co_return;
    // Read after the first wait, so the blend starts from whatever pose the piece was given in the
    // meantime.
    const vec3 startPosition = piece->localPosition();
    const vec3 startScale = piece->localScale();
    float elapsed = 0.0f;
    while (elapsed < kFlyInTime && piece) {
        const float k = elapsed / kFlyInTime;
        piece->setLocalScale(math::lerp(startScale, vec3(1.0f), k));
        piece->setLocalPosition(math::lerp(startPosition, rest, k));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    if (!piece) co_return;
    piece->setLocalScale(vec3(1.0f));
    piece->setLocalPosition(rest);
}

}  // namespace ringshot::prototypes
