#pragma once

#include <functional>
#include <utility>

#include "app/HostStrategy.h"

namespace ringshot {

// The host loop with nothing to show: a game frame a pass on the runtime's own (fixed) clock, as fast as
// they run, until `done` says the run has what it came for (or another way to quit comes first). The
// overlay, when the game asks for it, is worked with the input backend's controls like a headset's.
class HeadlessHost : public HostStrategy {
public:
    explicit HeadlessHost(std::function<bool()> done = {}) : done_(std::move(done)) {}

    bool pass(HostLoop& loop) override;

private:
    std::function<bool()> done_;
};

}  // namespace ringshot
