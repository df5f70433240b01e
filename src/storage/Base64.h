#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Result.h"

namespace ringshot {

// Base64 of RFC 4648, standard alphabet, with '=' padding: the text form of every persisted record.
std::string base64Encode(std::span<const std::uint8_t> bytes);

// Strict decoding: the length must be a multiple of 4, only the standard alphabet is allowed (no
// whitespace, no URL-safe letters), '=' only as the last one or two characters, and the bits that padding
// leaves unused must be zero. The error message names the offending offset.
Result<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace ringshot
