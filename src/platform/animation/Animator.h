#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Component.h"

namespace ringshot {

// An animation controller on an object: named bool, int and float parameters that game code sets, and
// the clip of the controller state those values select, played on the game clock.
//
// It evaluates in the late frame tick, after the frame ticks and step routines that set its parameters,
// and before other late ticks, so a change made this frame shows this frame. Entering another state
// restarts its clip from the beginning; a disabled animator leaves the nodes where they are.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        setController(std::move(controller));
    }

    // Sets the controller and resets every parameter to its default.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names and names of another type are logged and ignored (reads give false or 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Multiplies the game time the clip advances by.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // The state that played at the last evaluation ("" before the first or when none plays).
    std::string currentStateName() const;
    // Game seconds the current state has played.
    double stateTime() const { return stateTime_; }

    int executionOrder() const override { return -1000; }
    void LateUpdate() override;

private:
    int parameter(std::string_view name, AnimatorController::ParameterType type, const char* typeName) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    float speed_ = 1;
    int state_ = -1;
    bool evaluated_ = false;
    double stateTime_ = 0;
};

}  // namespace ringshot
