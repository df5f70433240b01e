#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ringshot {

// The device's leaderboard identities (user ID and secret token, one per server) in a file of the data
// folder that only its owner may read (mode 0600). The file is replaced whole through a temporary file
// created 0600, so the secret is never readable by others, not even for a moment; a file that another
// user owns, or a link in its place, is refused rather than read. The token is never logged.
class DeviceCredentials {
public:
    static constexpr std::string_view kFileName = "leaderboard-credentials.json";

    struct Credential {
        std::uint64_t userId = 0;
        std::string token;
    };

    explicit DeviceCredentials(std::filesystem::path file) : file_(std::move(file)) {}

    // nullopt without error: nothing kept for this server yet. With error: the file exists but cannot be
    // used (the reason says what to do). notice, if given, receives a line for the developer log when
    // the file had to be made private again.
    // damaged, if given, is set when the error is the file's content (not its owner or permissions): a
    // file the caller may set aside.
    std::optional<Credential> load(std::string_view server, std::string& error, std::string* notice = nullptr,
                                   bool* damaged = nullptr) const;
    bool save(std::string_view server, const Credential& credential, std::string& error) const;
    // Drops the identity kept for this server (one it no longer accepts), so the device registers anew.
    bool forget(std::string_view server, std::string& error) const;

    const std::filesystem::path& file() const { return file_; }

private:
    bool readAll(std::string& text, bool& exists, std::string& error, std::string* notice) const;
    bool update(std::string_view server, const Credential* credential, std::string& error) const;

    std::filesystem::path file_;
};

}  // namespace ringshot
