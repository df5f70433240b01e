/*
 * Builds keyed transform curves and plays them onto a tree of nodes. key() keeps one curve per
 * pair of property and path, with its keys sorted by time, an order that length() and evaluate()
 * rely on. apply() maps the elapsed time into the clip, then finds the node of a curve, evaluates
 * the curve and writes the local value. Playing changes nothing in the clip; the caller keeps the
 * time.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Transform.h"

namespace ringshot {

namespace {

// Takes one name per step: "A/B" finds A under the root, then B under A. An empty path gives the
// root itself, a missing name null.
Transform* findPath(Transform& root, std::string_view path) {
    Transform* node = &root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace

AnimationClip& AnimationClip::key(Property property, float time, const vec3& value, const std::string& path) {
    auto curve = std::find_if(curves_.begin(), curves_.end(),
                              [&](const Curve& c) { return c.property == property && c.path == path; });
    if (curve == curves_.end()) {
        curves_.push_back({path, property, {}});
        curve = curves_.end() - 1;
    }
    auto& keys = curve->keys;
    // The first key not earlier than `time` is either the one to overwrite or the place where
    // inserting keeps the order.
    auto at =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, Key{time, value});
    return *this;
}

float AnimationClip::length() const {
    float length = 0;
    for (const Curve& curve : curves_)
        if (!curve.keys.empty()) length = std::max(length, curve.keys.back().time);
    return length;
}

// For a length of 2, an elapsed 5 gives 1 when looping and 2 when holding; an elapsed 2 loops to
// 0.
float AnimationClip::clipTime(float elapsed) const {
    const float end = length();
    if (end <= 0 || elapsed <= 0) return 0;
    if (wrap_ == Wrap::Hold) return std::min(elapsed, end);
    return std::fmod(elapsed, end);
}

vec3 AnimationClip::evaluate(const Curve& curve, float clipTime) {
    const auto& keys = curve.keys;
    if (keys.empty()) return vec3(0.0f);
    // Outside its own keys a curve holds its nearest end value, so one that ends before the clip's
    // length rests there until the clip wraps.
    if (clipTime <= keys.front().time) return keys.front().value;
    if (clipTime >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), clipTime,
                                 [](float t, const Key& k) { return t < k.time; });
    auto previous = next - 1;
    // `next` is later than clipTime and `previous` is not, so the divisor is positive. Keys at 1
    // and 3 with clipTime 1.5 give t = 0.25.
    const float t = (clipTime - previous->time) / (next->time - previous->time);
    return math::lerp(previous->value, next->value, t);
}

void AnimationClip::apply(Transform& root, float elapsed) const {
    const float time = clipTime(elapsed);
    for (const Curve& curve : curves_) {
        // evaluate() gives zero for a curve without keys, which would be written as a zero scale.
        if (curve.keys.empty()) continue;
        Transform* node = findPath(root, curve.path);
        if (!node) continue;
        const vec3 value = evaluate(curve, time);
        switch (curve.property) {
            case Property::LocalPosition:
                node->setLocalPosition(value);
                break;
            case Property::LocalEulerAngles:
                node->setLocalEulerAngles(value);
                break;
            case Property::LocalScale:
                node->setLocalScale(value);
                break;
        }
    }
}

}  // namespace ringshot
