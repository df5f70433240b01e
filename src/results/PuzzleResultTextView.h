#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "results/PuzzleResultView.h"

namespace ringshot {

class ScoreCountUp;
class TextMesh;

// Minutes, seconds and hundredths of a play time as the result and ranking views print it: "2'5\"50"
// for 125.5 s, no leading zeros. Each part is rounded down in single precision, so 59.999 s reads 0'59"99.
// A time that is not a finite number of seconds within the int range reads as 0.
std::string formatPlaytime(float playtime);

// Score and play time of a result as 3D text.
class PuzzleResultTextView : public PuzzleResultView {
public:
    // --- set by the scene ---
    Ref<TextMesh> Score;
    Ref<TextMesh> PlayTime;
    // When set, the score counts up on its text instead of showing at once.
    Ref<ScoreCountUp> CountUp;

    void UpdateView(const PuzzleResultData& data) override;
};

}  // namespace ringshot
