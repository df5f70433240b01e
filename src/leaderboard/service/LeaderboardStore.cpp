/*
 * Supplies the store's two shared defaults: an asynchronous write that runs the blocking one on
 * the caller's thread, and the arithmetic that turns a page query into its first rank.
 */
#include "leaderboard/service/LeaderboardStore.h"

#include <algorithm>

namespace ringshot {

void LeaderboardStore::writeEntryAsync(std::string board, std::uint64_t userId, std::int64_t score,
                                       std::vector<std::uint8_t> extraData, bool forceUpdate,
                                       std::int64_t nowMs, WriteDone done) {
    bool written = false;
    try {
        written = writeEntry(board, userId, score, extraData, forceUpdate, nowMs);
    } catch (...) {
        done(std::current_exception(), false);
        return;
    }
    // Outside the try, so an exception thrown by done itself cannot lead to a second call of done.
    done(nullptr, written);
}

std::optional<std::int64_t> LeaderboardStore::firstRank(const PageQuery& query,
                                                        std::optional<std::int64_t> viewerRank,
                                                        std::int64_t total) {
    switch (query.start) {
        case PageStart::top:
            return 1;
        case PageStart::fromRank:
            return std::max<std::int64_t>(1, query.fromRank);
        case PageStart::centeredOnViewer:
        case PageStart::centeredOnViewerOrTop:
            break;
    }
    if (!viewerRank) {
        if (query.start == PageStart::centeredOnViewer) return std::nullopt;
        return 1;
    }
    const std::int64_t count = std::max(1, query.count);
    // With count 10 and the viewer at rank 50 the page starts at 50 - 4 = 46. On a board of 52 the
    // next line pulls that back to 43, so ranks 43 to 52 fill the page; a board smaller than the
    // page gives a start below 1, raised to 1 at the end.
    std::int64_t first = *viewerRank - (count - 1) / 2;
    first = std::min(first, total - count + 1);
    return std::max<std::int64_t>(1, first);
}

}  // namespace ringshot
