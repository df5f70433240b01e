#pragma once

#include <span>

namespace ringshot {

// Entry point of the executable: picks the subcommand or mode from the arguments (argv without the
// program name) and returns the process exit code.
int runCommandLine(std::span<char*> args);

}  // namespace ringshot
