#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ringshot {

// The rows the leaderboard keeps and hands out. Plain data shared by the stores, the service and the wire
// format.

// A registered device. tokenHash is the SHA-256 of its secret (hex); the secret itself is never stored.
struct UserRecord {
    std::uint64_t id = 0;
    std::string displayName;
    std::string tokenHash;
    bool banned = false;  // an operator's decision: its writes are refused
};

// What others may see of a user: never the token hash.
struct UserProfile {
    std::uint64_t id = 0;
    std::string displayName;
    bool banned = false;  // known to the service after authentication; not part of any answer
};

// One row of a board. rank is 1-based and unique: equal scores are ordered by who reached them first,
// then by user ID.
struct EntryRecord {
    std::int64_t rank = 0;
    std::uint64_t userId = 0;
    std::string displayName;
    std::int64_t score = 0;
    std::int64_t timestampMs = 0;  // Unix time of the stored score, milliseconds
    std::vector<std::uint8_t> extraData;
};

struct EntryPage {
    std::vector<EntryRecord> entries;
    std::int64_t total = 0;  // entries on the whole board
};

enum class PageStart {
    top,
    centeredOnViewer,       // empty when the viewer has no entry
    centeredOnViewerOrTop,  // the top when the viewer has no entry
    fromRank,
};

struct PageQuery {
    std::string board;
    PageStart start = PageStart::top;
    std::uint64_t viewer = 0;
    std::int64_t fromRank = 1;
    int count = 10;
};

}  // namespace ringshot
