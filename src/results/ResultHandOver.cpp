/*
 * Passes a finished game's result to both result screens through one static listener that lives
 * until the program ends.
 */
#include "results/ResultHandOver.h"

#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"

namespace ringshot {

void ResultHandOver::install() {
    static ResultHandOver handOver;
    listen(handOver);
}

void ResultHandOver::OnGameResult(const PuzzleResultData& result) {
    PlatformResult::SetResult(result);
    PuzzleRResult::SetResult(result);
}

}  // namespace ringshot
