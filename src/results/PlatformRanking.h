#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace ringshot {

// A diagnostic: asks for one page of "MAINSCORE" when it starts and logs a failure. It never writes.
class PlatformRanking : public Component {
public:
    void Start() override;

    // Entries walked through by the last page received; for checks, the component shows nothing.
    int entriesSeen() const { return *entriesSeen_; }

private:
    std::shared_ptr<int> entriesSeen_ = std::make_shared<int>(0);
};

}  // namespace ringshot
