/*
 * Keeps two views of each board in step: a tree sorted by rank order and a map from user to the
 * exact key that user has in the tree. Writes change both. Rank lookups go from the map into the
 * tree, while pages walk the tree alone.
 */
#include "leaderboard/service/RankIndex.h"

namespace ringshot {

void RankIndex::set(std::string_view board, std::uint64_t userId, std::int64_t score,
                    std::int64_t updatedMs) {
    auto found = boards_.find(board);
    // A board comes into being with its first entry; the string is only built then, as the lookup
    // takes the view directly.
    if (found == boards_.end()) found = boards_.emplace(std::string(board), Board{}).first;
    Board& entries = found->second;
    const Key key{score, updatedMs, userId};
    auto [mine, added] = entries.byUser.try_emplace(userId, key);
    if (!added) {
        if (mine->second == key) return;
        // The old key is the only way to find the user's node in the tree, so it is erased there
        // before being overwritten. The other order would leave a stale second entry for the user.
        entries.order.erase(mine->second);
        mine->second = key;
    }
    entries.order.insert(key);
}

bool RankIndex::erase(std::string_view board, std::uint64_t userId) {
    const auto found = boards_.find(board);
    if (found == boards_.end()) return false;
    Board& entries = found->second;
    const auto mine = entries.byUser.find(userId);
    if (mine == entries.byUser.end()) return false;
    // The tree goes first: erasing from the map invalidates the iterator that holds the key.
    entries.order.erase(mine->second);
    entries.byUser.erase(mine);
    return true;
}

const RankIndex::Board* RankIndex::find(std::string_view board) const {
    const auto found = boards_.find(board);
    return found == boards_.end() ? nullptr : &found->second;
}

std::int64_t RankIndex::size(std::string_view board) const {
    const Board* entries = find(board);
    return entries ? static_cast<std::int64_t>(entries->order.size()) : 0;
}

std::optional<std::int64_t> RankIndex::rankOf(std::string_view board, std::uint64_t userId) const {
    const Board* entries = find(board);
    if (!entries) return std::nullopt;
    const auto mine = entries->byUser.find(userId);
    if (mine == entries->byUser.end()) return std::nullopt;
    // order_of_key counts the keys placed strictly before this one, so the leader gets 0 + 1 =
    // rank 1.
    return static_cast<std::int64_t>(entries->order.order_of_key(mine->second)) + 1;
}

std::vector<RankIndex::Key> RankIndex::range(std::string_view board, std::int64_t firstRank,
                                             int count) const {
    std::vector<Key> keys;
    const Board* entries = find(board);
    if (!entries || firstRank < 1 || count <= 0) return keys;
    // Positions in the tree start at 0. A rank past the last entry yields end(), hence an empty
    // result.
    auto at = entries->order.find_by_order(static_cast<std::size_t>(firstRank - 1));
    for (; at != entries->order.end() && static_cast<int>(keys.size()) < count; ++at) keys.push_back(*at);
    return keys;
}

}  // namespace ringshot
