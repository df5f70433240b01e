/*
 * Pins the limits on what players may send (names, boards, scores, data and page sizes) and the
 * address helpers that recognise loopback and reduce an address to its network. The rule checks
 * return an optional reason for refusal, so a value means refused and an empty optional means
 * accepted. Name rows hold only a fragment of the expected reason, which leaves the rest of the
 * wording free to change.
 */
#include <gtest/gtest.h>

#include "leaderboard/wire/InputRules.h"
#include "leaderboard/wire/NetworkAddress.h"

namespace ringshot {
namespace {

TEST(InputRules, DisplayNames) {
    struct Case {
        const char* label;
        std::string name;
        const char* refusal;  // part of the reason; nullptr: accepted
    };
    // Several literals are split after a hex escape because such an escape takes in every hex
    // digit that follows: "\x80B" would be read as one oversized escape, not as a byte and the
    // letter B.
    const Case cases[] = {
        {"plain", "Ann", nullptr},
        {"32 characters", std::string(32, 'a'), nullptr},
        {"32 three-byte characters",
         [] {
             std::string s;
             // The limit counts characters, not bytes: these 32 take 96 bytes and pass, while the
             // 33 two-byte characters further down take only 66 bytes and are refused.
             for (int i = 0; i < 32; ++i) s += "\xE3\x81\x82";
             return s;
         }(),
         nullptr},
        {"emoji", "Ann \xF0\x9F\x8E\xAE", nullptr},
        {"33 characters", std::string(33, 'a'), "longer than 32"},
        {"33 two-byte characters",
         [] {
             std::string s;
             for (int i = 0; i < 33; ++i) s += "\xC3\xA9";
             return s;
         }(),
         "longer than 32"},
        {"empty", "", "empty"},
        {"blank", "   ", "no visible character"},
        {"newline", "Ann\nBen", "control"},
        {"NUL", std::string("An\0n", 4), "control"},
        {"C1 control", "Ann\xC2\x85", "control"},
        {"right-to-left override",
         "Ann\xE2\x80\xAE"
         "nimda",
         "invisible formatting"},
        {"decomposed accent", "Zoe\xCC\x88", nullptr},
        {"accent on a space", " \xCC\x81", nullptr},
        {"plain spaces inside", "Ann Marie Lee", nullptr},
        {"Braille blank among letters",
         "A\xE2\xA0\x80"
         "B",
         nullptr},
        {"Hangul", "\xED\x95\x9C\xEA\xB8\x80", nullptr},
        // Characters that show as nothing, break lines or pose as something else.
        {"zero-width space", "Ann\xE2\x80\x8B", "invisible formatting"},
        {"zero-width non-joiner",
         "A\xE2\x80\x8C"
         "B",
         "invisible formatting"},
        {"zero-width joiner",
         "A\xE2\x80\x8D"
         "B",
         "invisible formatting"},
        {"word joiner",
         "A\xE2\x81\xA0"
         "B",
         "invisible formatting"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Ann",
         "invisible formatting"},
        {"Hangul filler", "\xE3\x85\xA4", "invisible character"},
        {"Hangul choseong filler", "A\xE1\x85\x9F", "invisible character"},
        {"halfwidth Hangul filler", "A\xEF\xBE\xA0", "invisible character"},
        {"line separator",
         "Ann\xE2\x80\xA8"
         "Ben",
         "line or paragraph separator"},
        {"paragraph separator", "Ann\xE2\x80\xA9", "line or paragraph separator"},
        {"no-break space",
         "Ann\xC2\xA0"
         "Lee",
         "space other than"},
        {"ideographic space", "\xE3\x80\x80", "space other than"},
        {"em space",
         "A\xE2\x80\x83"
         "B",
         "space other than"},
        {"private use", "Ann\xEE\x80\x80", "private-use"},
        {"plane 15 private use", "\xF3\xB0\x80\x80", "private-use"},
        {"tag letter", "Ann\xF3\xA0\x81\x81", "invisible formatting"},
        {"unassigned", "Ann\xCD\xB8", "unassigned"},
        {"variation selector", "Ann\xEF\xB8\x8F", "invisible character"},
        {"soft hyphen",
         "An\xC2\xAD"
         "n",
         "invisible formatting"},
        {"Braille blanks only", "\xE2\xA0\x80\xE2\xA0\x80", "no visible character"},
        {"Braille blank and spaces", " \xE2\xA0\x80 ", "no visible character"},
        {"a lone combining mark", "\xCC\x81", "no visible character"},
        {"truncated sequence", "Ann\xC3", "UTF-8"},
        {"overlong slash", "\xC0\xAF", "UTF-8"},
        {"surrogate", "\xED\xA0\x80", "UTF-8"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto refusal = InputRules::checkDisplayName(c.name);
        if (!c.refusal) {
            // The message is evaluated only when the expectation fails, and then the optional
            // holds a reason, so the dereference is valid.
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            // Has to be an ASSERT: the next line dereferences the reason, which an accepted name
            // does not have.
            ASSERT_TRUE(refusal);
            EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
        }
    }
}

// EXPECT_FALSE means accepted here, since each check returns a reason only when it refuses.
TEST(InputRules, BoardsScoresSizesAndPages) {
    EXPECT_FALSE(InputRules::checkBoardName("MAINSCORE"));
    EXPECT_TRUE(InputRules::checkBoardName(""));
    EXPECT_TRUE(InputRules::checkBoardName("MAIN/../x"));
    EXPECT_TRUE(InputRules::checkBoardName("MAIN SCORE"));
    // Fixes only that 65 characters are too many; no row shows the longest name that is still
    // accepted.
    EXPECT_TRUE(InputRules::checkBoardName(std::string(65, 'A')));

    EXPECT_FALSE(InputRules::checkScore(INT32_MIN));
    EXPECT_FALSE(InputRules::checkScore(INT32_MAX));
    // Widened before the addition, as INT32_MAX + 1 in plain int would overflow. The check thus
    // sees 2147483648 itself and not a wrapped negative number.
    EXPECT_TRUE(InputRules::checkScore(std::int64_t{INT32_MAX} + 1));
    EXPECT_TRUE(InputRules::checkScore(std::int64_t{INT32_MIN} - 1));

    // Both ends of the range are allowed: no data at all and exactly 4096 bytes.
    EXPECT_FALSE(InputRules::checkExtraDataSize(0));
    EXPECT_FALSE(InputRules::checkExtraDataSize(4096));
    EXPECT_TRUE(InputRules::checkExtraDataSize(4097));

    // Pages run from 1 to 100 entries; an empty page is refused, not read as a default.
    EXPECT_TRUE(InputRules::checkPageSize(0));
    EXPECT_FALSE(InputRules::checkPageSize(1));
    EXPECT_FALSE(InputRules::checkPageSize(100));
    EXPECT_TRUE(InputRules::checkPageSize(101));
}

TEST(NetworkAddress, OnlyLoopbackCountsAsLoopback) {
    for (const char* host : {"127.0.0.1", "127.255.0.9", "::1", "[::1]", "localhost"}) {
        EXPECT_TRUE(NetworkAddress::isLoopback(host)) << host;
    }
    for (const char* host : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "localhost.example.org", "example.org",
                             "", "::ffff:10.0.0.1", "127.0.0.1.example.org"}) {
        EXPECT_FALSE(NetworkAddress::isLoopback(host)) << host;
    }
}

TEST(NetworkAddress, NetworksForLimits) {
    struct Case {
        const char* address;
        // Prefix lengths for the two address families; only the one that fits the address has an
        // effect.
        int v4;
        int v6;
        const char* network;
    };
    // The prefix may end inside a group. With /20 the third octet keeps its upper four bits, so
    // 255 becomes 240; with /56 the group 0002 keeps its upper eight bits and becomes 0. An IPv4
    // address mapped into IPv6 is cut by the IPv4 length, and text that is no address comes back
    // unchanged.
    const Case cases[] = {
        {"192.0.2.77", 24, 64, "192.0.2.0/24"},
        {"192.0.2.77", 32, 64, "192.0.2.77/32"},
        {"10.1.255.3", 20, 64, "10.1.240.0/20"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", 24, 64, "2001:db8:1:2::/64"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", 24, 56, "2001:db8:1::/56"},
        {"::ffff:192.0.2.77", 24, 64, "192.0.2.0/24"},
        {"::1", 24, 128, "::1/128"},
        {"local", 24, 64, "local"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkAddress::network(c.address, c.v4, c.v6), c.network) << c.address;
    }
}

}  // namespace
}  // namespace ringshot
