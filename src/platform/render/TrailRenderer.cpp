/*
 * Keeps a queue of world positions in time order, dropping expired points from the front before
 * adding the current one at the back.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void TrailRenderer::Start() {
    record();
}

void TrailRenderer::LateUpdate() {
    record();
}

void TrailRenderer::record() {
    const double now = Time::time();
    while (!points_.empty() && now - points_.front().time > time_) points_.pop_front();
    // Expiry above still runs while not emitting, so an existing trail runs out.
    if (!emitting_) return;
    const vec3 here = transform()->position();
    if (points_.empty() || math::distance(points_.back().position, here) >= minVertexDistance_)
        points_.push_back({here, now});
}

}  // namespace ringshot
