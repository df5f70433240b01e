#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class TextMesh;

// Shows the coin count, refreshed every 0.3 s while the view is enabled.
class CoinView : public Component {
public:
    static constexpr float kRefreshSeconds = 0.3f;

    // --- set by the scene ---
    Ref<TextMesh> CoinCountView;

    void Start() override;

private:
    Routine refresh();
};

}  // namespace ringshot
