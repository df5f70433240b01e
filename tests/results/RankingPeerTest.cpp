// The table's own operations against the reference runtime (Mono's BinaryFormatter, tests/storage/peer):
// a table the peer built with the same operations reads here to its values and is written back to its
// very bytes, and a table built and renamed here reads on the peer to the same values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "storage/Canonical.h"
#include "storage/PeerProcess.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// The peer's dummy table of ten rows on one shared date, then four results written into it.
PuzzleRankingData builtLikeThePeer() {
    Debug::setEcho(false);
    PuzzleRankingData t;
    t.makeDummyCount(10);
    for (std::int32_t i = 0; i < t.Datas.size(); ++i) t.Datas[i].date = "2017/3/5";
    EXPECT_EQ(t.writeData(RankingData("ABCD", 120, 65.5f, "2017/3/5")), 0);
    EXPECT_EQ(t.writeData(RankingData("EFGH", 0, 10.0f, "2017/3/6")), 1);
    EXPECT_EQ(t.writeData(RankingData("IJKL", 120, 65.5f, "2017/3/7")),
              1);  // the tie falls where the peer's sort puts it
    EXPECT_EQ(t.writeData(RankingData("MNOP", -1, 99.0f, "2017/3/8")), 10);
    return t;
}

TEST(RankingPeer, ATableThePeerWroteReadsHereAndOursIsItsByteForByte) {
    auto output = test::runPeer("Ringshot", "write");
    ASSERT_TRUE(output.ok()) << output.error().message;
    std::string base64, values;
    for (const std::string& line : split(*output, '\n')) {
        auto fields = split(line, '\t');
        if (fields.size() == 6 && fields[0] == "pr_write") {
            base64 = fields[4];
            values = fields[5];
        }
    }
    ASSERT_FALSE(base64.empty()) << "the peer wrote no pr_write case";

    auto theirs = decodeRecord<PuzzleRankingData>(base64);
    ASSERT_TRUE(theirs.ok()) << theirs.error().message;
    EXPECT_EQ(test::canonical(*theirs), values);
    ASSERT_EQ(theirs->Datas.size(), 10);
    EXPECT_EQ(theirs->Datas[1].name, "IJKL");

    const PuzzleRankingData ours = builtLikeThePeer();
    EXPECT_EQ(test::canonical(ours), values);
    EXPECT_EQ(encodeRecord(ours), base64);
}

TEST(RankingPeer, ATableBuiltAndRenamedHereReadsOnThePeer) {
    PuzzleRankingData t;
    t.makeDummyCount(10);
    const std::int32_t rank = t.writeData(RankingData("", 4200, 123.25f));
    t.EditName(rank, "N");
    t.EditName(rank, "NE");
    t.writeData(RankingData("LOW", 0, 0.5f));
    PuzzleRankingData shortTable;
    shortTable.writeData(RankingData("ONE", 3, 4.0f, "2017/3/5"));

    std::string input;
    for (const PuzzleRankingData* table : {&t, &shortTable})
        input += "PuzzleRankingData\t" + encodeRecord(*table) + "\n";
    auto output = test::runPeer("Ringshot", "read", input);
    ASSERT_TRUE(output.ok()) << output.error().message;
    auto lines = split(*output, '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "OK\t" + test::canonical(t));
    EXPECT_EQ(lines[1], "OK\t" + test::canonical(shortTable));
}

}  // namespace
}  // namespace ringshot
