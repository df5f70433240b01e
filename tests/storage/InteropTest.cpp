// Interop with the reference runtime: streams written by Mono's BinaryFormatter (tests/storage/peer) are
// decoded here and, where the peer shares equal strings, re-encoded byte for byte; streams written here are
// read back by the peer into its classes with equal values; list operations and sort orders match.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Canonical.h"
#include "PeerProcess.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

using test::canonical;
using test::runPeer;
using Bytes = std::vector<std::uint8_t>;

// One stream written by the peer, together with the values the peer printed for it. The shared
// flag decides whether re-encoding must reproduce the bytes or must differ from them.
struct PeerCase {
    std::string name;
    std::string kind;
    StreamForm form = StreamForm::exactBytes;
    bool shared = false;
    Bytes bytes;
    std::string values;

    // A record may come in both forms under one name, as rd_basic does, so the suffix keeps the
    // two apart in the map.
    std::string key() const { return name + (form == StreamForm::wholeBuffer ? "/whole" : ""); }
};

// A separator at the very end yields no empty last part, so output that ends in a newline gives no
// extra line. Empty parts in the middle are kept.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Runs the peer and parses its lines, each with six tab-separated fields: name, kind, form,
// sharing, base64 stream and values. The first bad line ends the parse with an error, so a caller
// gets either the full list or none.
Result<std::vector<PeerCase>> peerCases(const std::string& assembly) {
    auto output = runPeer(assembly, "write");
    if (!output) return output.error();
    std::vector<PeerCase> cases;
    for (const auto& line : split(*output, '\n')) {
        auto f = split(line, '\t');
        // Must come before the indexing below, which reads up to f[5].
        if (f.size() != 6) return Error{"unexpected peer line: " + line};
        auto bytes = base64Decode(f[4]);
        if (!bytes) return Error{"peer wrote bad base64 for " + f[0] + ": " + bytes.error().message};
        cases.push_back({f[0], f[1], f[2] == "whole" ? StreamForm::wholeBuffer : StreamForm::exactBytes,
                         f[3] == "shared", std::move(bytes).value(), f[5]});
    }
    // An empty list would let the tests that loop over the cases pass without checking anything.
    if (cases.empty()) return Error{"the peer wrote no cases"};
    return cases;
}

// A record of any kind, decoded: its canonical values and its re-encoding in a given form.
struct Decoded {
    std::string values;
    Bytes reencoded;
};

// One round trip for a known record type: read the bytes, print the record through its canonical
// overload and write it again. A read error is passed on unchanged.
template <class Record>
Result<Decoded> decodeAs(const Bytes& bytes, StreamForm form) {
    auto record = readRecordStream<Record>(bytes);
    if (!record) return record.error();
    return Decoded{canonical(*record), writeRecordStream(*record, form)};
}

// Maps the peer's kind text to a record type at run time. The form affects only the re-encoding,
// not the reading. A new record type needs a branch here and a canonical overload.
Result<Decoded> decode(const std::string& kind, const Bytes& bytes, StreamForm form) {
    if (kind == "BlockSetData") return decodeAs<BlockSetData>(bytes, form);
    if (kind == "SettingData") return decodeAs<SettingData>(bytes, form);
    if (kind == "RankingData") return decodeAs<RankingData>(bytes, form);
    if (kind == "PuzzleRankingData") return decodeAs<PuzzleRankingData>(bytes, form);
    return Error{"unknown kind " + kind};
}

// Two digits for each byte, so a stream that starts another stream also starts its hex text; the
// whole-buffer test relies on that.
std::string hex(const Bytes& bytes) {
    std::string out;
    char b[4];
    for (auto byte : bytes) {
        std::snprintf(b, sizeof b, "%02x", byte);
        out += b;
    }
    return out;
}

// gtest makes a new fixture object for each test, so the peer's cases sit in static members and
// the write command runs once per assembly name for the suite. The tests only read them.
class StorageInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto current = peerCases("Ringshot");
        auto older = peerCases("Assembly-CSharp");
        // A failure is stored as text here and reported by SetUp, and the case lists then stay
        // empty.
        if (!current) {
            setupError_ = current.error().message;
            return;
        }
        if (!older) {
            setupError_ = older.error().message;
            return;
        }
        cases_ = std::move(current).value();
        olderCases_ = std::move(older).value();
        // The map points into cases_, so it is filled after the move, and cases_ must not be
        // changed afterwards.
        for (const auto& c : cases_) byKey_[c.key()] = &c;
    }

    // A fatal failure in SetUp keeps gtest from running the test body, so no test works on missing
    // cases.
    void SetUp() override { ASSERT_TRUE(setupError_.empty()) << setupError_; }

    // For an unknown key the test is marked as failed and an empty case is returned, so callers
    // get a valid reference and can carry on to their other checks.
    static const PeerCase& peer(const std::string& key) {
        auto it = byKey_.find(key);
        if (it == byKey_.end()) {
            ADD_FAILURE() << "the peer has no case " << key;
            static PeerCase none;
            return none;
        }
        return *it->second;
    }

    static inline std::string setupError_;
    static inline std::vector<PeerCase> cases_;
    static inline std::vector<PeerCase> olderCases_;
    static inline std::map<std::string, const PeerCase*> byKey_;
};

