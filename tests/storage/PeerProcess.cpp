/*
 * Runs a compiled Mono program through the shell and returns what it prints. Input, output and
 * error text pass through three files in a scratch directory, which are removed after the run
 * whether it succeeded or not. A missing tool, a missing program and a nonzero status each become
 * an Error, the last with the command and the error text.
 */
#include "PeerProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef RINGSHOT_PEER_READY
// Fallbacks for a build that defines no peer: runPeer tests the 0 first and returns before it uses
// either path.
#define RINGSHOT_PEER_READY 0
#define RINGSHOT_MONO ""
#define RINGSHOT_PEER_DIR ""
#endif

namespace ringshot::test {

namespace {

std::filesystem::path scratchDir() {
    const char* base = std::getenv("RINGSHOT_TEST_TMP");
    // An empty variable counts as unset. The process id keeps test programs running at the same
    // time out of each other's files.
    auto dir = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().string()) /
               ("storage_peer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Result<std::string> runPeer(const std::string& assembly, const std::string& arguments,
                            const std::string& input) {
    if (!RINGSHOT_PEER_READY) {
        return Error{
            "the Mono peer is not built: mcs or mono was missing when CMake ran. Install mono-mcs and "
            "mono-runtime (tools/deps) and reconfigure."};
    }
    std::filesystem::path exe = std::filesystem::path(RINGSHOT_PEER_DIR) / (assembly + ".exe");
    if (!std::filesystem::exists(exe))
        return Error{"the Mono peer " + exe.string() + " is missing: build the storage_peer target"};
    static int counter = 0;
    auto dir = scratchDir();
    std::string stem = "run" + std::to_string(++counter);
    auto in = dir / (stem + ".in");
    auto out = dir / (stem + ".out");
    auto err = dir / (stem + ".err");
    // The temporary stream closes at the end of this statement, so the input is written out before
    // the shell opens it.
    std::ofstream(in, std::ios::binary) << input;
    std::string command = std::string("'") + RINGSHOT_MONO + "' '" + exe.string() + "' " + arguments +
                          " < '" + in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    int status = std::system(command.c_str());
    std::string output = slurp(out);
    std::string errors = slurp(err);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    if (status != 0) return Error{"the Mono peer failed (" + command + "): " + errors};
    return output;
}

}  // namespace ringshot::test
