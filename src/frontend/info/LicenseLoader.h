#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/TextAsset.h"

namespace ringshot {

class Text;

// Fills a text element with a stored licence text when it wakes.
class LicenseLoader : public Component {
public:
    // --- set by the scene ---
    std::shared_ptr<const TextAsset> lisence;
    Ref<Text> View;

    void Awake() override;
};

}  // namespace ringshot
