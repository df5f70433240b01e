#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/prefs/PreferenceValue.h"

namespace ringshot {

// A second copy of every value of the store, in a file of its own beside it (prefs-backup.sqlite). The
// store's file is the one written in transactions; this copy is for when that file is damaged behind
// the game's back (cut short, overwritten, deleted, bits flipped): it is replaced as a whole after each
// write of the store, never edited in place, and sealed with a checksum of its values, so a copy that
// reads back is exactly one that was written.
class PreferenceBackup {
public:
    static constexpr const char* kFileName = "prefs-backup.sqlite";
    // A copy larger than this is not one the game wrote.
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;

    enum class State { absent, ok, damaged };

    explicit PreferenceBackup(std::filesystem::path path);

    // Reads the copy (left empty unless ok); error says why a copy is damaged.
    State read(PreferenceSnapshot& copy, std::string& error) const;
    // Replaces the copy with snapshot, whole or not at all.
    bool write(const PreferenceSnapshot& snapshot, std::string& error) const;
    // Removes what a copy being made when the game was killed left behind.
    void removeLeftovers() const;
    // Renames a damaged copy to <file>.corrupt-<UTC> so a new one does not overwrite it.
    std::filesystem::path moveAside(std::string& error) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ringshot
