/*
 * Checks two helpers for text from outside: one escapes a line before it is logged, the other
 * splits a request target into a decoded path and a query map. Rows pair an input with its exact
 * expected output, and a failed check prints the input so that its row can be found. No server or
 * socket takes part.
 */
#include <gtest/gtest.h>

#include "leaderboard/server/HttpTarget.h"
#include "leaderboard/server/LogText.h"

namespace ringshot {
namespace {

TEST(LogText, EscapesWhatCouldForgeALineOrDriveATerminal) {
    // Redaction goes by the length of the run: these 64 characters are replaced, the row of 63 is
    // kept. A longer run goes as a whole, so 80 zeros and an x give [redacted]x.
    const std::string token(64, 'a');
    const struct {
        std::string text;
        std::string logged;
    } cases[] = {
        {"GET /v1/me 200", "GET /v1/me 200"},
        {"a\r\nb", "a\\x0d\\x0ab"},
        {"\x1b[2J", "\\x1b[2J"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},  // C1 CSI, as UTF-8
        {"\x9b"
         "31m",
         "\\x9b31m"},  // and as a raw 8-bit byte
        {std::string("nul\0", 4), "nul\\x00"},
        {"back\\x0a", "back\\\\x0a"},  // a literal backslash cannot pose as an escape
        {"/v1/" + token + "?t=" + token, "/v1/[redacted]?t=[redacted]"},
        {std::string(63, 'f'), std::string(63, 'f')},  // shorter than a secret: an ordinary word
        {std::string(80, '0') + "x", "[redacted]x"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogText::escape(c.text), c.logged) << c.text;
}

TEST(HttpTarget, SplitsAndDecodes) {
    // A plus stays a plus in the path but means a space in the query, where a real plus has to
    // arrive as %2B: a+b%2Bc gives "a b+c".
    const auto target =
        HttpTarget::parse("/v1/a%20b+c?start=view%65r&count=10&name=a+b%2Bc&flag&=x&count=12");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, "/v1/a b+c");
    EXPECT_EQ(target->query.at("start"), "viewer");
    EXPECT_EQ(target->query.at("count"), "12") << "the last of repeated names";
    EXPECT_EQ(target->query.at("name"), "a b+c");
    EXPECT_EQ(target->query.at("flag"), "");
    EXPECT_EQ(target->query.at(""), "x");

    for (const char* broken : {"", "v1/me", "ftp://host/v1/me", "host/v1/me", "http:/v1/me", "/v1/%",
                               "/v1/%4", "/v1/%zz", "/v1?x=%g0", "*", "host:443"}) {
        EXPECT_FALSE(HttpTarget::parse(broken)) << broken;
    }
    EXPECT_EQ(HttpTarget::parse("/v1/%41")->path, "/v1/A");
}

TEST(HttpTarget, TakesTheAbsoluteFormAsItsPath) {
    const struct {
        const char* target;
        const char* path;
        const char* count;  // the query's count, "-" for none
    } cases[] = {
        {"http://host/v1/me", "/v1/me", "-"},
        {"HTTPS://host:8443/v1/leaderboards/MAINSCORE/public?count=3", "/v1/leaderboards/MAINSCORE/public",
         "3"},
        {"http://user@host/leaderboard.css", "/leaderboard.css", "-"},
        {"http://host", "/", "-"},
        {"http://host?count=7", "/", "7"},
        {"http://host/%2e%2e/x", "/../x", "-"},  // decoded like any path: no file is ever opened by it
    };
    for (const auto& c : cases) {
        const auto target = HttpTarget::parse(c.target);
        ASSERT_TRUE(target) << c.target;
        EXPECT_EQ(target->path, c.path) << c.target;
        const auto count = target->query.find("count");
        EXPECT_EQ(count == target->query.end() ? "-" : count->second, c.count) << c.target;
    }
}

}  // namespace
}  // namespace ringshot
