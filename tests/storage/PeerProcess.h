#pragma once

#include <string>

#include "storage/Result.h"

namespace ringshot::test {

// Runs the Mono peer (tests/storage/peer/Peer.cs) of ASSEMBLY ("Ringshot" or "Assembly-CSharp") with the
// arguments, feeding `input` on its standard input; returns its standard output. Fails with a message
// saying what to install when mono or the compiled peer is missing.
Result<std::string> runPeer(const std::string& assembly, const std::string& arguments,
                            const std::string& input = "");

}  // namespace ringshot::test
