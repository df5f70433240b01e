#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/NrbfDocument.h"
#include "storage/Result.h"

namespace ringshot::nrbf {

// Bounds that keep hostile streams from costing unbounded memory or stack. The defaults are far above
// anything the game writes (its largest record is a ten-row table of about 1 KiB).
struct ReadLimits {
    std::size_t maxStreamBytes = std::size_t{16} << 20;
    std::size_t maxObjects = std::size_t{1} << 18;
    std::size_t maxArrayLength = std::size_t{1} << 18;  // elements of one array (the product of its lengths)
    std::size_t maxValues = std::size_t{1} << 20;  // member values and array elements of the whole stream
    std::size_t maxMembers = 4096;                 // members of one class
    std::size_t maxStringBytes = std::size_t{1} << 20;
    std::size_t maxDepth = 64;  // records nested in place (value types)
};

// Reads one [MS-NRBF] serialization stream: the header, then records up to the MessageEnd record; bytes
// after it (the zero padding of a whole memory buffer, say) are ignored. Accepts every record the
// runtime's binary formatter writes for plain objects (all but the remoting method records), any library
// name, negative object ids, and forward references; every reference and the root must resolve by the
// end. Strings that are not valid UTF-8 get U+FFFD for each bad sequence, as the runtime's decoder does.
// Never throws: truncated, oversized, malformed or inconsistent input gives an Error naming the problem
// and its byte offset.
Result<Document> readNrbf(std::span<const std::uint8_t> stream, const ReadLimits& limits = {});

}  // namespace ringshot::nrbf
