#pragma once

#include <cstdint>
#include <cstdio>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/RankingData.h"
#include "platform/engine/Debug.h"
#include "storage/IntroSort.h"
#include "storage/ManagedList.h"

namespace ringshot {

// The local top-ten table, stored under "RANKING_DATA". `Datas` keeps its list state
// (capacity, change counter) so that the table's operations write what the runtime would.
//
// The table runs from the highest score down and, among equal scores, from the longest play time down.
// Rows equal in both keys have no defined order (the sort is the runtime's unstable one, reproduced so
// that a table built here orders its ties as the peer does).
class PuzzleRankingData {
public:
    static constexpr std::int32_t kMaxRows = 10;
    static constexpr const char* kDummyName = "DOZ1";
    static constexpr const char* kPlaceholderName = "DEF";
    static constexpr float kPlaceholderPlaytime = 30.0f;

    ManagedList<RankingData> Datas;

    // The class name and the members, in stream order (see RecordDescription.h).
    static constexpr std::string_view kClassName = "PuzzleRankingData";
    template <class Self, class Visitor>
    static void describe(Self& self, Visitor& visit) {
        visit("Datas", self.Datas);
    }

    // Negative when r1 ranks above r2.
    static int CompareRanking(const RankingData& r1, const RankingData& r2) {
        if (r1.score < r2.score) return 1;
        if (r1.score > r2.score) return -1;
        if (r1.playtime < r2.playtime) return 1;
        if (r1.playtime > r2.playtime) return -1;
        return 0;
    }

    void Sort() { Datas.sort(CompareRanking); }

    // Inserts the row and returns its 0-based rank; 10 or more means it fell out of the table, which is
    // then back to ten rows. The rank is that of this very row, even when an equal row is already stored.
    std::int32_t writeData(RankingData data) {
        Debug::Log(dump());
        Datas.add(std::move(data));
        const std::int32_t added = Datas.size() - 1;
        // The sort moves rows by value; sorting their original indexes by the same comparisons takes the
        // same path and tells where the new row went, which equal values cannot.
        std::vector<RankingData> before(Datas.begin(), Datas.end());
        std::vector<std::int32_t> order(before.size());
        std::iota(order.begin(), order.end(), 0);
        introSort(std::span<std::int32_t>(order), [&before](std::int32_t a, std::int32_t b) {
            return CompareRanking(before[static_cast<std::size_t>(a)], before[static_cast<std::size_t>(b)]);
        });
        Sort();
        Debug::Log(dump());
        std::int32_t rank = 0;
        while (order[static_cast<std::size_t>(rank)] != added) ++rank;
        if (Datas.size() > kMaxRows) Datas.removeRange(kMaxRows, Datas.size() - kMaxRows);
        return rank;
    }

    // A rank outside the table changes nothing.
    void EditName(std::int32_t rank, std::string name) {
        if (rank >= 0 && rank < Datas.size()) Datas[rank].name = std::move(name);
    }

    // Pads the table to `count` rows of "DOZ1", 0, 0, dated today.
    void makeDummyCount(std::int32_t count) {
        while (Datas.size() < count) Datas.add(RankingData(kDummyName, 0, 0.0f));
    }

    // The row at `rank`, or an unstored "DEF" placeholder (0 points, 30 s, today) outside the table.
    RankingData GetData(std::int32_t rank) const {
        if (rank >= 0 && rank < Datas.size()) return Datas[rank];
        return RankingData(kPlaceholderName, 0, kPlaceholderPlaytime);
    }

    // The word a rank (0-based) is announced with: "1ST", "2ND", "3RD", then "4TH", "5TH", ...
    static std::string rankWord(std::int32_t rank) {
        switch (rank) {
            case 0:
                return "1ST";
            case 1:
                return "2ND";
            case 2:
                return "3RD";
            default:
                return std::to_string(static_cast<std::int64_t>(rank) + 1) + "TH";
        }
    }

    friend bool operator==(const PuzzleRankingData&, const PuzzleRankingData&) = default;

private:
    // "name score playtime \n" per row, the developer's view of the table around an insertion.
    std::string dump() const {
        std::string text;
        for (const RankingData& row : Datas) {
            char playtime[32];
            std::snprintf(playtime, sizeof playtime, "%.7g", static_cast<double>(row.playtime));
            text += row.name + " " + std::to_string(row.score) + " " + playtime + " \n";
        }
        return text;
    }
};

}  // namespace ringshot
