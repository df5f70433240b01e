#pragma once

#include <map>
#include <ostream>
#include <string>

namespace ringshot {

class World;

// The `--trace-state` lines of the instructions on screen that name controls:
//   prompt Shoot pull the trigger      an action's words as shown, when they change or first show
//   prompt Shoot -                     no instruction on screen names the action any more
class PromptTrace {
public:
    explicit PromptTrace(std::ostream& out) : out_(out) {}

    // After every game frame.
    void afterFrame(World& world);

private:
    std::ostream& out_;
    std::map<std::string, std::string> printed_;  // by action name
};

}  // namespace ringshot
