#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/RankingData.h"
#include "storage/Base64.h"
#include "storage/BlockSetData.h"
#include "storage/NrbfReader.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordDescription.h"
#include "storage/Result.h"
#include "storage/SettingData.h"

namespace ringshot {

// What is encoded of a written stream. exactBytes: the stream up to its end record ("SHOPDATA",
// "SETTING_DATA", "RANKING_DATA"). wholeBuffer: the whole buffer of the runtime's memory stream the record
// was written into, i.e. zero bytes after the end record up to its capacity, 256 and then doubling
// ("BEST_SCORE" and the leaderboard entry's extra data).
enum class StreamForm { exactBytes, wholeBuffer };

// The MS-NRBF streams of the records, as the runtime writes them for the same values: the classes with
// their member names and order, the generic lists with the runtime's type names and their list state
// (capacity of `_items`, `_size`, `_version`), each distinct string once.
std::vector<std::uint8_t> writeRecordStream(const BlockSetData& record,
                                            StreamForm form = StreamForm::exactBytes);
std::vector<std::uint8_t> writeRecordStream(const SettingData& record,
                                            StreamForm form = StreamForm::exactBytes);
std::vector<std::uint8_t> writeRecordStream(const RankingData& record,
                                            StreamForm form = StreamForm::exactBytes);
std::vector<std::uint8_t> writeRecordStream(const PuzzleRankingData& record,
                                            StreamForm form = StreamForm::exactBytes);

// Reads a record from its stream (bytes after the end record are ignored). Classes are matched by name,
// whatever their library, and the generic lists by the list and element class names, whatever the core
// library's version; members are found by name. A null string reads as the empty string. Every other
// departure from the record's shape (a missing member, a member of another type, a list whose size does
// not fit its array, a null row) is an Error.
//
// The streams the runtime's formatter writes (every stored save) are read in one pass straight into the
// record (RecordStreamReader); any other stream goes through the general document reader
// (nrbf::readNrbf), which also names what is wrong with a stream that is not the record.
template <class Record>
Result<Record> readRecordStream(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits = {});

// The two readers behind readRecordStream, for the tests and the fuzzer that hold them to the same
// results (all three readers exist for the four records above, instantiated in RecordCodec.cpp).
// readRecordDirect: nullopt when the stream is not in the formatter's layout for the record. readRecordGraph:
// the general path, the stream's document and then the record's members.
template <class Record>
std::optional<Record> readRecordDirect(std::span<const std::uint8_t> stream,
                                       const nrbf::ReadLimits& limits = {});
template <class Record>
Result<Record> readRecordGraph(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits = {});

// The record's text as the preference store keeps it: Base64 of its stream.
template <class Record>
std::string encodeRecord(const Record& record, StreamForm form = StreamForm::exactBytes) {
    return base64Encode(writeRecordStream(record, form));
}

// The record from its preference-store text. An empty text is an error here: callers treat an absent or
// empty value as "no record" before decoding.
template <class Record>
Result<Record> decodeRecord(std::string_view base64) {
    auto bytes = base64Decode(base64);
    if (!bytes) return bytes.error();
    return readRecordStream<Record>(*bytes);
}

// The runtime's memory stream buffer for a stream of this size: the stream, then zeros up to the capacity.
std::vector<std::uint8_t> wholeMemoryBuffer(std::vector<std::uint8_t> stream);

}  // namespace ringshot
