/*
 * Takes an exclusive flock without waiting and ties it to a file descriptor with a single owner. A
 * move hands the descriptor on and leaves -1 behind, so it is closed once, and closing it gives up
 * the lock.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ringshot {

std::optional<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder, std::string& error,
                                                  bool& heldElsewhere) {
    heldElsewhere = false;
    const std::filesystem::path path = folder / kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock needs no write access, so a lock file that exists but cannot be written can still be
    // locked. There is no O_CREAT here: a missing file stays an error.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may overwrite errno.
        const int reason = errno;
        ::close(fd);
        heldElsewhere = reason == EWOULDBLOCK;
        error = reason == EWOULDBLOCK
                    ? "another copy of Ringshot is already running on the data folder " + folder.string() +
                          "; close it first, or give this one another folder with --data-dir"
                    : "cannot lock " + path.string() + ": " + std::strerror(reason);
        return std::nullopt;
    }
    return InstanceLock(fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    // Without this test, moving an object onto itself would close its own descriptor and drop the
    // lock.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ringshot
