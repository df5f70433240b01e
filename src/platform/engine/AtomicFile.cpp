/*
 * Writes bytes to a uniquely named temporary beside the target, then renames it over the target.
 * Writing and cleanup build folder and name prefix with the same helpers, so the cleanup
 * recognises the names the writer creates. While writing, the first error code is kept in one
 * variable that skips the later steps and leads to a single exit that deletes the temporary.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ringshot {

namespace {

std::string reason(int code) {
    return std::strerror(code);
}

}  // namespace

namespace {

std::filesystem::path folderOf(const std::filesystem::path& path) {
    // A bare file name has an empty parent path, so it maps to the current folder.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The temporary file's name: hidden, the file's own name, and mkostemp's six characters.
std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".";
}

}  // namespace

int AtomicFile::removeLeftovers(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folderOf(path), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For a.db the prefix ".a.db." has 6 characters, so only 12-character names match.
        // is_regular_file follows links, hence the separate symlink test.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec) && !it->is_symlink(ec)) {
            // A separate code, because an error left in ec would end the scan.
            std::error_code gone;
            removed += std::filesystem::remove(it->path(), gone) ? 1 : 0;
        }
    }
    return removed;
}

bool AtomicFile::write(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                       mode_t mode) {
    const std::filesystem::path folder = folderOf(path);
    std::string pattern = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot write " + path.string() + ": " + reason(errno);
        return false;
    }
    int failure = ::fchmod(fd, mode) == 0 ? 0 : errno;
    for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A zero return sets no errno, so it is reported as EIO instead of retried forever; a
        // short write just continues from done.
        if (wrote <= 0)
            failure = wrote < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(wrote);
    }
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    // close comes first in the condition so the descriptor is released even after an earlier
    // failure, whose code is kept.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(pattern.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(pattern.c_str());
        if (error)
            *error = "cannot write " + path.string() + ": " + reason(failure) + "; the old file is unchanged";
        return false;
    }
    // The rename is durable once the folder's entry is.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace ringshot
