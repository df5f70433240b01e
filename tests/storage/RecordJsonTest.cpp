/*
 * Tests the conversion of records to JSON text and back. Exact texts fix the key order,
 * indentation and number format; a large set of float bit patterns then goes through both
 * directions. The remaining tests read JSON written by hand, to check the list state that results
 * and the message for each kind of bad input.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "storage/RecordJson.h"

namespace ringshot {
namespace {

TEST(RecordJson, WritesTheMemberNamesInOrder) {
    BlockSetData shop{12, {"Cube", "ネコ"}, "Cube"};
    EXPECT_EQ(recordToJson(shop),
              "{\n"
              "  \"_coinCount\": 12,\n"
              "  \"UnlockedBlockList\": [\n"
              "    \"Cube\",\n"
              "    \"ネコ\"\n"
              "  ],\n"
              "  \"_selectedBlockName\": \"Cube\"\n"
              "}\n");
    PuzzleRankingData table;
    // The quote inside the name must come out escaped, and it makes the text four characters long
    // with no special meaning to the writer.
    table.Datas.add({"AB\"C", -5, 65.5f, "2017/3/5"});
    EXPECT_EQ(recordToJson(table),
              "{\n"
              "  \"Datas\": [\n"
              "    {\n"
              "      \"name\": \"AB\\\"C\",\n"
              "      \"score\": -5,\n"
              "      \"playtime\": 65.5,\n"
              "      \"date\": \"2017/3/5\"\n"
              "    }\n"
              "  ]\n"
              "}\n");
    // 0.1f is not exactly 0.1, yet the short text is enough to find the same float again. A whole
    // number is written without a fraction.
    EXPECT_EQ(recordToJson(SettingData{0.1f, 1.0f}), "{\n  \"MusicVolume\": 0.1,\n  \"SFXVolume\": 1\n}\n");
    EXPECT_EQ(recordToJson(PuzzleRankingData{}), "{\n  \"Datas\": []\n}\n");
}

// The text has just enough digits to identify the float among its neighbours. One third needs
// eight, 0.33333334, while the smallest denormal, about 1.4e-45, is already identified by 1e-45.
TEST(RecordJson, FloatsUseTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"},
                 {1.0f / 3.0f, "0.33333334"},
                 {65.5f, "65.5"},
                 {16777216.0f, "16777216"},
                 {std::numeric_limits<float>::max(), "3.4028235e+38"},
                 {std::numeric_limits<float>::denorm_min(), "1e-45"},
                 {59.999f, "59.999"}};
    for (const auto& c : cases) EXPECT_EQ(shortestFloatText(c.value), c.text);
}

TEST(RecordJson, EveryFloatBitPatternReadsBackExactly) {
    // The fixed seed gives the same values in each run, so a failure can be repeated. Random
    // 32-bit patterns also reach denormals and NaNs, and the listed values make sure of the
    // special cases.
    std::mt19937 random(5);
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::lowest()};
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    for (float v : values) {
        SettingData setting{v, -v};
        auto back = recordFromJson<SettingData>(recordToJson(setting));
        ASSERT_TRUE(back.ok()) << recordToJson(setting) << back.error().message;
        // A NaN has many bit patterns and is equal to nothing, so it is checked only for being a
        // NaN. Other values are compared by their bits, because == would take -0.0 for 0.0.
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(back->MusicVolume));
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back->MusicVolume), std::bit_cast<std::uint32_t>(v))
                << recordToJson(setting);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back->SFXVolume), std::bit_cast<std::uint32_t>(-v))
                << recordToJson(setting);
        }
    }
}

TEST(RecordJson, ListsFromJsonHaveTheStateOfAddedElements) {
    auto shop = recordFromJson<BlockSetData>(
        R"({"_coinCount": 1, "UnlockedBlockList": ["a","b","c","d","e"], "_selectedBlockName": "a"})");
    ASSERT_TRUE(shop.ok()) << shop.error().message;
    // The list must look as if the five names had been added one at a time: the capacity goes from
    // 4 to 8 at the fifth, and the version counts one step for each add.
    EXPECT_EQ(shop->UnlockedBlockList.capacity(), 8);
    EXPECT_EQ(shop->UnlockedBlockList.version(), 5);
    // Both ends of the Int32 range must be accepted. Infinity has no JSON number, so playtime also
    // takes it as a quoted text.
    auto table = recordFromJson<PuzzleRankingData>(
        R"({"Datas": [{"name": "n", "score": 2147483647, "playtime": 1e-45, "date": "d"}, {"name": "", "score": -2147483648, "playtime": "-Infinity", "date": ""}]})");
    ASSERT_TRUE(table.ok()) << table.error().message;
    ASSERT_EQ(table->Datas.size(), 2);
    EXPECT_EQ(table->Datas[0].score, 2147483647);
    EXPECT_EQ(table->Datas[1].score, -2147483648);
    EXPECT_EQ(table->Datas[0].playtime, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(table->Datas[1].playtime, -std::numeric_limits<float>::infinity());
}

// The two out-of-range scores lie one step beyond the ends of Int32. A playtime of 1e39 is above
// the largest float, about 3.4e38, and is reported as invalid JSON, not as a wrong type. A key too
// many is refused just like a missing one.
TEST(RecordJson, RejectsJsonThatIsNotTheRecord) {
    struct Case {
        const char* json;
        const char* error;
    } rows[] = {
        {"", "invalid JSON"},
        {"{\"name\": \"a\"", "invalid JSON"},
        {"[]", "RankingData must be a JSON object"},
        {R"({"name": "a", "score": 1, "playtime": 1})", "lacks the key \"date\""},
        {R"({"name": "a", "score": 1, "playtime": 1, "date": "d", "extra": 0})", "unknown key \"extra\""},
        {R"({"name": 1, "score": 1, "playtime": 1, "date": "d"})", "RankingData.name must be a string"},
        {R"({"name": "a", "score": 1.5, "playtime": 1, "date": "d"})", "score must be an integer"},
        {R"({"name": "a", "score": 2147483648, "playtime": 1, "date": "d"})", "outside the Int32 range"},
        {R"({"name": "a", "score": -2147483649, "playtime": 1, "date": "d"})", "outside the Int32 range"},
        {R"({"name": "a", "score": 1, "playtime": "fast", "date": "d"})", "playtime must be a number"},
        {R"({"name": "a", "score": 1, "playtime": 1e39, "date": "d"})", "invalid JSON"},
    };
    for (const auto& r : rows) {
        auto result = recordFromJson<RankingData>(r.json);
        ASSERT_FALSE(result.ok()) << r.json;
        EXPECT_NE(result.error().message.find(r.error), std::string::npos)
            << r.json << ": " << result.error().message;
    }
    // Errors inside a list give the position counted from 0, so the number 2 in second place is
    // reported as element [1].
    EXPECT_NE(recordFromJson<BlockSetData>(
                  R"({"_coinCount": 0, "UnlockedBlockList": ["a", 2], "_selectedBlockName": ""})")
                  .error()
                  .message.find("UnlockedBlockList[1] must be a string"),
              std::string::npos);
    // An empty row lacks all its keys, and the message names the first in member order.
    EXPECT_NE(recordFromJson<PuzzleRankingData>(R"({"Datas": [{}]})")
                  .error()
                  .message.find("Datas[0] lacks the key \"name\""),
              std::string::npos);
    EXPECT_NE(
        recordFromJson<PuzzleRankingData>(R"({"Datas": {}})").error().message.find("Datas must be an array"),
        std::string::npos);
}

}  // namespace
}  // namespace ringshot
