#pragma once

namespace ringshot {

// Where a page of leaderboard entries starts.
enum class LeaderboardStartAt {
    top,
    centeredOnViewer,       // an empty page when the viewer has no entry
    centeredOnViewerOrTop,  // the top page when the viewer has no entry
};

// Whose entries a page holds. The game reads all players' entries; no backend keeps friend lists.
enum class LeaderboardFilterType {
    none,
};

}  // namespace ringshot
