/*
 * Holds the parameters and states from which a clip is chosen. The add calls return the controller
 * so that they can be chained, with parameters added before the states that test them.
 * selectState() takes the values from its caller, in parameter order, and remembers nothing
 * between calls, so one controller can serve several animators with different values. The order in
 * which states are added is their priority.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/engine/Debug.h"

namespace ringshot {

AnimatorController& AnimatorController::addParameter(std::string name, ParameterType type,
                                                     float defaultValue) {
    // Redefining a parameter in place keeps its index, so value arrays laid out in parameter order
    // still line up.
    if (int index = parameterIndex(name); index >= 0) {
        parameters_[static_cast<std::size_t>(index)] = {std::move(name), type, defaultValue};
        return *this;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return *this;
}

// Stored as 1 or 0, so conditions on a bool compare with those numbers.
AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue) {
    return addParameter(std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

AnimatorController& AnimatorController::addInteger(std::string name, int defaultValue) {
    return addParameter(std::move(name), ParameterType::Int, static_cast<float>(defaultValue));
}

AnimatorController& AnimatorController::addFloat(std::string name, float defaultValue) {
    return addParameter(std::move(name), ParameterType::Float, defaultValue);
}

AnimatorController& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 std::vector<Condition> conditions) {
    // A missing parameter is logged but the state is still added. Names are looked up again at
    // selection, so the state cannot be chosen until that parameter exists.
    for (const Condition& condition : conditions)
        if (parameterIndex(condition.parameter) < 0)
            Debug::Log("Animator: state '" + name + "' tests parameter '" + condition.parameter +
                       "', which does not exist; add the parameter first");
    states_.push_back({std::move(name), std::move(clip), std::move(conditions)});
    return *this;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Take idle without conditions, then run if speed is greater than 0.5, then walk if greater than
// 0.1. Speed 0.8 gives 1 (run) although walk holds too, 0.3 gives 2, and 0 falls back to 0.
int AnimatorController::selectState(const std::vector<float>& values) const {
    auto holds = [&](const Condition& condition) {
        const int index = parameterIndex(condition.parameter);
        // A parameter that is unknown or has no value in the array fails the condition, even for
        // NotEqual.
        if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return false;
        const float value = values[static_cast<std::size_t>(index)];
        switch (condition.mode) {
            case Condition::Mode::Equals:
                // Compared exactly, which suits bools and whole numbers; a computed float may miss
                // its threshold by rounding.
                return value == condition.threshold;
            case Condition::Mode::NotEqual:
                return value != condition.threshold;
            case Condition::Mode::Greater:
                return value > condition.threshold;
            case Condition::Mode::Less:
                return value < condition.threshold;
        }
        return false;
    };
    // The first state without conditions is held back until the conditional ones have failed,
    // wherever it stands in the list. Without such a state the result is -1, meaning that none
    // plays.
    int fallback = -1;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const State& state = states_[i];
        if (state.conditions.empty()) {
            if (fallback < 0) fallback = static_cast<int>(i);
            continue;
        }
        bool all = true;
        for (const Condition& condition : state.conditions) all = all && holds(condition);
        if (all) return static_cast<int>(i);
    }
    return fallback;
}

}  // namespace ringshot
