#pragma once

#include "game/loop/GameResultListener.h"

namespace ringshot {

// Hands each finished game's result to both result screens, the online one (PlatformResult) and the
// local one (PuzzleRResult); each shows it when its scene comes up. The app installs it with the main
// flow's scenes.
class ResultHandOver : public GameResultListener {
public:
    // From now on the result screens hear every game's end; installing again changes nothing.
    static void install();

    void OnGameResult(const PuzzleResultData& result) override;
};

}  // namespace ringshot
