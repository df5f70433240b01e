#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ringshot {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Colours are RGBA in [0, 1].
using Color = glm::vec4;

// Math in the engine's conventions: left-handed, +Y up, +Z forward, angles in degrees, Euler angles
// applied Z, then X, then Y. glm's own quaternion maths is handedness-neutral and used as is; only its
// lookAt/perspective helpers assume a right-handed world, so the renderer converts in one place.
namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline const vec3 kForward{0, 0, 1};
inline const vec3 kUp{0, 1, 0};
inline const vec3 kRight{1, 0, 0};
inline const quat kIdentity{1, 0, 0, 0};  // glm's constructor order is (w, x, y, z)

float clamp(float value, float lo, float hi);
float clamp01(float value);
int clamp(int value, int lo, int hi);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float value);  // clamped to [0, 1]; 0 when a == b
vec3 lerp(const vec3& a, const vec3& b, float t);
vec3 lerpUnclamped(const vec3& a, const vec3& b, float t);
vec4 lerp(const vec4& a, const vec4& b, float t);
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float pingPong(float t, float length);
float deltaAngle(float current, float target);  // shortest signed difference in degrees
bool approximately(float a, float b);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float round(float value);
int roundToInt(float value);
int floorToInt(float value);
int ceilToInt(float value);

vec3 normalize(const vec3& v);  // the zero vector for a vector shorter than kEpsilon
float magnitude(const vec3& v);
float distance(const vec3& a, const vec3& b);
float dot(const vec3& a, const vec3& b);
vec3 cross(const vec3& a, const vec3& b);
float angle(const vec3& from, const vec3& to);  // degrees in [0, 180]
float signedAngle(const vec3& from, const vec3& to, const vec3& axis);
vec3 projectOnPlane(const vec3& v, const vec3& planeNormal);

quat euler(float x, float y, float z);  // Ry(y) * Rx(x) * Rz(z)
quat euler(const vec3& degrees);
vec3 eulerAngles(const quat& q);  // each component in [0, 360)
quat angleAxis(float degrees, const vec3& axis);
quat lookRotation(const vec3& forward, const vec3& up = kUp);  // identity for a zero forward
quat fromToRotation(const vec3& from, const vec3& to);
float angle(const quat& a, const quat& b);  // degrees in [0, 180]
quat rotateTowards(const quat& from, const quat& to, float maxDegrees);
quat lerp(const quat& a, const quat& b, float t);  // normalised lerp, the short way, t clamped
quat lerpUnclamped(const quat& a, const quat& b, float t);
quat slerp(const quat& a, const quat& b, float t);  // spherical, the short way, t clamped
quat slerpUnclamped(const quat& a, const quat& b, float t);
quat inverse(const quat& q);
vec3 rotate(const quat& q, const vec3& v);

// Translation * rotation * scale.
mat4 trs(const vec3& position, const quat& rotation, const vec3& scale);

}  // namespace math
}  // namespace ringshot