TEST_F(StorageInterop, PeerStreamsDecodeToThePeersValues) {
    // A lower bound, so that a peer that drops most of its cases does not pass unnoticed.
    ASSERT_GE(cases_.size(), 40u);
    for (const auto& c : cases_) {
        auto decoded = decode(c.kind, c.bytes, c.form);
        ASSERT_TRUE(decoded.ok()) << c.key() << ": " << decoded.error().message;
        EXPECT_EQ(decoded->values, c.values) << c.key();
    }
}

TEST_F(StorageInterop, SharedStringStreamsReencodeByteForByte) {
    int compared = 0;
    for (const auto& c : cases_) {
        auto decoded = decode(c.kind, c.bytes, c.form);
        ASSERT_TRUE(decoded.ok()) << c.key() << ": " << decoded.error().message;
        // The flag is checked both ways: a case marked as shared must match and an unmarked one
        // must differ, so a wrong flag fails too.
        if (c.shared) {
            EXPECT_EQ(hex(decoded->reencoded), hex(c.bytes)) << c.key();
            ++compared;
        } else {
            // Equal strings the peer wrote twice are written once here: equal values, other bytes.
            EXPECT_NE(hex(decoded->reencoded), hex(c.bytes)) << c.key();
        }
    }
    // Without this count the test would pass even if the peer marked hardly a case as shared.
    EXPECT_GE(compared, 35);
}

TEST_F(StorageInterop, WholeBufferFormMatchesThePeersMemoryStream) {
    for (const auto& c : cases_) {
        if (c.form != StreamForm::wholeBuffer) continue;
        EXPECT_EQ(c.bytes.size() % 256, 0u) << c.key();
        // Position 0 means the exact stream is a prefix of the buffer. c.name lacks the suffix, so
        // it finds the exact form of the same record.
        EXPECT_EQ(hex(c.bytes).find(hex(peer(c.name).bytes)), 0u)
            << c.key() << ": the buffer starts with the stream";
    }
    // A MemoryStream buffer starts at 256 bytes and doubles when outgrown. The 300-character name
    // in rd_long does not fit in 256 and takes 512, while rd_basic stays within the first size.
    EXPECT_EQ(peer("rd_long/whole").bytes.size(), 512u);
    EXPECT_EQ(peer("rd_basic/whole").bytes.size(), 256u);
}

TEST_F(StorageInterop, StreamsOfAnOlderLibraryNameDecodeAndReencodeAsTheGamesLibrary) {
    ASSERT_EQ(olderCases_.size(), cases_.size());
    const std::string library = "Assembly-CSharp, Version=0.0.0.0";
    for (const auto& c : olderCases_) {
        std::string text(c.bytes.begin(), c.bytes.end());
        // Proves that the input really carries the older name; otherwise the test could pass on
        // streams with the current one.
        ASSERT_NE(text.find(library), std::string::npos) << c.key();
        auto decoded = decode(c.kind, c.bytes, c.form);
        ASSERT_TRUE(decoded.ok()) << c.key() << ": " << decoded.error().message;
        EXPECT_EQ(decoded->values, c.values) << c.key();
        if (c.shared) {
            // The expected bytes come from the case with the same key under the current name, not
            // from c.bytes: the older name is accepted on reading but not written back.
            EXPECT_EQ(hex(decoded->reencoded), hex(peer(c.key()).bytes)) << c.key();
        }
    }
}

TEST_F(StorageInterop, AnOlderCoreLibraryVersionInGenericTypeNamesIsAccepted) {
    // One case has a list of strings and the other a list of rows, so two different generic type
    // names are covered.
    for (const char* name : {"bs_example", "pr_rows5"}) {
        const PeerCase& c = peer(name);
        std::string text(c.bytes.begin(), c.bytes.end());
        // Both texts have 15 characters, so the strings that contain them keep their length
        // prefixes. With another length the stream would no longer parse.
        std::string from = "Version=4.0.0.0", to = "Version=2.0.0.0";
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
        auto decoded = decode(c.kind, Bytes(text.begin(), text.end()), c.form);
        ASSERT_TRUE(decoded.ok()) << name << ": " << decoded.error().message;
        EXPECT_EQ(decoded->values, c.values) << name;
    }
}

