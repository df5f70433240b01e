// The direct record reader against the general path (document, then record): on the peer's streams it
// must take every one itself, and on any stream it takes it must give what the general path gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestBytes.h"
#include "storage/NrbfWriter.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The two paths agree on `bytes` read as Record; returns whether the direct reader took it.
template <class Record>
bool directAgreesWithGraph(const Bytes& bytes, const std::string& what) {
    auto direct = readRecordDirect<Record>(bytes);
    auto graph = readRecordGraph<Record>(bytes);
    if (direct) {
        EXPECT_TRUE(graph.ok()) << what << ": the direct reader took a stream the general path rejects: "
                                << graph.error().message;
        // Compared as written bytes, which also compares NaN playtimes and the list state.
        if (graph.ok()) {
            EXPECT_EQ(test::hexOf(writeRecordStream(*direct)), test::hexOf(writeRecordStream(*graph)))
                << what;
        }
    }
    return direct.has_value();
}

struct CorpusFile {
    std::string name;
    Bytes bytes;
};

// The seed corpus of the storage fuzzer: the peer's streams for the interop cases ("bs_", "sd_", "rd_" and
// "pr_", "old_" for the other library name, ".b64" as Base64 text) and the generic fixture.
std::vector<CorpusFile> corpus() {
    std::vector<CorpusFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(RINGSHOT_RECORD_CORPUS)) {
        Bytes bytes = fileBytes(entry.path());
        if (entry.path().extension() == ".b64") {
            auto decoded = base64Decode(std::string(bytes.begin(), bytes.end()));
            EXPECT_TRUE(decoded.ok()) << entry.path();
            if (!decoded) continue;
            bytes = std::move(decoded).value();
        }
        files.push_back({entry.path().filename().string(), std::move(bytes)});
    }
    return files;
}

TEST(RecordStreamReader, TakesEveryPeerStreamItselfAndAgreesWithTheGeneralPath) {
    auto files = corpus();
    ASSERT_GE(files.size(), 40u);
    int peerStreams = 0;
    for (const auto& file : files) {
        std::string kind = file.name.starts_with("old_") ? file.name.substr(4, 3) : file.name.substr(0, 3);
        bool bs = directAgreesWithGraph<BlockSetData>(file.bytes, file.name);
        bool sd = directAgreesWithGraph<SettingData>(file.bytes, file.name);
        bool rd = directAgreesWithGraph<RankingData>(file.bytes, file.name);
        bool pr = directAgreesWithGraph<PuzzleRankingData>(file.bytes, file.name);
        EXPECT_EQ(bs, kind == "bs_") << file.name;
        EXPECT_EQ(sd, kind == "sd_") << file.name;
        EXPECT_EQ(rd, kind == "rd_") << file.name;
        EXPECT_EQ(pr, kind == "pr_") << file.name;
        peerStreams += bs || sd || rd || pr;
    }
    EXPECT_GE(peerStreams, 40);
}

TEST(RecordStreamReader, TruncatedAndFlippedStreamsNeverDisagree) {
    PuzzleRankingData table;
    for (int i = 0; i < 6; ++i) table.Datas.add({"N" + std::to_string(i % 2), i, 0.5f * i, "2017/3/5"});
    BlockSetData shop{4, {"Cube", "ネコ", "Cube"}, "ネコ"};
    for (const Bytes& stream : {writeRecordStream(table), writeRecordStream(shop)}) {
        for (std::size_t i = 0; i < stream.size(); ++i) {
            EXPECT_FALSE(readRecordDirect<PuzzleRankingData>(std::span(stream.data(), i)));
            EXPECT_FALSE(readRecordDirect<BlockSetData>(std::span(stream.data(), i)));
            for (std::uint8_t flip : {0x01, 0x02, 0x10, 0x80, 0xFF}) {
                Bytes changed = stream;
                changed[i] ^= flip;
                std::string what = "byte " + std::to_string(i) + " ^ " + std::to_string(flip);
                directAgreesWithGraph<PuzzleRankingData>(changed, what);
                directAgreesWithGraph<BlockSetData>(changed, what);
            }
        }
    }
}

// Streams of the record that the formatter would not write: the general path reads them.
TEST(RecordStreamReader, LeavesOtherLayoutsToTheGeneralPath) {
    RankingData row{"ABCD", 120, 65.5f, "2017/3/5"};
    auto doc = nrbf::readNrbf(writeRecordStream(row)).value();
    auto& cls = std::get<nrbf::ClassObject>(doc.objects.at(doc.root));
    auto info = std::make_shared<nrbf::ClassInfo>(*cls.info);
    std::swap(info->memberNames[0], info->memberNames[3]);  // "date" first, "name" last
    std::swap((*info->memberTypes)[0], (*info->memberTypes)[3]);
    std::swap(cls.values[0], cls.values[3]);
    cls.info = info;
    Bytes reordered = nrbf::writeNrbf(doc).value();
    EXPECT_FALSE(readRecordDirect<RankingData>(reordered));
    auto read = readRecordStream<RankingData>(reordered);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, row);

    // A tight limit: the general path names it.
    nrbf::ReadLimits limits;
    limits.maxStringBytes = 4;
    EXPECT_FALSE(readRecordDirect<RankingData>(writeRecordStream(row), limits));
    auto limited = readRecordStream<RankingData>(writeRecordStream(row), limits);
    ASSERT_FALSE(limited.ok());
    EXPECT_NE(limited.error().message.find("above the limit of 4"), std::string::npos)
        << limited.error().message;
}

TEST(RecordStreamReader, InvalidUtf8ReadsAsTheGeneralPathReadsIt) {
    RankingData row{"ab\xFF\xC3", 1, 1.0f, "\xE3\x81"};
    Bytes stream = writeRecordStream(row);
    auto direct = readRecordDirect<RankingData>(stream);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->name, "ab\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(direct->date, "\xEF\xBF\xBD");
    EXPECT_EQ(*direct, readRecordGraph<RankingData>(stream).value());
}

}  // namespace
}  // namespace ringshot
