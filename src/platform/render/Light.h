#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// A light at the object's pose, shining along its +Z. The renderer uses the first active directional
// light as its key light (a default key light when there is none) and the first active spot light.
class Light final : public Component {
public:
    enum class Type { Spot, Directional };

    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity; }
    float range() const { return range_; }
    void setRange(float range) { range_ = range; }
    float spotAngle() const { return spotAngle_; }  // full cone, degrees
    void setSpotAngle(float degrees) { spotAngle_ = degrees; }

private:
    Type type_ = Type::Spot;
    Color color_{1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
};

}  // namespace ringshot
