#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ringshot {

// Where the game keeps what it saves (the preference store), chosen in this order: the --data-dir
// value, $RINGSHOT_DATA_DIR, $XDG_DATA_HOME/ringshot, $HOME/.local/share/ringshot.
class DataFolder {
public:
    // Reads one environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    static Environment processEnvironment();

    // Picks the folder without touching the disk. Empty values count as unset, and a relative
    // XDG_DATA_HOME is ignored (the XDG base-directory rules say so); a relative --data-dir or
    // RINGSHOT_DATA_DIR is taken from the working directory. Empty when nothing applies (no HOME).
    static std::filesystem::path resolve(const std::optional<std::string>& commandLineValue,
                                         const Environment& env);

    // resolve(), then creates the folder and any missing parents, readable by the owner only. Returns an
    // empty path and the reason in error when there is no usable folder.
    static std::filesystem::path prepare(const std::optional<std::string>& commandLineValue,
                                         const Environment& env, std::string& error);
};

}  // namespace ringshot
