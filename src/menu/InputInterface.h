#pragma once

#include <cstdint>

#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ringshot {

// The input protocol of every menu screen. Each frame tick the screen calls _inputUpdate with the mask
// of its collision layer; the base casts a ray from the active tracked remote (or from the head), turns
// the hit into an element of type T and reports pointing, pushing, releasing and the back button
// through the five abstract operations.
//
// Traps worth knowing: a push needs a fresh press while an element is pointed (a trigger held while the
// ray enters does nothing); a release goes to whatever is pointed at that moment and is followed by a
// fresh onPoint next frame (or by outPoint, if the ray has left it by then); onBack fires on the release
// of a back press only if this screen saw the press. Any of the callbacks may unload the screen's own scene:
// the engine keeps the memory until the frame ends, so the rest of _inputUpdate still runs safely.
template <class T>
class InputInterface : public Component {
public:
    static constexpr float kRayLength = 10.0f;

    T* pointed() const { return _prvObject.get(); }
    bool pushFlag() const { return _pushFlag; }
    bool backButtonFlag() const { return _backButtonFlag; }

protected:
    // Sees every hit first; true swallows it. By default a tracked remote's hit places the target marker.
    virtual bool onCollision(const RaycastHit& hits) {
        if (InputState::current().isTrackedRemoteActive())
            if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance())
                tracker->SetTargetedPosition(hits.point);
        return false;
    }
    virtual void onPoint(T* obj) = 0;
    virtual void outPoint(T* obj) = 0;
    virtual void onPush(T* obj) = 0;
    virtual void onRelease(T* obj) = 0;
    virtual void onBack() = 0;
    // What a gamepad points at: by default what the gaze hits.
    virtual T* gamepadTarget(std::uint32_t layerMask) { return headRay(layerMask); }

    void _inputUpdate(std::uint32_t layerMask) {
        InputState& input = InputState::current();
        switch (input.activeController()) {
            case ControllerKind::Gamepad:
                _GPADInput(layerMask);
                break;
            case ControllerKind::RightTrackedRemote:
                _LumoConInput(layerMask, true);
                break;
            case ControllerKind::LeftTrackedRemote:
                _LumoConInput(layerMask, false);
                break;
            default:
                _TouchpadInput(layerMask);
                break;
        }
        // Clearing the flag here means a press seen as both the back button and Escape acts once. A
        // long press that opened the system menu was the menu's: its release goes back nowhere.
        const bool ours = !input.backPressTaken();
        if (input.getDownAny(VirtualButton::Back)) {
            _backButtonFlag = true;
        } else if (input.getUpAny(VirtualButton::Back)) {
            if (_backButtonFlag && ours) onBack();
            _backButtonFlag = false;
        }
        if (input.getKeyDown(Key::Escape)) {
            _backButtonFlag = true;
        } else if (input.getKeyUp(Key::Escape)) {
            if (_backButtonFlag && ours) onBack();
            _backButtonFlag = false;
        }
    }

private:
    using B = VirtualButton;

    void _LumoConInput(std::uint32_t layerMask, bool right) {
        InputState& input = InputState::current();
        const ControllerKind hand =
            right ? ControllerKind::RightTrackedRemote : ControllerKind::LeftTrackedRemote;
        // The remote's pose is in tracking space; the rig is where the player's recentring and seated
        // height put it (at the world origin unless one of them moved it), as for the pointer's laser.
        const PointerRay ray = PointerRay::remote(right ? Hand::Right : Hand::Left);
        T* obj = _raycast(ray.origin, ray.direction, layerMask);
        point(obj);
        if (!obj) {
            if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance())
                tracker->SetTargetedPosition(vec3(0.0f));
        } else if (input.getDown(B::PrimaryIndexTrigger, hand)) {
            push(obj);
        } else if (input.getUp(B::PrimaryIndexTrigger, hand)) {
            release(obj);
        } else if (input.getDown(B::TouchpadClick)) {
            push(obj);
        } else if (input.getUp(B::TouchpadClick)) {
            release(obj);
        }
        if (!input.get(B::TouchpadClick) &&
            !input.get(B::PrimaryIndexTrigger, ControllerKind::LeftTrackedRemote) &&
            !input.get(B::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote))
            _pushFlag = false;
    }

    void _GPADInput(std::uint32_t layerMask) {
        InputState& input = InputState::current();
        T* obj = gamepadTarget(layerMask);
        point(obj);
        constexpr B kPushButtons[] = {B::A,
                                      B::X,
                                      B::PrimaryIndexTrigger,
                                      B::SecondaryIndexTrigger,
                                      B::PrimaryShoulder,
                                      B::SecondaryShoulder};
        bool down = false, up = false, held = false;
        for (B button : kPushButtons) {
            down = down || input.getDown(button);
            up = up || input.getUp(button);
            held = held || input.get(button);
        }
        if (obj) {
            if (down)
                push(obj);
            else if (up)
                release(obj);
        }
        if (!held) _pushFlag = false;
    }

    void _TouchpadInput(std::uint32_t layerMask) {
        InputState& input = InputState::current();
        T* obj = headRay(layerMask);
        point(obj);
        if (obj) {
            if (input.getDown(B::One))
                push(obj);
            else if (input.getUp(B::One))
                release(obj);
        }
        if (!input.get(B::One)) _pushFlag = false;
    }

protected:
    // Gaze: from the main camera along its forward axis (a desktop's: through the cursor); without a
    // camera nothing is pointed.
    T* headRay(std::uint32_t layerMask) {
        if (!Camera::main()) return nullptr;
        const PointerRay ray = PointerRay::gaze();
        return _raycast(ray.origin, ray.direction, layerMask);
    }

private:
    T* _raycast(const vec3& origin, const vec3& forward, std::uint32_t layerMask) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, forward, hit, kRayLength, layerMask)) return nullptr;
        if (onCollision(hit)) return nullptr;
        return hit.collider ? hit.collider->template GetComponent<T>() : nullptr;
    }

    void point(T* obj) {
        T* previous = _prvObject.get();
        // An element released last frame that the ray has left since hears that it was left, so its
        // pointed look does not stay on; one still under the ray is pointed afresh below.
        if (T* released = _released.get(); released && released != obj) outPoint(released);
        _released = nullptr;
        if (obj) {
            if (obj != previous) {
                if (previous) outPoint(previous);
                onPoint(obj);
                _prvObject = obj;
            }
        } else {
            if (previous) outPoint(previous);
            _prvObject = nullptr;
        }
    }

    void push(T* obj) {
        if (_pushFlag) return;
        onPush(obj);
        _pushFlag = true;
    }

    void release(T* obj) {
        if (!_pushFlag) return;
        onRelease(obj);
        // The element is pointed afresh next frame if the ray is still on it.
        _released = _prvObject;
        _prvObject = nullptr;
        _pushFlag = false;
    }

    Ref<T> _prvObject;
    Ref<T> _released;  // released in the last frame, not yet pointed again
    bool _backButtonFlag = false;
    bool _pushFlag = false;
};

}  // namespace ringshot
