#pragma once

#include <cstdint>

namespace ringshot {

// The result of one game, handed from a game to the result screens.
struct PuzzleResultData {
    std::int32_t Score = 0;
    float Playtime = 0.0f;  // seconds

    PuzzleResultData() = default;
    PuzzleResultData(std::int32_t score, float playtime) : Score(score), Playtime(playtime) {}
    friend bool operator==(const PuzzleResultData&, const PuzzleResultData&) = default;
};

}  // namespace ringshot
