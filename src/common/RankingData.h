#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

namespace ringshot {

// One ranking row: a row of the local table, the best score under "BEST_SCORE" and the extra
// data of an online leaderboard entry. `date` is "{0}/{1}/{2}" (year/month/day).
class RankingData {
public:
    std::string name;
    std::int32_t score = 0;
    float playtime = 0.0f;
    std::string date;

    // The class name and the members, in stream order (see RecordDescription.h).
    static constexpr std::string_view kClassName = "RankingData";
    template <class Self, class Visitor>
    static void describe(Self& self, Visitor& visit) {
        visit("name", self.name);
        visit("score", self.score);
        visit("playtime", self.playtime);
        visit("date", self.date);
    }

    RankingData() = default;
    // A row of a result just played, dated with the device's local calendar date.
    RankingData(std::string _name, std::int32_t _score, float _playtime)
        : name(std::move(_name)), score(_score), playtime(_playtime), date(today()) {}
    RankingData(std::string _name, std::int32_t _score, float _playtime, std::string _date)
        : name(std::move(_name)), score(_score), playtime(_playtime), date(std::move(_date)) {}

    // Today's local date as rows carry it: year/month/day without leading zeros ("2017/3/5").
    static std::string today() {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (!localtime_r(&now, &local)) return {};
        return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
               std::to_string(local.tm_mday);
    }

    friend bool operator==(const RankingData&, const RankingData&) = default;
};

}  // namespace ringshot
