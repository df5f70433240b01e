#pragma once

#include <string>
#include <string_view>

namespace ringshot {

// A device's secret: 32 random bytes from the system's generator as 64 lowercase hex digits. Only its
// SHA-256 is kept by the server; a plain hash suffices because the secret has full entropy (no
// dictionary to search), and it keeps every authenticated request cheap.
class DeviceToken {
public:
    static constexpr std::size_t kLength = 64;

    // Empty if the system's random generator failed: never fall back to a weaker source.
    static std::string generate();
    static std::string hash(std::string_view token);
    static bool wellFormed(std::string_view token);
    // Constant-time comparison of the token's hash with the stored one, so timing tells nothing.
    static bool matches(std::string_view token, std::string_view storedHash);
};

}  // namespace ringshot
