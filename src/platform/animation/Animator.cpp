/*
 * Plays the clip of the controller state that the parameter values select. The setters and getters
 * share `values_`, one float per parameter in the controller's order, and reach it through
 * parameter(), which checks name and type. LateUpdate hands `values_` to selectState(), restarts
 * or advances the play time, and has the clip pose this object's nodes. The controller is only
 * read here; values and play time belong to the animator.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // `values_` is sized here once and shares its indices with parameters(), so the controller
    // needs its parameters before it is set.
    values_.clear();
    if (controller_)
        for (const auto& parameter : controller_->parameters()) values_.push_back(parameter.defaultValue);
    state_ = -1;
    evaluated_ = false;
    stateTime_ = 0;
}

// Gives an index into `values_`, or -1 after logging if there is no controller, the name is
// unknown or the type differs. Callers must test for the negative result before indexing.
int Animator::parameter(std::string_view name, AnimatorController::ParameterType type,
                        const char* typeName) const {
    const int index = controller_ ? controller_->parameterIndex(name) : -1;
    if (index < 0) {
        Debug::Log("Animator: parameter '" + std::string(name) + "' does not exist on " + this->name());
        return -1;
    }
    if (controller_->parameters()[static_cast<std::size_t>(index)].type != type) {
        Debug::Log("Animator: parameter '" + std::string(name) + "' of " + this->name() + " is not " +
                   typeName);
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = parameter(name, AnimatorController::ParameterType::Bool, "a bool"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = parameter(name, AnimatorController::ParameterType::Bool, "a bool");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

// Kept as a float like the other types, so whole numbers are exact up to 16,777,216 in size.
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = parameter(name, AnimatorController::ParameterType::Int, "an int"); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    int i = parameter(name, AnimatorController::ParameterType::Int, "an int");
    return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = parameter(name, AnimatorController::ParameterType::Float, "a float"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = parameter(name, AnimatorController::ParameterType::Float, "a float");
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

std::string Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states()[static_cast<std::size_t>(state_)].name;
}

void Animator::LateUpdate() {
    if (!controller_) return;
    const int selected = controller_->selectState(values_);
    // The first evaluation counts as an entry even when no state is selected. An entered state
    // shows its time 0 this frame; the frame's delta is not added until the next evaluation.
    if (!evaluated_ || selected != state_) {
        state_ = selected;
        stateTime_ = 0;
        evaluated_ = true;
    } else {
        // Summed as a double, so small steps lose less over long play. At speed 2 a frame of 0.02
        // s adds 0.04.
        stateTime_ += static_cast<double>(gameObject()->world().time().deltaTime) * speed_;
    }
    // With no state selected nothing is written, and the nodes keep their last pose.
    if (state_ < 0) return;
    // A state may have no clip; it is still current and its time runs, but it moves nothing.
    const auto& clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
    if (clip) clip->apply(*transform(), static_cast<float>(stateTime_));
}

}  // namespace ringshot
