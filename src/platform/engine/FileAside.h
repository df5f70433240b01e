#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ringshot {

// Keeping a file the game cannot use instead of deleting or overwriting it: the file is renamed to
// <file>.<tag>-<UTC time>, so the player (or support) still has it.
class FileAside {
public:
    // Renames file, and the journal files SQLite keeps next to a database (-journal, -wal, -shm), which
    // belong to the old file and must not be picked up by a fresh one. Returns the new name, or an empty
    // path with the reason in error.
    static std::filesystem::path move(const std::filesystem::path& file, std::string_view tag,
                                      std::string& error);
    // The current time as 20261225T101500Z.
    static std::string utcStamp();
};

}  // namespace ringshot
