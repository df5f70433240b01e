// libFuzzer target for the save-record decoders: any input must give a value or an error, never a crash,
// hang or unbounded allocation; what decodes must re-encode to a stream that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "storage/Base64.h"
#include "storage/NrbfReader.h"
#include "storage/NrbfWriter.h"
#include "storage/RecordCodec.h"

namespace {

using ringshot::readRecordStream;
using ringshot::writeRecordStream;

template <class Record>
void checkRecord(std::span<const std::uint8_t> bytes) {
    auto record = readRecordStream<Record>(bytes);
    if (!record) return;
    auto written = writeRecordStream(*record);
    auto again = readRecordStream<Record>(written);
    if (!again || writeRecordStream(*again) != written) std::abort();
    auto whole = writeRecordStream(*record, ringshot::StreamForm::wholeBuffer);
    auto fromWhole = readRecordStream<Record>(whole);
    if (!fromWhole || writeRecordStream(*fromWhole) != written) std::abort();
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
    return 0;
}
