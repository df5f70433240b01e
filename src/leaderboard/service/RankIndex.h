#pragma once

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ringshot {

// The order of every board's entries, kept in memory: the rank of an entry and the entry at a rank in
// O(log n), the size in O(1). Best score first; equal scores by who reached them first, then by user ID.
// Not thread-safe: its owner locks it.
class RankIndex {
public:
    struct Key {
        std::int64_t score = 0;
        std::int64_t updatedMs = 0;
        std::uint64_t userId = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Puts the user's entry at its new place (adding it if the user had none).
    void set(std::string_view board, std::uint64_t userId, std::int64_t score, std::int64_t updatedMs);
    // Returns whether the user had an entry.
    bool erase(std::string_view board, std::uint64_t userId);
    void clear() { boards_.clear(); }

    std::int64_t size(std::string_view board) const;
    // 1-based; nullopt when the user has no entry on the board.
    std::optional<std::int64_t> rankOf(std::string_view board, std::uint64_t userId) const;
    // Up to count entries from the 1-based rank on, in order.
    std::vector<Key> range(std::string_view board, std::int64_t firstRank, int count) const;

private:
    struct Order {
        bool operator()(const Key& a, const Key& b) const {
            if (a.score != b.score) return a.score > b.score;
            if (a.updatedMs != b.updatedMs) return a.updatedMs < b.updatedMs;
            return a.userId < b.userId;
        }
    };
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, Order, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    struct Board {
        Tree order;
        std::unordered_map<std::uint64_t, Key> byUser;
    };

    const Board* find(std::string_view board) const;

    std::map<std::string, Board, std::less<>> boards_;
};

}  // namespace ringshot
