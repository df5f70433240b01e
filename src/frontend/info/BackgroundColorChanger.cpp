/*
 * Runs each fade as a coroutine on the changer itself, so it does not depend on the caller staying
 * alive and stops when the changer is destroyed. A fade starts from the colour the camera shows at
 * that moment, so one begun midway through another does not jump.
 */
#include "frontend/info/BackgroundColorChanger.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace ringshot {

void BackgroundColorChanger::Awake() {
    if (!_instance) _instance = this;
    cam = GetComponent<Camera>();
}

void BackgroundColorChanger::OnDestroy() {
    StopAllCoroutines();
    if (_instance->get() == this) _instance = nullptr;
    cam = nullptr;
}

Color BackgroundColorChanger::ChangeColor(const Color& target) {
    Camera* camera = cam.get();
    if (!camera) {
        Debug::Log("Camera is Destroyed Already.");
        return Color(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const Color start = camera->backgroundColor();
    StartCoroutine(fade(start, target));
    return start;
}

Routine BackgroundColorChanger::fade(Color from, Color target) {
    float timer = 0.0f;
    float rate = 0.0f;
    if (Camera* camera = cam.get()) camera->setBackgroundColor(from);
    co_await NextFrame();
    for (;;) {
        timer += Time::deltaTime();
        Camera* camera = cam.get();
        if (!camera) co_return;
        // This tests the rate of the step before, so the exact target is written one frame after
        // the rate reaches 1: frames of 0.15 s give 0.5, 1.0, then the target.
        if (rate >= 1.0f) {
            camera->setBackgroundColor(target);
            co_return;
        }
        rate = timer / time;
        camera->setBackgroundColor(math::lerp(from, target, rate));
        co_await NextFrame();
    }
}

}  // namespace ringshot
