#include <csignal>
#include <cstdio>
#include <span>
#include <string_view>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    // A file that may not grow (a file-size limit, as a quota or `ulimit -f` sets) ends a process at the
    // write by default. Ignored, the write fails like one on a full disk, which the game reports and
    // survives, keeping what it had.
    std::signal(SIGXFSZ, SIG_IGN);
    return ringshot::runCommandLine(std::span<char*>(argv + 1, argv + argc));
}
