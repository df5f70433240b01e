#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class PuzzleRankingView;
class RankingData;

// The base of the views of one ranking row; the base draws nothing.
class PuzzleRankingRowView : public Component {
public:
    Ref<PuzzleRankingView> RootView;

    void RegistRootView(PuzzleRankingView* view);
    // Hands the row's four members to the drawing hook below.
    void SetData(std::int32_t rank, const RankingData& data);

    // `rank` is the 1-based number shown; 0 or less shows none (the online list's filler rows).
    virtual void SetData(std::int32_t rank, const std::string& name, std::int32_t score, float playtime,
                         const std::string& date);
    virtual vec3 getKeyboardPosition();
};

}  // namespace ringshot
