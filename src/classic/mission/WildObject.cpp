/*
 * Animates the placeholder: a coroutine drives its scale while Update drives rotation and height
 * from a timer that wraps each second.
 */
#include "classic/mission/WildObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot::classic {

void WildObject::OnEnable() {
    timer = 0.0f;
    StartCoroutine(PopIn());
}

Routine WildObject::PopIn() {
    transform()->setLocalScale(vec3(0.1f));
    co_await NextFrame();
    float t = 0.0f;
    // Growing by 3 a second, this passes full size and ends after about 0.37 seconds; the last
    // line settles it at 1.
    while (t < 1.1f) {
        transform()->setLocalScale(vec3(t));
        t += 3.0f * Time::deltaTime();
        co_await NextFrame();
    }
    transform()->setLocalScale(vec3(1.0f));
}

void WildObject::Update() {
    transform()->setLocalEulerAngles(vec3(0.0f, timer * 720.0f, 0.0f));
    // Only sine values above 0.8 give a dip, deepest at timer 0.25: (0.8 - 1) * 0.5 = -0.1.
    const float dip = std::min(0.0f, (0.8f - std::sin(2.0f * 3.14159265358979f * timer)) * 0.5f);
    transform()->setLocalPosition(vec3(0.0f, dip, 0.0f));
    timer += Time::deltaTime();
    if (timer >= 1.0f) timer -= 1.0f;
}

}  // namespace ringshot::classic
