#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ringshot {

// The claim of one running game on its data folder: an exclusive lock on <folder>/ringshot.lock, held
// until the object goes (or the process ends, however it ends: the system drops the lock then). A
// second copy of the game on the same folder cannot take it and must not play on that folder's saves.
class InstanceLock {
public:
    static constexpr const char* kFileName = "ringshot.lock";

    // The lock, or nullopt with the reason in error; heldElsewhere tells another copy holding it from a
    // lock file that cannot be opened (a read-only folder, where nothing can be saved anyway).
    static std::optional<InstanceLock> acquire(const std::filesystem::path& folder, std::string& error,
                                               bool& heldElsewhere);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace ringshot
