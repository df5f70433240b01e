#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/wire/ApiResult.h"
#include "leaderboard/wire/LeaderboardRecords.h"

namespace ringshot {

// The JSON bodies of the leaderboard's HTTP API, written and read in one place so the server and the
// game's client cannot drift apart. 64-bit IDs travel as decimal strings (JSON numbers lose precision
// past 2^53 in many readers); extra data as Base64. A decode failure is a badRequest error naming the
// field.
class WireFormat {
public:
    struct WriteRequest {
        std::int64_t score = 0;
        std::vector<std::uint8_t> extraData;
        bool forceUpdate = false;
    };
    struct Registration {
        UserProfile user;
        std::string token;
    };

    static std::string encodeRegisterRequest(std::string_view displayName);
    static ApiResult<std::string> decodeRegisterRequest(std::string_view body);
    // PATCH /v1/me: the body of a registration, the new name.
    static std::string encodeRenameRequest(std::string_view displayName) {
        return encodeRegisterRequest(displayName);
    }
    static ApiResult<std::string> decodeRenameRequest(std::string_view body) {
        return decodeRegisterRequest(body);
    }
    static std::string encodeRegistration(const UserProfile& user, std::string_view token);
    static ApiResult<Registration> decodeRegistration(std::string_view body);

    static std::string encodeProfile(const UserProfile& user);
    static ApiResult<UserProfile> decodeProfile(std::string_view body);

    static std::string encodePage(const EntryPage& page);
    static ApiResult<EntryPage> decodePage(std::string_view body);

    static std::string encodeWriteRequest(const WriteRequest& request);
    // Extra data whose text is already longer than the limit's Base64 is refused before decoding.
    static ApiResult<WriteRequest> decodeWriteRequest(std::string_view body);
    static std::string encodeWritten(bool written);
    static ApiResult<bool> decodeWritten(std::string_view body);

    static std::string encodeError(std::string_view message);
    // The server's message, or a stand-in naming the status when the body carries none.
    static std::string decodeError(std::string_view body, int status);
};

}  // namespace ringshot
