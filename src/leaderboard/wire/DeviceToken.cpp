/*
 * Creates device secrets, checks their shape and compares them with stored hashes. Both the secret
 * and its hash are written as lowercase hex by toHex; hash digests the token's text, not the bytes
 * it encodes, and matches repeats that digest on the presented token.
 */
#include "leaderboard/wire/DeviceToken.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>

namespace ringshot {
namespace {

std::string toHex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of each byte comes first: 0xA7 becomes 'a', then '7'.
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string DeviceToken::generate() {
    std::array<std::uint8_t, kLength / 2> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
    std::string token = toHex(bytes.data(), bytes.size());
    // OPENSSL_cleanse is not optimized away, as a plain memset on a dying buffer could be.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return token;
}

std::string DeviceToken::hash(std::string_view token) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
    return toHex(digest.data(), digest.size());
}

bool DeviceToken::wellFormed(std::string_view token) {
    // Uppercase is refused below too: the hash covers the text, so "AB" and "ab" would be
    // different tokens.
    if (token.size() != kLength) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool DeviceToken::matches(std::string_view token, std::string_view storedHash) {
    const std::string actual = hash(token);
    // CRYPTO_memcmp reads the same count from both sides, so a shorter stored hash would be read
    // past its end.
    if (storedHash.size() != actual.size()) return false;
    return CRYPTO_memcmp(actual.data(), storedHash.data(), actual.size()) == 0;
}

}  // namespace ringshot
