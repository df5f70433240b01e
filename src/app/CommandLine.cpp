#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/RecordsCommand.h"

namespace ringshot {

namespace {

void printUsage() {
    std::fputs(
        "usage: ringshot [options]\n"
        "  --help                 this text\n"
        "  records decode KIND    saved record: Base64 on stdin to JSON (see records --help)\n"
        "  records encode KIND    saved record: JSON on stdin to Base64\n",
        stdout);
}

}  // namespace

int runCommandLine(std::span<char*> args) {
    if (!args.empty() && std::string_view(args[0]) == "records") {
        return runRecordsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cin, std::cout, std::cerr);
    }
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
