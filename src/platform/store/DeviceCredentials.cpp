/*
 * Reads and rewrites a JSON object that maps a server to its user ID and token. Loading and
 * updating both start in readAll(), which opens the file, checks the opened descriptor and then
 * reads the text. save() and forget() are one read-change-write in update(), so the entries of
 * other servers are carried over. No state is held between calls: each one reads the file anew.
 */
#include "platform/store/DeviceCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"

namespace ringshot {
namespace {

// Compared with the size fstat reports before the text buffer is allocated, so an oversized file
// costs no memory.
constexpr std::size_t kMaxFileSize = 64 * 1024;

// Closes the descriptor on every way out of readAll(). Copying is deleted because two owners would
// close the same number twice; a negative value, from a failed open, is left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string systemError() {
    return std::strerror(errno);
}

}  // namespace

// A missing file is a success with exists false, so callers must look at both: false means the
// file is there or unreachable but cannot be used, and error says why.
bool DeviceCredentials::readAll(std::string& text, bool& exists, std::string& error,
                                std::string* notice) const {
    exists = false;
    // O_NOFOLLOW makes the open fail if the last path component is a symbolic link. The checks
    // below ask the descriptor, not the path, so they hold for the very file that is read even if
    // the name is changed meanwhile.
    FileDescriptor fd(::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return true;
        error = "cannot open " + file_.string() + ": " + systemError();
        return false;
    }
    exists = true;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = file_.string() + " is not a regular file; remove it";
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        error = file_.string() + " belongs to another user; remove it";
        return false;
    }
    // The mask picks the group and other bits: 0640 & 077 is 040, so the file is narrowed, while
    // 0600 gives 0 and passes.
    if ((status.st_mode & 077) != 0) {
        // Someone widened it: narrow it again before reading the secret.
        if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
            error = "cannot make " + file_.string() + " private: " + systemError();
            return false;
        }
        if (notice) *notice = "Leaderboard credentials were readable by others; made them private again";
    }
    if (static_cast<std::size_t>(status.st_size) > kMaxFileSize) {
        error = file_.string() + " is too large to be a credentials file; remove it";
        return false;
    }
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    // A read may deliver less than asked, so the next one goes on at done; one interrupted by a
    // signal is repeated.
    while (done < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    // Drops the zero bytes that resize() put in if the file ended before the size fstat gave.
    text.resize(done);
    return true;
}

std::optional<DeviceCredentials::Credential> DeviceCredentials::load(std::string_view server,
                                                                     std::string& error, std::string* notice,
                                                                     bool* damaged) const {
    if (damaged) *damaged = false;
    std::string text;
    bool exists = false;
    if (!readAll(text, exists, error, notice) || !exists) return std::nullopt;
    // With exceptions off, text that is not JSON yields a discarded value. That is no object
    // either, so it takes the same path as valid JSON of the wrong kind, such as an array.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        error = file_.string() + " is not a credentials file; remove it to register the device again";
        if (damaged) *damaged = true;
        return std::nullopt;
    }
    const auto it = document.find(std::string(server));
    if (it == document.end()) return std::nullopt;
    if (!it->is_object() || !it->contains("userId") || !it->contains("token") ||
        !(*it)["userId"].is_string() || !(*it)["token"].is_string()) {
        error = file_.string() + " holds a damaged entry; remove it to register the device again";
        if (damaged) *damaged = true;
        return std::nullopt;
    }
    Credential credential;
    const std::string id = (*it)["userId"].get<std::string>();
    // The whole string has to be a number that fits 64 bits: "12x" stops at the x, so end falls
    // short, and an empty or too large one sets problem.
    const auto [end, problem] = std::from_chars(id.data(), id.data() + id.size(), credential.userId);
    if (problem != std::errc() || end != id.data() + id.size()) {
        error = file_.string() + " holds a damaged entry; remove it to register the device again";
        if (damaged) *damaged = true;
        return std::nullopt;
    }
    credential.token = (*it)["token"].get<std::string>();
    return credential;
}

bool DeviceCredentials::save(std::string_view server, const Credential& credential,
                             std::string& error) const {
    return update(server, &credential, error);
}

bool DeviceCredentials::forget(std::string_view server, std::string& error) const {
    return update(server, nullptr, error);
}

// A credential sets the server's entry, null erases it.
bool DeviceCredentials::update(std::string_view server, const Credential* credential,
                               std::string& error) const {
    std::string text;
    bool exists = false;
    if (!readAll(text, exists, error, nullptr)) return false;
    nlohmann::json document = nlohmann::json::object();
    if (exists) {
        document = nlohmann::json::parse(text, nullptr, false);
        // Content that is no object counts as empty: save() then replaces the file, while forget()
        // finds no entry and leaves it untouched.
        if (!document.is_object()) document = nlohmann::json::object();
    }
    if (credential) {
        document[std::string(server)] = {{"userId", std::to_string(credential->userId)},
                                         {"token", credential->token}};
    } else {
        // Nothing to drop is a success, and the file is neither created nor rewritten.
        if (!exists || !document.contains(std::string(server))) return true;
        document.erase(std::string(server));
    }
    const std::string body = document.dump(2) + "\n";

    std::error_code ignored;
    // A failure here is not reported on its own; the result of the call is that of the write
    // below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    // Created 0600 under a temporary name, then renamed: the secret is never readable by others.
    return AtomicFile::write(file_, body, &error, S_IRUSR | S_IWUSR);
}

}  // namespace ringshot
