/*
 * Checks the encoder and the decoder against fixed pairs, against the full range of byte values,
 * against random input and against malformed text. The accepted cases run in both directions, so
 * an error shared by the two functions still shows up against the fixed pairs. The round trips
 * alone would not notice a decoder that is too lenient; the table of bad texts covers that side.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestBytes.h"
#include "storage/Base64.h"

namespace ringshot {
namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648, section 10.
constexpr Vector kVectors[] = {{"", ""},
                               {"f", "Zg=="},
                               {"fo", "Zm8="},
                               {"foo", "Zm9v"},
                               {"foob", "Zm9vYg=="},
                               {"fooba", "Zm9vYmE="},
                               {"foobar", "Zm9vYmFy"}};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(base64Encode(test::bytesOf(v.plain)), v.encoded);
        auto decoded = base64Decode(v.encoded);
        ASSERT_TRUE(decoded.ok()) << v.encoded << ": " << decoded.error().message;
        EXPECT_EQ(*decoded, test::bytesOf(v.plain));
    }
}

TEST(Base64, UsesTheStandardAlphabetForEveryByte) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    std::string text = base64Encode(all);
    // Finding both characters shows the standard alphabet; the URL-safe one has '-' and '_' in
    // their place.
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(*base64Decode(text), all);
}

TEST(Base64, RoundTripsRandomBytesOfEveryLengthUpTo200) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(4);
    for (std::size_t length = 0; length <= 200; ++length) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        auto text = base64Encode(bytes);
        // Padding fills up the last group: 0 bytes give 0 characters, 1 byte gives 4 and 4 bytes
        // give 8.
        EXPECT_EQ(text.size() % 4, 0u);
        auto back = base64Decode(text);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(*back, bytes);
    }
}

struct BadText {
    const char* text;
    const char* error;
};

// In Zh== the 'h' has the value 33, binary 100001. Only its top two bits belong to the single
// byte, so the leftover 0001 must be refused.
constexpr BadText kBad[] = {
    {"Zg=", "not a multiple of 4"},  {"Zm9", "not a multiple of 4"},      {"Zm9v\n", "not a multiple of 4"},
    {"Zm 9", "byte 32 at offset 2"},  // no whitespace
    {"Zm9-", "'-' at offset 3"},      // no URL-safe alphabet
    {"Zm9_", "'_' at offset 3"},     {"Z=9v", "'=' at offset 1"},         {"Zg==Zm9v", "'=' at offset 2"},
    {"Z===", "'=' at offset 1"},     {"Zh==", "non-zero bits"},  // "f" is Zg==
    {"Zm9=", "non-zero bits"},       {"Zm\x80v", "byte 128 at offset 2"},
};

TEST(Base64, RejectsEverythingButCanonicalStandardBase64) {
    for (const auto& bad : kBad) {
        auto result = base64Decode(bad.text);
        ASSERT_FALSE(result.ok()) << bad.text;
        // The table holds a fragment of the message, so the wording around it may change.
        EXPECT_NE(result.error().message.find(bad.error), std::string::npos)
            << bad.text << ": " << result.error().message;
    }
}

}  // namespace
}  // namespace ringshot
