/*
 * Implements the scalar, vector and quaternion helpers on top of glm, taking and returning angles
 * in degrees. Degenerate input gets a defined result instead of NaN: normalize yields the zero
 * vector for very short input, and angleAxis, lookRotation and fromToRotation test for that and
 * return the identity. The clamped interpolations limit t and otherwise do the same as their
 * unclamped forms. rotateTowards builds on the quaternion angle and slerpUnclamped, which itself
 * falls back to lerpUnclamped for nearly equal rotations.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace ringshot::math {

float clamp(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}
int clamp(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}
vec3 lerp(const vec3& a, const vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}
vec3 lerpUnclamped(const vec3& a, const vec3& b, float t) {
    return a + (b - a) * t;
}
vec4 lerp(const vec4& a, const vec4& b, float t) {
    return a + (b - a) * clamp01(t);
}

// Returns target itself once it is within maxDelta, so repeated calls arrive exactly and do not
// oscillate around it.
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Uses floor, not fmod, so negative input wraps upwards: repeat(-30, 360) is -30 + 360 = 330. The
// clamp catches rounding just outside the range.
float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// A triangle wave: pingPong(5, 3) wraps 5 within 6, then gives 3 - |5 - 3| = 1.
float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340, which becomes
// -20.
float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

// The tolerance grows with the larger operand. The tiny constant keeps it above zero, as the
// strict comparison would otherwise call 0 and 0 different.
bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8.0f);
}

float round(float value) {
    float lower = std::floor(value);
    float diff = value - lower;
    if (diff > 0.5f) return lower + 1.0f;
    if (diff < 0.5f) return lower;
    // Exactly halfway: keep the floor if it is even. For -2.5 the floor is -3, which is odd, so
    // the result is -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
int roundToInt(float value) {
    return static_cast<int>(round(value));
}
int floorToInt(float value) {
    return static_cast<int>(std::floor(value));
}
int ceilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

float magnitude(const vec3& v) {
    return std::sqrt(glm::dot(v, v));
}
vec3 normalize(const vec3& v) {
    float length = magnitude(v);
    return length > kEpsilon ? v / length : vec3(0.0f);
}
float distance(const vec3& a, const vec3& b) {
    return magnitude(a - b);
}
float dot(const vec3& a, const vec3& b) {
    return glm::dot(a, b);
}
vec3 cross(const vec3& a, const vec3& b) {
    return glm::cross(a, b);
}

float angle(const vec3& from, const vec3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    float c = clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

// Positive when the cross product points along axis: forward to right around up gives +90. A zero
// dot product also counts as positive.
float signedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    float unsignedAngle = angle(from, to);
    float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

// Dividing by the squared length means planeNormal need not be unit length. A near-zero normal
// returns v unchanged.
vec3 projectOnPlane(const vec3& v, const vec3& planeNormal) {
    float sqrMag = glm::dot(planeNormal, planeNormal);
    if (sqrMag < 1e-15f) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrMag);
}

quat angleAxis(float degrees, const vec3& axis) {
    vec3 n = normalize(axis);
    if (n == vec3(0.0f)) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

quat euler(float x, float y, float z) {
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}
quat euler(const vec3& degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

namespace {
float wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in the
    // half-open range.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

vec3 eulerAngles(const quat& q) {
    // For R = Ry * Rx * Rz: m[2][1] = -sin x (column 2, row 1 in glm's column-major indexing).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, cos x is so small that the matrix entries used for y and
    // z carry little but rounding error.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: z is folded into y.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

// Builds an orthonormal basis whose third column is forward; up only picks the roll and need not
// be perpendicular to it. A zero up takes the same fallback as a parallel one.
quat lookRotation(const vec3& forward, const vec3& up) {
    vec3 z = normalize(forward);
    if (z == vec3(0.0f)) return kIdentity;
    vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward parallel to up: any right axis perpendicular to forward will do.
        x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

quat fromToRotation(const vec3& from, const vec3& to) {
    vec3 a = normalize(from);
    vec3 b = normalize(to);
    if (a == vec3(0.0f) || b == vec3(0.0f)) return kIdentity;
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return kIdentity;
    // Opposite vectors make the general formula below collapse to zero, so turn half a circle
    // around an axis perpendicular to a. If a lies along kRight, that cross product vanishes and
    // kUp is used.
    if (d <= -1.0f + 1e-6f) {
        vec3 axis = glm::cross(kRight, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    vec3 c = glm::cross(a, b);
    // With unit vectors, (1 + cos, sin * axis) is a multiple of the half-angle quaternion, so
    // normalising is enough and no trigonometry is needed.
    quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

float angle(const quat& a, const quat& b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

// With 90 degrees to go and maxDegrees 30, t is 1/3. Rotations under about 0.16 degrees apart
// measure as 0 and snap to the target, which also avoids dividing by zero.
quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

quat lerpUnclamped(const quat& a, const quat& b, float t) {
    quat end = glm::dot(a, b) < 0.0f ? -b : b;
    quat q(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
           a.z + (end.z - a.z) * t);
    return glm::normalize(q);
}
quat lerp(const quat& a, const quat& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

quat slerpUnclamped(const quat& a, const quat& b, float t) {
    quat end = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    // sin(theta) goes to zero here and the weights below divide by it.
    if (cosTheta > 1.0f - 1e-6f) return lerpUnclamped(a, end, t);
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return glm::normalize(
        quat(a.w * wa + end.w * wb, a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb));
}
quat slerp(const quat& a, const quat& b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

quat inverse(const quat& q) {
    return glm::inverse(q);
}
vec3 rotate(const quat& q, const vec3& v) {
    return q * v;
}

// Scaling the first three columns equals rotation * scale, so scale acts along the object's own
// axes before it is rotated.
mat4 trs(const vec3& position, const quat& rotation, const vec3& scale) {
    mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = vec4(position, 1.0f);
    return m;
}

}  // namespace ringshot::math
