#include <gtest/gtest.h>

#include "leaderboard/InputRules.h"
#include "leaderboard/NetworkAddress.h"

namespace ringshot {
namespace {

TEST(InputRules, DisplayNames) {
    struct Case {
        const char* label;
        std::string name;
        const char* refusal;  // part of the reason; nullptr: accepted
    };
    const Case cases[] = {
        {"plain", "Ann", nullptr},
        {"32 characters", std::string(32, 'a'), nullptr},
        {"32 three-byte characters", [] { std::string s; for (int i = 0; i < 32; ++i) s += "\xE3\x81\x82"; return s; }(), nullptr},
        {"emoji", "Ann \xF0\x9F\x8E\xAE", nullptr},
        {"33 characters", std::string(33, 'a'), "longer than 32"},
        {"33 two-byte characters", [] { std::string s; for (int i = 0; i < 33; ++i) s += "\xC3\xA9"; return s; }(), "longer than 32"},
        {"empty", "", "empty"},
        {"blank", "   ", "blank"},
        {"newline", "Ann\nBen", "control"},
        {"NUL", std::string("An\0n", 4), "control"},
        {"C1 control", "Ann\xC2\x85", "control"},
        {"right-to-left override", "Ann\xE2\x80\xAE" "nimda", "text-direction"},
        {"truncated sequence", "Ann\xC3", "UTF-8"},
        {"overlong slash", "\xC0\xAF", "UTF-8"},
        {"surrogate", "\xED\xA0\x80", "UTF-8"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto refusal = InputRules::checkDisplayName(c.name);
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
        }
    }
}

TEST(InputRules, BoardsScoresSizesAndPages) {
    EXPECT_FALSE(InputRules::checkBoardName("MAINSCORE"));
    EXPECT_TRUE(InputRules::checkBoardName(""));
    EXPECT_TRUE(InputRules::checkBoardName("MAIN/../x"));
    EXPECT_TRUE(InputRules::checkBoardName("MAIN SCORE"));
    EXPECT_TRUE(InputRules::checkBoardName(std::string(65, 'A')));

    EXPECT_FALSE(InputRules::checkScore(INT32_MIN));
    EXPECT_FALSE(InputRules::checkScore(INT32_MAX));
    EXPECT_TRUE(InputRules::checkScore(std::int64_t{INT32_MAX} + 1));
    EXPECT_TRUE(InputRules::checkScore(std::int64_t{INT32_MIN} - 1));

    EXPECT_FALSE(InputRules::checkExtraDataSize(0));
    EXPECT_FALSE(InputRules::checkExtraDataSize(4096));
    EXPECT_TRUE(InputRules::checkExtraDataSize(4097));

    EXPECT_TRUE(InputRules::checkPageSize(0));
    EXPECT_FALSE(InputRules::checkPageSize(1));
    EXPECT_FALSE(InputRules::checkPageSize(100));
    EXPECT_TRUE(InputRules::checkPageSize(101));
}

TEST(NetworkAddress, OnlyLoopbackCountsAsLoopback) {
    for (const char* host : {"127.0.0.1", "127.255.0.9", "::1", "[::1]", "localhost"}) {
        EXPECT_TRUE(NetworkAddress::isLoopback(host)) << host;
    }
    for (const char* host : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "localhost.example.org", "example.org", "",
                             "::ffff:10.0.0.1", "127.0.0.1.example.org"}) {
        EXPECT_FALSE(NetworkAddress::isLoopback(host)) << host;
    }
}

}  // namespace
}  // namespace ringshot
