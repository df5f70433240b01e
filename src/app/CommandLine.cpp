/*
 * Picks the command that handles the arguments and returns that command's exit code unchanged. The
 * tests run from top to bottom and the first match wins, so their order is the precedence between
 * options given together. Apart from the records command, which gets what follows its name, each
 * command receives the whole argument list and parses it itself.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/ClassicCommand.h"
#include "app/DesktopApp.h"
#include "app/FlowAutoplayCommand.h"
#include "app/RecordsCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/VrCommand.h"

namespace ringshot {

namespace {

void printUsage() {
    std::fputs(
        "usage: ringshot [options]\n"
        "  (no options)                    play in a window; F11 fullscreen, Tab mouse look, right drag "
        "looks\n"
        "  --scene NAME                    play one scene on its own in the window\n"
        "  --prototypes                    the prototype modes' selector (the scene PrototypeSelect)\n"
        "    [--data-dir DIR] [--size WxH] [--fullscreen] [--mute] [--seed N] [--frames N] [--trace-state]\n"
        "    [--leaderboard URL]            the online leaderboard server (https://, or http:// on "
        "loopback)\n"
        "    [--virtual-gamepad N]          plug in a virtual gamepad at frame N and press its B (for "
        "tests)\n"
        "  --vr [--no-mirror] [desktop options]\n"
        "                                  play on an OpenXR headset; the window mirrors the left eye\n"
        "  --help                          this text\n"
        "  --headless --autoplay [--seed N] [--games K] [--data-dir DIR] [--bot planner|random]\n"
        "                                  the built-in player plays K games; one JSON line per game\n"
        "  --mode classic                  the classic mission mode in the window\n"
        "  --mode classic --headless --autoplay [--seed N] [--games K]\n"
        "                                  the classic mission mode's built-in player; one JSON line per "
        "game\n"
        "  --headless --autoplay-flow [--seed N] [--games K] [--data-dir DIR] [--leaderboard URL] "
        "[--trace-state]\n"
        "                                  the built-in player goes through the menus, games and results\n"
        "  --screenshot FILE.png [--frames N] [--scene NAME | --screen NAME] [--data-dir DIR] [--size WxH] "
        "[--msaa N]\n"
        "                                  draw a scene off-screen and write the last frame as a PNG\n"
        "  records decode KIND             saved record: Base64 on stdin to JSON (see records --help)\n"
        "  records encode KIND             saved record: JSON on stdin to Base64\n",
        stdout);
}

// Compares whole arguments at any position, so "--autoplay-flow" does not count as "--autoplay".
bool has(const std::vector<std::string>& args, std::string_view flag) {
    for (const std::string& arg : args)
        if (arg == flag) return true;
    return false;
}

}  // namespace

int runCommandLine(std::span<char*> argv) {
    const std::vector<std::string> args(argv.begin(), argv.end());
    // Recognised only as the first argument. It has to come before the help test, or "records
    // --help" would print the general usage instead of reaching the records command.
    if (!args.empty() && args[0] == "records")
        return runRecordsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cin, std::cout,
                                 std::cerr);
    if (has(args, "--help") || has(args, "-h")) {
        printUsage();
        return 0;
    }
    // The bound is written as i + 1 < size because size - 1 would wrap round for an empty list.
    // This test must stand before the plain --autoplay one, since a classic autoplay run carries
    // that flag too. "--mode classic" without --autoplay falls through and normally ends at the
    // desktop command, whose parser knows it.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--mode" && args[i + 1] == "classic" && has(args, "--autoplay"))
            return runClassicCommand(args, std::cout, std::cerr);
    // The order of these tests matters when flags are combined: "--vr --screenshot x.png", for
    // example, goes to the screenshot command.
    if (has(args, "--autoplay-flow")) return runFlowAutoplayCommand(args, std::cout, std::cerr);
    if (has(args, "--autoplay")) return runAutoplayCommand(args, std::cout, std::cerr);
    if (has(args, "--screenshot")) return runScreenshotSceneCommand(args, std::cout, std::cerr);
    if (has(args, "--vr")) return runVrCommand(args, std::cout, std::cerr);
    // Anything else is the windowed game; its parser reports unknown options.
    return runDesktopCommand(args, std::cout, std::cerr);
}

}  // namespace ringshot
