#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ringshot {

// Appends `bytes` as UTF-8, replacing every maximal invalid subsequence by U+FFFD, as the runtime's UTF-8
// decoder does with the strings of a stream.
void appendUtf8Sanitized(std::string& out, const std::uint8_t* bytes, std::size_t size);

}  // namespace ringshot
