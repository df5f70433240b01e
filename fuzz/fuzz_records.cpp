// libFuzzer target for the save-record decoders: any input must give a value or an error, never a crash,
// hang or unbounded allocation; what decodes must re-encode to a stream that decodes to the same bytes.
// The direct record reader must read exactly what the general path (document, then record) reads, and
// only streams that path accepts. The input is also tried as Base64 text and as the records' JSON form,
// whose values must survive a round trip through JSON and through the stream.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "storage/Base64.h"
#include "storage/NrbfReader.h"
#include "storage/NrbfWriter.h"
#include "storage/RecordCodec.h"
#include "storage/RecordJson.h"

namespace {

using ringshot::readRecordStream;
using ringshot::recordFromJson;
using ringshot::recordToJson;
using ringshot::writeRecordStream;

// JSON keeps every value but not the list state, so a record is compared by its JSON text.
template <class Record>
void checkJson(const Record& record) {
    std::string json = recordToJson(record);
    auto back = recordFromJson<Record>(json);
    if (!back || recordToJson(*back) != json) std::abort();
    auto streamed = readRecordStream<Record>(writeRecordStream(*back));
    if (!streamed || recordToJson(*streamed) != json) std::abort();
}

template <class Record>
void checkReaders(std::span<const std::uint8_t> bytes) {
    auto direct = ringshot::readRecordDirect<Record>(bytes);
    auto graph = ringshot::readRecordGraph<Record>(bytes);
    if (direct && (!graph || writeRecordStream(*direct) != writeRecordStream(*graph))) std::abort();
}

template <class Record>
void checkRecord(std::span<const std::uint8_t> bytes) {
    checkReaders<Record>(bytes);
    auto record = readRecordStream<Record>(bytes);
    if (!record) return;
    auto written = writeRecordStream(*record);
    auto again = readRecordStream<Record>(written);
    if (!again || writeRecordStream(*again) != written) std::abort();
    auto whole = writeRecordStream(*record, ringshot::StreamForm::wholeBuffer);
    auto fromWhole = readRecordStream<Record>(whole);
    if (!fromWhole || writeRecordStream(*fromWhole) != written) std::abort();
    checkJson(*record);
}

template <class Record>
void checkJsonText(std::string_view text) {
    auto record = recordFromJson<Record>(text);
    if (record) checkJson(*record);
}

void checkDocument(std::span<const std::uint8_t> bytes) {
    auto doc = ringshot::nrbf::readNrbf(bytes);
    if (!doc) return;
    auto written = ringshot::nrbf::writeNrbf(*doc);
    if (!written) return;  // a readable stream the writer cannot reproduce (two layouts of one class, say)
    auto again = ringshot::nrbf::readNrbf(*written);
    if (!again) std::abort();
    auto rewritten = ringshot::nrbf::writeNrbf(*again);
    if (!rewritten || *rewritten != *written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    checkDocument(bytes);
    checkRecord<ringshot::BlockSetData>(bytes);
    checkRecord<ringshot::SettingData>(bytes);
    checkRecord<ringshot::RankingData>(bytes);
    checkRecord<ringshot::PuzzleRankingData>(bytes);

    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = ringshot::base64Decode(text);
    if (decoded) {
        if (ringshot::base64Encode(*decoded) != text) std::abort();
        checkRecord<ringshot::PuzzleRankingData>(*decoded);
        checkRecord<ringshot::BlockSetData>(*decoded);
    }

    checkJsonText<ringshot::BlockSetData>(text);
    checkJsonText<ringshot::SettingData>(text);
    checkJsonText<ringshot::RankingData>(text);
    checkJsonText<ringshot::PuzzleRankingData>(text);
    return 0;
}
