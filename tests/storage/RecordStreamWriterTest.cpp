// The direct record writer against the general writer, which writes a stream's document the way the
// runtime's formatter numbers and orders it: reading a record's stream as a document and writing that
// document again must give the same bytes.
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "storage/NrbfWriter.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

template <class Record>
void expectTheGeneralWritersBytes(const Record& record, const std::string& what) {
    auto bytes = writeRecordStream(record);
    auto doc = nrbf::readNrbf(bytes);
    ASSERT_TRUE(doc.ok()) << what << ": " << doc.error().message;
    auto again = nrbf::writeNrbf(*doc);
    ASSERT_TRUE(again.ok()) << what << ": " << again.error().message;
    EXPECT_EQ(test::hexOf(bytes), test::hexOf(*again)) << what;
}

TEST(RecordStreamWriter, WritesWhatTheGeneralWriterWritesForTheRecordsGraph) {
    // Many strings, repeated near and far: the formatter's id counter and the string table past its
    // small linear form.
    BlockSetData shop{9, {}, "s3"};
    for (int i = 0; i < 120; ++i) shop.UnlockedBlockList.add("s" + std::to_string((i * 7) % 50));
    shop.UnlockedBlockList.add("s3");
    shop.UnlockedBlockList.add("s3");
    shop.UnlockedBlockList.removeRange(0, 3);
    expectTheGeneralWritersBytes(shop, "long shop list");
    expectTheGeneralWritersBytes(BlockSetData{}, "default shop");

    PuzzleRankingData table;
    for (int i = 0; i < 300; ++i) {
        table.Datas.add({i % 3 ? "N" + std::to_string(i % 40) : "2017/3/5", i, 0.25f * i,
                         i % 5 ? "2017/3/5" : "N" + std::to_string(i)});
    }
    table.Datas.removeRange(250, 30);
    expectTheGeneralWritersBytes(table, "300-row table");
    expectTheGeneralWritersBytes(PuzzleRankingData{}, "empty table");
    expectTheGeneralWritersBytes(RankingData{"X", 1, 1.0f, "X"}, "name equal to date");
    expectTheGeneralWritersBytes(SettingData{0.5f, -0.0f}, "settings");
}

}  // namespace
}  // namespace ringshot
