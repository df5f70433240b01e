#include <cstdio>
#include <span>
#include <string_view>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return ringshot::runCommandLine(std::span<char*>(argv + 1, argv + argc));
}
