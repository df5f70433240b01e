#include "game/pointer/HeldPiecePlacement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/WorldLocal.h"

namespace ringshot {

namespace {

float tanHalf(const HeldPiecePlacement::View& view) {
    return std::tan(view.verticalFov * 0.5f * math::kDeg2Rad);
}

// The distance from a point to a rectangle (0 inside).
float distanceTo(const vec2& p, const HeldPiecePlacement::Area& area) {
    const vec2 nearest = glm::clamp(p, area.min, area.max);
    return glm::length(p - nearest);
}

}  // namespace

std::optional<vec2> HeldPiecePlacement::spotOf(const View& view, const vec3& world) {
    const vec3 local = glm::inverse(view.rotation) * (world - view.eye);
    if (local.z <= 1e-4f) return std::nullopt;
    const float t = tanHalf(view);
    return vec2(local.x / local.z / t, local.y / local.z / t);
}

HeldPiecePlacement::Pose HeldPiecePlacement::place(const View& view, const vec3& aim, float side,
                                                   const std::optional<vec3>& anchor) const {
    const float t = tanHalf(view);
    const float pieceSpot = pieceRadius / distance / t;
    const std::optional<vec2> aimSpot = spotOf(view, aim);
    const float aimDistance = std::max(glm::length(aim - view.eye), 0.1f);
    const float aimSpotRadius = aimClearance / aimDistance / t;

    // Low at the hand's side first, then the other side, then higher up on either side.
    const float x = std::max(view.aspect - pieceSpot - 0.08f, 0.0f);
    const float low = -1.0f + pieceSpot + 0.1f;
    std::vector<vec2> candidates;
    // The holding hand first: where it is seen, or the nearest spot in view toward it (a hand drawn
    // beside the eye is below or beside the picture), so the piece hangs where the hand is.
    if (anchor) {
        const vec3 local = glm::inverse(view.rotation) * (*anchor - view.eye);
        std::optional<vec2> toward;
        if (local.z > 1e-4f)
            toward = vec2(local.x / local.z / t, local.y / local.z / t);
        else if (glm::length(vec2(local.x, local.y)) > 1e-4f)
            toward = vec2(local.x, local.y) * 1e6f;  // beside or behind the eye: far out that way
        if (toward) candidates.push_back(glm::clamp(*toward, vec2(-x, low), vec2(x, -low)));
    }
    for (const vec2& c : {vec2(side * x, low), vec2(-side * x, low), vec2(side * x, 0.0f),
                          vec2(-side * x, 0.0f), vec2(side * x, -low), vec2(-side * x, -low)})
        candidates.push_back(c);

    const std::vector<Area> areas = reserved();
    // How far a spot keeps clear of everything (negative: it overlaps by that much).
    auto clearance = [&](const vec2& spot) {
        float least = 1e9f;
        if (aimSpot) least = glm::length(spot - *aimSpot) - aimSpotRadius - pieceSpot;
        for (const Area& area : areas) least = std::min(least, distanceTo(spot, area) - pieceSpot);
        return least;
    };
    vec2 best = candidates.front();
    float bestClearance = clearance(best);
    for (const vec2& c : candidates) {
        const float free = clearance(c);
        if (free >= 0.0f) {
            best = c;
            break;
        }
        if (free > bestClearance) {
            best = c;
            bestClearance = free;
        }
    }

    Pose pose;
    pose.spot = best;
    pose.position =
        view.eye + view.rotation * (math::normalize(vec3(best.x * t, best.y * t, 1.0f)) * distance);
    const vec3 toAim = aim - pose.position;
    pose.rotation = glm::length(toAim) > 1e-4f ? math::lookRotation(toAim) : view.rotation;
    return pose;
}

std::vector<std::pair<const void*, std::vector<HeldPiecePlacement::Area>>>&
HeldPiecePlacement::reservations() {
    // The world's own: the areas are kept by the displays of the world the piece is held in.
    static WorldLocal<std::vector<std::pair<const void*, std::vector<Area>>>> list;
    return list;
}

void HeldPiecePlacement::reserve(const void* owner, const std::vector<Area>& areas) {
    auto& list = reservations();
    for (auto& [who, kept] : list)
        if (who == owner) {
            kept = areas;
            return;
        }
    list.emplace_back(owner, areas);
}

std::vector<HeldPiecePlacement::Area> HeldPiecePlacement::reserved() {
    std::vector<Area> all;
    for (const auto& [who, kept] : reservations()) all.insert(all.end(), kept.begin(), kept.end());
    return all;
}

}  // namespace ringshot
