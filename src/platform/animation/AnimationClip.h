#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ringshot {

class Transform;

// A transform animation: key values of local position, rotation (Euler degrees) or scale over time, on
// the animated node or on a node below it. Values between keys are interpolated linearly; Euler angles
// are interpolated per axis, so a turn from 0 to 360 degrees spins once.
class AnimationClip {
public:
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
    enum class Wrap {
        Loop,  // starts again after its length
        Hold,  // plays once and keeps its last values
    };

    struct Key {
        float time;
        vec3 value;
    };
    struct Curve {
        std::string path;  // "" for the animated node itself, "Child/Grandchild" for one below it
        Property property;
        std::vector<Key> keys;  // sorted by time
    };

    explicit AnimationClip(Wrap wrap = Wrap::Loop) : wrap_(wrap) {}

    // Adds a key; a key at the same time on the same curve replaces it.
    AnimationClip& key(Property property, float time, const vec3& value, const std::string& path = "");

    Wrap wrap() const { return wrap_; }
    void setWrap(Wrap wrap) { wrap_ = wrap; }
    // The time of the last key of any curve.
    float length() const;
    const std::vector<Curve>& curves() const { return curves_; }

    // The clip time that time since the clip began maps to.
    float clipTime(float elapsed) const;
    static vec3 evaluate(const Curve& curve, float clipTime);
    // Writes every curve's value at the elapsed time onto its node; curves whose node is missing are
    // skipped.
    void apply(Transform& root, float elapsed) const;

private:
    Wrap wrap_;
    std::vector<Curve> curves_;
};

}  // namespace ringshot
