#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace ringshot {

namespace {

void printUsage() {
    std::fputs(
        "usage: ringshot [options]\n"
        "  --help                 this text\n",
        stdout);
}

}  // namespace

int runCommandLine(std::span<char*> args) {
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
    }
    if (!args.empty()) {
        std::fprintf(stderr, "ringshot: unknown option '%s' (see --help)\n", args[0]);
        return 2;
    }
    printUsage();
    return 0;
}

}  // namespace ringshot