// The game's list operations, done here on ManagedList, give the peer's bytes for the same operations.
TEST_F(StorageInterop, RecordsBuiltByTheSameOperationsAreByteIdentical) {
    // Adds the names one at a time, because capacity and version depend on the calls made and are
    // part of the stream. Nine names give capacity 16 and version 9.
    auto shop = [](std::int32_t coins, std::string selected, std::initializer_list<std::string> names) {
        BlockSetData b;
        b._coinCount = coins;
        for (const auto& n : names) b.UnlockedBlockList.add(n);
        b._selectedBlockName = std::move(selected);
        return b;
    };
    // Higher scores come first, then longer playtimes; a result of 1 puts r1 after r2. Name and
    // date do not count, so two rows can tie, and then the sort algorithm decides their order.
    auto compareRanking = [](const RankingData& r1, const RankingData& r2) {
        if (r1.score < r2.score) return 1;
        if (r1.score > r2.score) return -1;
        if (r1.playtime < r2.playtime) return 1;
        if (r1.playtime > r2.playtime) return -1;
        return 0;
    };
    // The order of steps matters: the new row is added, then sorted into place, and only then is
    // the tail cut. An eleventh row thus pushes out the lowest one, which may be the new row
    // itself.
    auto writeData = [&](PuzzleRankingData& t, RankingData row) {
        t.Datas.add(std::move(row));
        t.Datas.sort(compareRanking);
        if (t.Datas.size() > 10) t.Datas.removeRange(10, t.Datas.size() - 10);
    };
    const char* namePool[] = {"AAA", "BBB", "CCC"};
    const char* datePool[] = {"2017/3/5", "2018/12/31"};
    // Names repeat from row 3 and dates from row 2, so equal strings recur within one stream. Row
    // 4 is BBB, 100 - 28 = 72, 6.0 and 2017/3/5.
    auto rows = [&](int count) {
        PuzzleRankingData p;
        for (int i = 0; i < count; ++i)
            p.Datas.add({namePool[i % 3], 100 - i * 7, static_cast<float>(i) * 1.5f, datePool[i % 2]});
        return p;
    };
    // Makes rows that tie on score and playtime, with the index in the name to tell them apart.
    // Row 5 with 3 keys is F5 with score 35 % 3 * 10 = 20. Twelve rows with 3 keys form six pairs
    // of ties; forty rows with 4 keys form four groups of ten, because the playtime then follows
    // from the key.
    auto ties = [&](int count, int keys) {
        const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
        PuzzleRankingData p;
        for (int i = 0; i < count; ++i) {
            p.Datas.add({letters[i % 9] + std::to_string(i), (i * 7) % keys * 10,
                         static_cast<float>(i % 2) * 0.5f, "2017/3/5"});
        }
        p.Datas.sort(compareRanking);
        return p;
    };

    // The keys are the peer's own case names; the loop at the end looks up each one.
    std::map<std::string, Bytes> built;
    built["bs_default"] = writeRecordStream(BlockSetData{});
    built["bs_example"] = writeRecordStream(shop(5, "Cube", {"Cube"}));
    built["bs_cap9"] = writeRecordStream(shop(9, "I", {"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    {
        BlockSetData b = shop(6, "g", {"a", "b", "c", "d", "e", "f"});
        auto& l = b.UnlockedBlockList;
        // From a b c d e f the steps give a c d e f, then a c e f, no change for the missing name,
        // z a c e f, z e f, e f z after the sort, and last e f z g.
        l.removeAt(1);
        l.remove("d");
        l.remove("missing");
        l.insert(0, "z");
        l.removeRange(1, 2);
        l.sort([](const std::string& x, const std::string& y) { return x.compare(y); });
        l.add("g");
        built["bs_ops"] = writeRecordStream(b);
    }
    {
        BlockSetData b = shop(0, "Cube", {"x", "y", "z"});
        // Clearing empties the list but keeps its capacity of 4 and raises the version, so these
        // bytes differ from those of a new list.
        b.UnlockedBlockList.clear();
        built["bs_cleared"] = writeRecordStream(b);
    }
    built["sd_half"] = writeRecordStream(SettingData{0.5f, 1.0f});
    built["rd_basic"] = writeRecordStream(RankingData{"ABCD", 120, 65.5f, "2017/3/5"});
    built["rd_basic/whole"] =
        writeRecordStream(RankingData{"ABCD", 120, 65.5f, "2017/3/5"}, StreamForm::wholeBuffer);
    built["rd_long/whole"] =
        writeRecordStream(RankingData{std::string(300, 'x'), 1, 2.0f, "d"}, StreamForm::wholeBuffer);
    built["pr_empty"] = writeRecordStream(PuzzleRankingData{});
    for (int n : {4, 5, 8, 9}) built["pr_rows" + std::to_string(n)] = writeRecordStream(rows(n));
    PuzzleRankingData dummy;
    while (dummy.Datas.size() < 10) dummy.Datas.add({"DOZ1", 0, 0.0f, "2017/3/5"});
    built["pr_dummy10"] = writeRecordStream(dummy);
    // The four calls leave ABCD, IJKL, EFGH and seven DOZ1 rows. IJKL ties with ABCD and stays
    // behind it, EFGH beats the DOZ1 rows by playtime, and MNOP with -1 sorts last and is cut at
    // once.
    writeData(dummy, {"ABCD", 120, 65.5f, "2017/3/5"});
    writeData(dummy, {"EFGH", 0, 10.0f, "2017/3/6"});
    writeData(dummy, {"IJKL", 120, 65.5f, "2017/3/7"});
    writeData(dummy, {"MNOP", -1, 99.0f, "2017/3/8"});
    built["pr_write"] = writeRecordStream(dummy);
    built["pr_ties12"] = writeRecordStream(ties(12, 3));
    built["pr_ties40"] = writeRecordStream(ties(40, 4));
    {
        PuzzleRankingData p = rows(5);
        // Copied before the removal, because afterwards index 2 holds another row. Scores 100, 93,
        // 86, 79, 72 become 93, 79, 72, and the insert puts 5 in second place.
        RankingData third = p.Datas[2];
        p.Datas.removeAt(0);
        p.Datas.remove(third);
        p.Datas.insert(1, {"INS", 5, 5.0f, "2017/3/5"});
        built["pr_removed"] = writeRecordStream(p);
    }
    for (const auto& [key, bytes] : built) EXPECT_EQ(hex(bytes), hex(peer(key).bytes)) << key;
}

// Streams written here, read by the peer into its own classes, give back the same values.
TEST_F(StorageInterop, ThePeerReadsOurStreamsIntoEqualValues) {
    std::string input;
    std::vector<std::pair<std::string, std::string>> expected;  // what, values
    // Input line i and entry i of expected belong together, since the answers are matched by
    // position alone. Each record must therefore go through this helper.
    auto add = [&](const std::string& what, const std::string& kind, const Bytes& bytes,
                   const std::string& values) {
        input += kind + "\t" + base64Encode(bytes) + "\n";
        expected.emplace_back(what, values);
    };
    for (const auto& c : cases_) {
        auto decoded = decode(c.kind, c.bytes, c.form);
        ASSERT_TRUE(decoded.ok()) << c.key();
        add(c.key() + " re-encoded", c.kind, decoded->reencoded, c.values);
        // Decodes the same bytes once more; only the form of the written stream changes.
        auto whole = decode(c.kind, c.bytes, StreamForm::wholeBuffer);
        add(c.key() + " re-encoded whole", c.kind, whole->reencoded, c.values);
    }
    // Values made here, including ones the peer's cases lack.
    PuzzleRankingData table;
    // The 17th add raises the capacity to 32, and removing rows 3 to 6 leaves 13, so the list has
    // much spare room. Sevenths have no short decimal form, which tests the floats bit by bit.
    for (int i = 0; i < 17; ++i)
        table.Datas.add({"R" + std::to_string(i), i * 1000, static_cast<float>(i) / 7.0f, "2024/2/29"});
    table.Datas.removeRange(3, 4);
    add("table", "PuzzleRankingData", writeRecordStream(table), canonical(table));
    BlockSetData shop{123, {}, "ネコ"};
    // Covers non-ASCII names, duplicates and an empty string. Removing the first leaves Cube, ネコ,
    // the empty string and Cube.
    for (const char* n : {"ネコ", "Cube", "ネコ", "", "Cube"}) shop.UnlockedBlockList.add(n);
    shop.UnlockedBlockList.removeAt(0);
    add("shop", "BlockSetData", writeRecordStream(shop), canonical(shop));
    // The name is a single character of four UTF-8 bytes, which .NET holds as two UTF-16 units.
    // The playtime is the smallest positive float, with the bits 0x00000001, and the
    // 1000-character text needs a length prefix of two bytes.
    RankingData row{"\xF0\x9F\x8E\xAE", -7, 1e-45f, std::string(1000, 'd')};
    add("row", "RankingData", writeRecordStream(row, StreamForm::wholeBuffer), canonical(row));
    SettingData setting{0.1f, 0.3f};
    add("setting", "SettingData", writeRecordStream(setting, StreamForm::wholeBuffer), canonical(setting));

    auto output = runPeer("Ringshot", "read", input);
    ASSERT_TRUE(output.ok()) << output.error().message;
    auto lines = split(*output, '\n');
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "OK\t" + expected[i].second) << expected[i].first;
}

TEST_F(StorageInterop, ListStateFollowsThePeerOperationByOperation) {
    auto output = runPeer("Ringshot", "ops");
    ASSERT_TRUE(output.ok()) << output.error().message;
    ManagedList<int> l;
    std::vector<std::string> trace;
    // Notes the list state under a step name. Names and order must match what the peer prints for
    // the same steps, as the whole trace is compared as one text.
    auto t = [&](const char* name) { trace.push_back(std::string(name) + "=" + test::state(l)); };
    auto ascending = [](int a, int b) { return a < b ? -1 : a > b ? 1 : 0; };
    t("new");
    for (int i = 0; i < 5; ++i) l.add(i);
    t("add5");
    l.insert(0, 9), t("insert0");
    l.insert(l.size(), 8), t("insertEnd");
    // The list is now 9 0 1 2 3 4 8. This call drops the 1, the next steps leave 9 0 2 4 8 and
    // then 9 4 8, the sort gives 4 8 9 and the reverse 9 8 4.
    l.removeAt(2), t("removeAt");
    l.remove(3), t("removeFound");
    l.remove(42), t("removeMissing");
    l.removeRange(1, 2), t("removeRange");
    l.removeRange(0, 0), t("removeRangeEmpty");
    l.sort(ascending), t("sort");
    l.reverse(), t("reverse");
    l.set(0, 7), t("set");
    l.clear(), t("clear");
    l.clear(), t("clearEmpty");
    l.sort(ascending), t("sortEmpty");
    // The ninth add grows the kept capacity of 8 to 16. Trimming cuts it to 9, the next add
    // doubles it to 18, and after the removal two elements are left for the last trim.
    for (int i = 0; i < 9; ++i) l.add(i);
    t("add9");
    l.trimExcess(), t("trim");
    l.add(1), t("addAfterTrim");
    l.removeRange(0, 8), t("removeRange8");
    l.trimExcess(), t("trimSmall");
    std::string ours;
    for (const auto& s : trace) ours += (ours.empty() ? "" : " ") + s;
    EXPECT_EQ(ours + "\n", *output);
}

TEST_F(StorageInterop, SortOrderOfEqualElementsMatchesThePeer) {
    auto output = runPeer("Ringshot", "sort");
    ASSERT_TRUE(output.ok()) << output.error().message;
    std::string ours;
    // Sizes 16 and 17 lie on the two sides of the limit up to which the runtime sorts by
    // insertion.
    for (int n : {2, 3, 4, 7, 16, 17, 18, 31, 64, 100, 257, 1000}) {
        std::uint32_t state = static_cast<std::uint32_t>(n);
        std::vector<int> keys(static_cast<std::size_t>(n));
        // The max keeps the modulus from being 0 for n below 4. Larger sizes get about four
        // elements per key, so ties are frequent.
        int mod = std::max(1, n / 4);
        for (auto& key : keys) {
            // The keys must equal the peer's, so seed, constants and 32-bit wraparound all matter.
            // For n = 16 the first state is 476387081, its upper half is 7269, and modulo 4 the
            // key is 1.
            state = state * 1103515245u + 12345u;
            key = static_cast<int>((state >> 16) % static_cast<std::uint32_t>(mod));
        }
        ManagedList<int> tags;
        for (int i = 0; i < n; ++i) tags.add(i);
        // Sorts indexes by the keys they point to, so the output shows where each of several equal
        // elements ended up.
        tags.sort([&](int a, int b) { return keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : 0; });
        ours += std::to_string(n) + ":";
        for (int i = 0; i < n; ++i) ours += (i ? "," : "") + std::to_string(tags[i]);
        ours += "\n";
    }
    EXPECT_EQ(ours, *output);
}

}  // namespace
}  // namespace ringshot
