#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/DataFolder.h"
#include "app/InstanceLock.h"

namespace ringshot {

// The data folder a command plays on, prepared and locked against a second copy of the game.
class DataFolderClaim {
public:
    // Whether a command without --data-dir uses the player's folder (the game) or none (the tools).
    enum class Default { playerFolder, none };

    // A --data-dir that is empty, cannot be made or is held by another copy is an error (nullopt, the
    // reason in error): the command must say so and end, never play on without it. Without
    // --data-dir the player's folder is used when asked for; if it cannot be had, the claim is empty
    // and note says why (the game then plays without saving).
    static std::optional<DataFolderClaim> make(const std::optional<std::string>& commandLineValue,
                                               Default fallback, const DataFolder::Environment& env,
                                               std::string& error);

    // make() with the process's environment for a command: the error (then nullopt) or the note goes
    // to err as one "ringshot: ..." line; error, if given, receives the error too.
    static std::optional<DataFolderClaim> forCommand(const std::optional<std::string>& commandLineValue,
                                                     Default fallback, std::ostream& err,
                                                     std::string* error = nullptr);

    // Empty: nothing is saved this run.
    const std::filesystem::path& folder() const { return folder_; }
    // Why the player's folder is not used, when it is not; empty otherwise.
    const std::string& note() const { return note_; }

private:
    std::filesystem::path folder_;
    std::optional<InstanceLock> lock_;
    std::string note_;
};

}  // namespace ringshot
