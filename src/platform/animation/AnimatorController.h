#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace ringshot {

// What a scene defines for an Animator: the parameters with their defaults, and states that each play
// one clip while their conditions on the parameters hold. Shared, unchanged, by every animator using it.
class AnimatorController {
public:
    enum class ParameterType { Bool, Int, Float };

    struct Parameter {
        std::string name;
        ParameterType type;
        float defaultValue;  // bools as 0 or 1
    };

    struct Condition {
        enum class Mode { Equals, NotEqual, Greater, Less };
        std::string parameter;
        Mode mode = Mode::Equals;
        float threshold = 0;  // bools compare as 0 or 1
    };

    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // null: the state drives nothing
        std::vector<Condition> conditions;
    };

    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addInteger(std::string name, int defaultValue = 0);
    AnimatorController& addFloat(std::string name, float defaultValue = 0);
    // States with conditions are tried in the order added, and the first whose conditions all hold
    // plays; when none holds, the first state without conditions plays (or none, if there is none).
    AnimatorController& addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 std::vector<Condition> conditions = {});

    // The state for a parameter value: "when Active is true", "when state is 1".
    static Condition when(std::string parameter, float value) {
        return Condition{std::move(parameter), Condition::Mode::Equals, value};
    }

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    // Index of the named parameter, or -1.
    int parameterIndex(std::string_view name) const;
    // Index of the state that plays for these parameter values (in the order of parameters()), or -1.
    int selectState(const std::vector<float>& values) const;

private:
    AnimatorController& addParameter(std::string name, ParameterType type, float defaultValue);

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
};

}  // namespace ringshot
