/*
 * Turns the four record types into NRBF byte streams and back. Writing goes through
 * RecordStreamWriter and, on request, zero padding; reading tries the one-pass reader first and
 * falls back to building a document and walking it. The reader templates are instantiated at the
 * end for those four types.
 */
#include "storage/RecordCodec.h"

#include "storage/RecordGraphReader.h"
#include "storage/RecordStreamReader.h"
#include "storage/RecordStreamWriter.h"

namespace ringshot {

namespace {

// Padding comes last because wholeMemoryBuffer picks the capacity from the finished stream's
// length.
template <class Record>
std::vector<std::uint8_t> writeAs(const Record& record, StreamForm form) {
    auto bytes = RecordStreamWriter::write(record);
    return form == StreamForm::wholeBuffer ? wholeMemoryBuffer(std::move(bytes)) : bytes;
}

}  // namespace

// A stream of 300 bytes gets 512, one of exactly 256 keeps its size, and an empty one becomes 256
// zeros.
std::vector<std::uint8_t> wholeMemoryBuffer(std::vector<std::uint8_t> stream) {
    // The formatter writes at most 256 bytes at a time, so the runtime's MemoryStream capacity goes
    // 256, 512, 1024, ...: the first power-of-two multiple of 256 that holds the stream.
    std::size_t capacity = 256;
    while (capacity < stream.size()) capacity *= 2;
    // The loop leaves capacity at or above the size, so this can append zeros but never cut the
    // stream.
    stream.resize(capacity, 0);
    return stream;
}

std::vector<std::uint8_t> writeRecordStream(const BlockSetData& record, StreamForm form) {
    return writeAs(record, form);
}
std::vector<std::uint8_t> writeRecordStream(const SettingData& record, StreamForm form) {
    return writeAs(record, form);
}
std::vector<std::uint8_t> writeRecordStream(const RankingData& record, StreamForm form) {
    return writeAs(record, form);
}
std::vector<std::uint8_t> writeRecordStream(const PuzzleRankingData& record, StreamForm form) {
    return writeAs(record, form);
}

template <class Record>
std::optional<Record> readRecordDirect(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits) {
    return RecordStreamReader::read<Record>(stream, limits);
}

template <class Record>
Result<Record> readRecordGraph(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits) {
    const std::string kind{Record::kClassName};
    auto doc = nrbf::readNrbf(stream, limits);
    if (!doc) return Error{kind + ": " + doc.error().message};
    // The reader keeps a reference to the document, so `doc` has to outlive it.
    RecordGraphReader reader(*doc);
    Record record;
    if (!reader.readRoot(record)) return Error{kind + ": " + reader.error()};
    return record;
}

// A nullopt from the direct reader carries no reason, so the stream is parsed again from its first
// byte and the caller gets the graph path's result or message.
template <class Record>
Result<Record> readRecordStream(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits) {
    if (auto record = RecordStreamReader::read<Record>(stream, limits)) return std::move(*record);
    return readRecordGraph<Record>(stream, limits);
}

// The header only declares the reader templates, so reading a record type that has no line here
// fails at link time.
#define RINGSHOT_RECORD_READERS(Record)                                                                      \
    template std::optional<Record> readRecordDirect<Record>(std::span<const std::uint8_t>,                   \
                                                            const nrbf::ReadLimits&);                        \
    template Result<Record> readRecordGraph<Record>(std::span<const std::uint8_t>, const nrbf::ReadLimits&); \
    template Result<Record> readRecordStream<Record>(std::span<const std::uint8_t>, const nrbf::ReadLimits&);
RINGSHOT_RECORD_READERS(BlockSetData)
RINGSHOT_RECORD_READERS(SettingData)
RINGSHOT_RECORD_READERS(RankingData)
RINGSHOT_RECORD_READERS(PuzzleRankingData)
#undef RINGSHOT_RECORD_READERS

}  // namespace ringshot
