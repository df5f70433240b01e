/*
 * Checks that the leaderboard's encoders and decoders agree on pages, write requests and error
 * bodies. Pages are encoded, decoded again and compared field by field; write requests are fed in
 * as raw JSON text; error bodies are read back together with an HTTP status. Refusals are matched
 * on a fragment of their message, so rewording a message can break a case here.
 */
#include <gtest/gtest.h>

#include "leaderboard/wire/WireFormat.h"

namespace ringshot {
namespace {

TEST(WireFormat, PagesRoundTripWithFullWidthIdsAndBinaryExtraData) {
    EntryPage page;
    // The total is independent of the entries sent: 3 here with only two of them, and it has to
    // come back as 3.
    page.total = 3;
    page.entries.push_back(
        EntryRecord{1, 18446744073709551615ull, "Ann \xC3\xA9", -5, 1797978937650, {0, 1, 255, 0}});
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold, so an id that passed
    // through a floating-point number would come back one too small.
    page.entries.push_back(EntryRecord{2, 9007199254740993ull, "\"Ben\"", 2147483647, 0, {}});
    auto decoded = WireFormat::decodePage(WireFormat::encodePage(page));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    ASSERT_EQ(decoded->entries.size(), 2u);
    EXPECT_EQ(decoded->total, 3);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(decoded->entries[i].rank, page.entries[i].rank);
        EXPECT_EQ(decoded->entries[i].userId, page.entries[i].userId);
        EXPECT_EQ(decoded->entries[i].displayName, page.entries[i].displayName);
        EXPECT_EQ(decoded->entries[i].score, page.entries[i].score);
        EXPECT_EQ(decoded->entries[i].timestampMs, page.entries[i].timestampMs);
        EXPECT_EQ(decoded->entries[i].extraData, page.entries[i].extraData);
    }
}

TEST(WireFormat, WriteRequestsNameTheFieldThatIsWrong) {
    struct Case {
        const char* body;
        const char* says;  // nullptr: accepted
    };
    const Case cases[] = {
        {R"({"score":120,"extraData":"AAEC","forceUpdate":true})", nullptr},
        {R"({"score":-3})", nullptr},
        {R"({"score":18446744073709551615})", "score"},
        {R"({"score":1e3})", "score"},
        {R"({"score":null})", "score"},
        {R"({"extraData":"AAEC"})", "score"},
        {R"({"score":1,"extraData":7})", "extraData"},
        {R"({"score":1,"extraData":"A"})", "Base64"},
        {R"({"score":1,"forceUpdate":"yes"})", "forceUpdate"},
        {R"([1,2])", "JSON object"},
        {"", "JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto request = WireFormat::decodeWriteRequest(c.body);
        if (!c.says) {
            EXPECT_TRUE(request.ok()) << request.error().message;
        } else {
            // The error is read below, so a request accepted by mistake has to end the test here.
            ASSERT_FALSE(request.ok());
            EXPECT_EQ(request.error().status, ApiStatus::badRequest);
            EXPECT_NE(request.error().message.find(c.says), std::string::npos) << request.error().message;
        }
    }
    // Extra data far past the limit is refused from its length, before any decoding.
    const std::string huge = R"({"score":1,"extraData":")" + std::string(8000, 'A') + "\"}";
    // 8000 characters are well-formed Base64 for 6000 bytes, so only the size can be at fault.
    auto refused = WireFormat::decodeWriteRequest(huge);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("at most 4096"), std::string::npos) << refused.error().message;
}

TEST(WireFormat, ErrorsReadBackTheServersTextOrNameTheStatus) {
    EXPECT_EQ(WireFormat::decodeError(WireFormat::encodeError("too many"), 429), "too many");
    // A body that holds no readable error falls back on the status, and 413 has a wording of its
    // own.
    EXPECT_EQ(WireFormat::decodeError("<html>", 502), "the leaderboard server answered HTTP 502");
    EXPECT_EQ(WireFormat::decodeError("", 413), "the request is larger than the server accepts");
}

}  // namespace
}  // namespace ringshot
