#pragma once

#include <deque>

#include "platform/render/BaseRenderer.h"

namespace ringshot {

// A ribbon behind a moving object: after each frame's ticks it records the object's world position
// (when it moved at least `minVertexDistance`), and drops points older than `time` seconds of game
// time. The ribbon runs from the object's current position (its start width and colour) to the
// oldest point (its end).
class TrailRenderer final : public BaseRenderer {
public:
    struct Point {
        vec3 position;
        double time;
    };

    float time() const { return time_; }
    void setTime(float seconds) { time_ = seconds; }
    float startWidth() const { return startWidth_; }
    void setStartWidth(float width) { startWidth_ = width; }
    float endWidth() const { return endWidth_; }
    void setEndWidth(float width) { endWidth_ = width; }
    Color startColor() const { return startColor_; }
    void setStartColor(const Color& color) { startColor_ = color; }
    Color endColor() const { return endColor_; }
    void setEndColor(const Color& color) { endColor_ = color; }
    float minVertexDistance() const { return minVertexDistance_; }
    void setMinVertexDistance(float distance) { minVertexDistance_ = distance; }
    bool emitting() const { return emitting_; }
    void setEmitting(bool emitting) { emitting_ = emitting; }
    // Rendering options of the engine this stands in for; kept so scenes can set them, nothing casts
    // shadows here.
    bool shadowCasting = false;
    bool receiveShadows = false;
    bool motionVectors = false;

    void Clear() { points_.clear(); }
    // Oldest first.
    const std::deque<Point>& points() const { return points_; }

    void Start() override;
    void LateUpdate() override;

private:
    void record();

    float time_ = 5.0f;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_{1.0f};
    Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::deque<Point> points_;
};

}  // namespace ringshot
