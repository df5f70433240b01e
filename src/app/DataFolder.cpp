/*
 * Works out where saves go and makes that folder ready. resolve only computes a path from the
 * command-line value and the environment; prepare calls it and then does the disk work. The
 * environment comes in as a function, so the choice can be made on other variables than the
 * process's own. File system errors are taken as error codes, and prepare reports a failure as an
 * empty path with a text.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace ringshot {

namespace {

// An empty function counts as an environment with nothing set; calling it would throw.
std::optional<std::string> nonEmpty(const DataFolder::Environment& env, const std::string& name) {
    std::optional<std::string> value = env ? env(name) : std::nullopt;
    if (value && value->empty()) return std::nullopt;
    return value;
}

// Falls back to the value as given when the working directory cannot be read. The clean-up is by
// text alone and follows no links: "../b/./c" taken from /home/a becomes /home/b/c.
std::filesystem::path absoluteFolder(const std::string& value) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(value, ec);
    return (ec ? std::filesystem::path(value) : path).lexically_normal();
}

}  // namespace

DataFolder::Environment DataFolder::processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        // getenv returns null for an unset variable, and a string must not be built from null.
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

std::filesystem::path DataFolder::resolve(const std::optional<std::string>& commandLineValue,
                                          const Environment& env) {
    if (commandLineValue && !commandLineValue->empty()) return absoluteFolder(*commandLineValue);
    if (auto value = nonEmpty(env, "RINGSHOT_DATA_DIR")) return absoluteFolder(*value);
    if (auto value = nonEmpty(env, "XDG_DATA_HOME"); value && std::filesystem::path(*value).is_absolute())
        return (std::filesystem::path(*value) / "ringshot").lexically_normal();
    if (auto home = nonEmpty(env, "HOME"); home && std::filesystem::path(*home).is_absolute())
        return (std::filesystem::path(*home) / ".local" / "share" / "ringshot").lexically_normal();
    return {};
}

std::filesystem::path DataFolder::prepare(const std::optional<std::string>& commandLineValue,
                                          const Environment& env, std::string& error) {
    error.clear();
    std::filesystem::path folder = resolve(commandLineValue, env);
    if (folder.empty()) {
        error = "no data folder: give --data-dir, or set RINGSHOT_DATA_DIR, XDG_DATA_HOME or HOME";
        return {};
    }
    // Made one level at a time so that every folder created here is private to the user; folders that
    // already exist keep their permissions.
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    // Collects the missing levels from the innermost outwards. For /a/b/c with only /a present,
    // the list is /a/b/c, /a/b.
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);
         p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent, so without this stop the walk would never end if the root did
        // not exist.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // A false result without an error code means the folder is already there. This happens
        // with a trailing slash: "/a/b/" and its parent "/a/b" are both listed but name the same
        // folder.
        if (!std::filesystem::create_directory(*it, ec) && ec) {
            error = "cannot create " + it->string() + ": " + ec.message();
            return {};
        }
        std::filesystem::permissions(*it, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    // Catches a path that exists as an ordinary file: nothing was missing, so the loops above did
    // no work.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return {};
    }
    return folder;
}

}  // namespace ringshot
