#pragma once

#include <vector>

#include "platform/render/BaseRenderer.h"

namespace ringshot {

// A ribbon through a list of points that always turns its face to the camera; width and colour run
// from the first point to the last. Colours are multiplied by the material's tint.
class LineRenderer final : public BaseRenderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    vec3 GetPosition(int index) const { return positions_.at(static_cast<std::size_t>(index)); }
    void SetPosition(int index, const vec3& position) {
        positions_.at(static_cast<std::size_t>(index)) = position;
    }
    void SetPositions(std::vector<vec3> positions) { positions_ = std::move(positions); }
    const std::vector<vec3>& positions() const { return positions_; }

    // Points are world positions, or local to the object when false.
    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float startWidth() const { return startWidth_; }
    void setStartWidth(float width) { startWidth_ = width; }
    float endWidth() const { return endWidth_; }
    void setEndWidth(float width) { endWidth_ = width; }
    Color startColor() const { return startColor_; }
    void setStartColor(const Color& color) { startColor_ = color; }
    Color endColor() const { return endColor_; }
    void setEndColor(const Color& color) { endColor_ = color; }

private:
    std::vector<vec3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_{1.0f};
    Color endColor_{1.0f};
};

}  // namespace ringshot
