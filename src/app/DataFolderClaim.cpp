/*
 * Prepares and locks the data folder, and sorts failures into those that end the command and those
 * that only turn saving off. make returns no claim for the first kind and a claim with an empty
 * folder and a note for the second. forCommand runs make on the process's environment and prints
 * whichever text came out.
 */
#include "app/DataFolderClaim.h"

namespace ringshot {

std::optional<DataFolderClaim> DataFolderClaim::make(const std::optional<std::string>& commandLineValue,
                                                     Default fallback, const DataFolder::Environment& env,
                                                     std::string& error) {
    error.clear();
    DataFolderClaim claim;
    // Tested here because DataFolder treats an empty value as unset and would go on to the
    // player's own folder.
    if (commandLineValue && commandLineValue->empty()) {
        error = "--data-dir needs a folder, not an empty value";
        return std::nullopt;
    }
    if (!commandLineValue && fallback == Default::none) return claim;

    std::string problem;
    std::filesystem::path folder = DataFolder::prepare(commandLineValue, env, problem);
    if (folder.empty()) {
        if (commandLineValue) {
            error = "--data-dir " + *commandLineValue + ": " + problem;
            return std::nullopt;
        }
        claim.note_ = problem + "; nothing will be saved this time";
        return claim;
    }
    bool heldElsewhere = false;
    std::optional<InstanceLock> lock = InstanceLock::acquire(folder, problem, heldElsewhere);
    // Only a lock held by another copy is an error. After any other lock failure the claim keeps
    // the folder and has no lock.
    if (!lock && heldElsewhere) {
        error = problem;
        return std::nullopt;
    }
    // Without a lock file (a read-only folder) the store reads the saves and writes nothing.
    claim.folder_ = std::move(folder);
    claim.lock_ = std::move(lock);
    return claim;
}

std::optional<DataFolderClaim> DataFolderClaim::forCommand(const std::optional<std::string>& commandLineValue,
                                                           Default fallback, std::ostream& err,
                                                           std::string* error) {
    std::string problem;
    std::optional<DataFolderClaim> claim =
        make(commandLineValue, fallback, DataFolder::processEnvironment(), problem);
    if (!claim)
        err << "ringshot: " << problem << '\n';
    else if (!claim->note().empty())
        err << "ringshot: " << claim->note() << '\n';
    // Empty on success, since make clears it first; a note is printed but not passed on here.
    if (error) *error = problem;
    return claim;
}

}  // namespace ringshot
