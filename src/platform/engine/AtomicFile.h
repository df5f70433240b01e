#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ringshot {

// Replaces a file as a whole or not at all: the bytes go to a temporary file in the same folder, every
// write is checked and synced, and only then is it renamed over the old file (and the folder synced),
// so a full disk, a crash or a kill half-way leaves the old file as it was and no partial one.
class AtomicFile {
public:
    // mode: the new file's permissions (exactly these, whatever the umask).
    static bool write(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                      mode_t mode = 0644);
    // Removes the temporary files a write of path left when its process was killed half-way (they are
    // never the only copy: the old file stays until the rename). Returns how many went.
    static int removeLeftovers(const std::filesystem::path& path);
};

}  // namespace ringshot
