/*
 * Tests the path from a record to its binary stream or Base64 text and back. Literal byte strings
 * pin the format itself, and typed tests then send sample records through both stream forms. For
 * the error cases, Mutated reads a good stream into a Document, lets a test alter the graph,
 * writes it again and reports what the record reader says. An alteration therefore has to satisfy
 * the NRBF writer first, or the record reader would not see it. The last test feeds damaged and
 * shortened bytes straight to the readers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestBytes.h"
#include "storage/NrbfWriter.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

using test::i32;
using test::lp;

const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The peer's bytes for BlockSetData (5 coins, ["Cube"], "Cube"), record by record, as the notes give them.
std::string blockSetExample() {
    // Pieces that contain a zero byte are built with an explicit length, since a plain literal
    // would end at the zero. The ids are 1 for the record, 2 the library, 3 the list, 4 the text
    // "Cube" and 5 the array. "Cube" is written out once, as the selected name, and the array then
    // points to id 4. The array has length 4 for one element, so 0d 03 fills the other three
    // places with nulls.
    return std::string("\x00", 1) + i32(1) + i32(-1) + i32(1) + i32(0) +            // header
           "\x0c" + i32(2) + lp(kRecordLibraryName) +                               // library 2
           "\x05" + i32(1) + lp("BlockSetData") + i32(3) +                          // class 1
           lp("_coinCount") + lp("UnlockedBlockList") + lp("_selectedBlockName") +  //
           std::string("\x00\x03\x01\x08", 4) + lp(kStringList) + i32(2) +          // types, library 2
           i32(5) + "\x09" + i32(3) + "\x06" + i32(4) + lp("Cube") +                // values
           "\x04" + i32(3) + lp(kStringList) + i32(3) + lp("_items") + lp("_size") + lp("_version") +
           std::string("\x06\x00\x00\x08\x08", 5) + "\x09" + i32(5) + i32(1) + i32(1) +  // list 3
           "\x11" + i32(5) + i32(4) + "\x09" + i32(4) + "\x0d\x03" +                     // array 5
           "\x0b";
}

// Comparing with literal bytes in both directions catches a mistake that writer and reader share,
// which a round trip would miss. The selected name is not set here, so the test also relies on its
// default being "Cube".
TEST(RecordCodec, WritesTheNotesExampleOfBlockSetData) {
    BlockSetData shop;
    shop._coinCount = 5;
    shop.UnlockedBlockList.add("Cube");
    EXPECT_EQ(test::hexOf(writeRecordStream(shop)), test::hexOf(test::bytesOf(blockSetExample())));
    auto back = readRecordStream<BlockSetData>(test::bytesOf(blockSetExample()));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, shop);
}

TEST(RecordCodec, WritesSettingDataAsAValueRecordWithTwoSingles) {
    auto bytes = writeRecordStream(SettingData{0.5f, 1.0f});
    std::string text(bytes.begin(), bytes.end());
    // In the type bytes, 00 00 marks two primitive members and 0b 0b says that both are Singles;
    // the 0b at the very end closes the stream. The values are low byte first: 0.5 is 0x3f000000,
    // written 00 00 00 3f, and 1.0 is 0x3f800000, written 00 00 80 3f.
    std::string record = "\x05" + i32(1) + lp("SettingData") + i32(2) + lp("MusicVolume") + lp("SFXVolume") +
                         std::string("\x00\x00\x0b\x0b", 4) + i32(2) +
                         std::string("\x00\x00\x00\x3f\x00\x00\x80\x3f\x0b", 9);
    EXPECT_NE(text.find(record), std::string::npos);
}

template <class Record>
class RecordRoundTrip : public ::testing::Test {};

// Declared without a general body, so a record kind added to RecordKinds also needs its own
// specialization here.
template <class Record>
std::vector<Record> samples();
template <>
std::vector<BlockSetData> samples() {
    BlockSetData many{-1, {}, "ブロック"};
    // Seven different names repeat over 300 adds, so the stream has to refer back to texts it
    // already holds. Removing five afterwards leaves 295 elements in a list whose past no longer
    // matches its size.
    for (int i = 0; i < 300; ++i) many.UnlockedBlockList.add("skin" + std::to_string(i % 7));
    many.UnlockedBlockList.removeRange(3, 5);
    return {BlockSetData{}, BlockSetData{7, {"Cube", "Cube", ""}, ""}, many};
}
template <>
std::vector<SettingData> samples() {
    return {
        {}, {1.0f, 0.25f}, {std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max()}};
}
template <>
std::vector<RankingData> samples() {
    // A text of 5000 bytes needs a length prefix of more than one byte, as each byte carries seven
    // bits: 5000 is 39 * 128 + 8, stored as 88 27.
    return {{},
            {"ABCD", 120, 65.5f, "2017/3/5"},
            {std::string(5000, 'n'), std::numeric_limits<std::int32_t>::min(), 1e30f, "日付"}};
}
template <>
std::vector<PuzzleRankingData> samples() {
    PuzzleRankingData table;
    for (int i = 0; i < 11; ++i)
        table.Datas.add({"R" + std::to_string(i % 3), 100 - i, 1.5f * static_cast<float>(i), "2017/3/5"});
    // Adding eleven rows and dropping the last leaves ten, with list state that ten plain adds
    // would not give.
    table.Datas.removeRange(10, 1);
    return {PuzzleRankingData{}, table};
}

using RecordKinds = ::testing::Types<BlockSetData, SettingData, RankingData, PuzzleRankingData>;
TYPED_TEST_SUITE(RecordRoundTrip, RecordKinds);

TYPED_TEST(RecordRoundTrip, ReadsBackWhatItWritesInBothForms) {
    for (const TypeParam& record : samples<TypeParam>()) {
        // The whole-buffer form may carry bytes after the end record, so the last byte is checked
        // for the exact form alone, and the reader must accept what follows the end.
        for (StreamForm form : {StreamForm::exactBytes, StreamForm::wholeBuffer}) {
            auto bytes = writeRecordStream(record, form);
            ASSERT_FALSE(bytes.empty());
            if (form == StreamForm::exactBytes) {
                EXPECT_EQ(bytes.back(), 0x0b);
            } else {
                EXPECT_EQ(bytes.size() % 256, 0u);
            }
            auto back = readRecordStream<TypeParam>(bytes);
            ASSERT_TRUE(back.ok()) << back.error().message;
            EXPECT_EQ(*back, record);
            // Writing the result again checks more than the elements: the stream also carries the
            // length of the list's array and its _version, and both must survive the reading.
            EXPECT_EQ(writeRecordStream(*back, form), bytes);
            auto text = decodeRecord<TypeParam>(encodeRecord(record, form));
            ASSERT_TRUE(text.ok()) << text.error().message;
            EXPECT_EQ(*text, record);
        }
    }
}

// The buffer starts at 256 bytes and doubles until the stream fits: 513 bytes pass 256 and 512 and
// get 1024. The first byte past the stream must be zero; where stream and buffer are equally long
// there is no such byte, hence the condition.
TEST(RecordCodec, WholeBufferGrowsLikeTheRuntimesMemoryStream) {
    struct Case {
        std::size_t stream, buffer;
    } cases[] = {{1, 256}, {255, 256}, {256, 256}, {257, 512}, {512, 512}, {513, 1024}, {5000, 8192}};
    for (const auto& c : cases) {
        auto buffer = wholeMemoryBuffer(std::vector<std::uint8_t>(c.stream, 0xAA));
        EXPECT_EQ(buffer.size(), c.buffer) << c.stream;
        EXPECT_EQ(buffer[c.stream - 1], 0xAA);
        if (c.stream < c.buffer) {
            EXPECT_EQ(buffer[c.stream], 0);
        }
    }
}

TEST(RecordCodec, BadTextsGiveErrorsNamingTheRecord) {
    EXPECT_NE(decodeRecord<BlockSetData>("").error().message.find("BlockSetData: empty stream"),
              std::string::npos);
    EXPECT_NE(decodeRecord<RankingData>("AAE=x").error().message.find("invalid base64"), std::string::npos);
    // This text is a valid stream of another record, so it decodes fully and fails at the check of
    // the root's class name.
    auto setting = encodeRecord(SettingData{1.0f, 1.0f});
    EXPECT_NE(decodeRecord<BlockSetData>(setting).error().message.find(
                  "root is not a BlockSetData record (it is a 'SettingData')"),
              std::string::npos);
}

// Type-confused records: a valid stream's graph, changed, written and read back as the record.
class Mutated {
public:
    template <class Record>
    explicit Mutated(const Record& record) {
        doc_ = std::move(nrbf::readNrbf(writeRecordStream(record)).value());
    }

    // Matches by the start of the name, so "System.Collections" is enough to find the generic
    // list; if several objects match, the first in the order of the container is returned. Without
    // a match the test is marked as failed, and a static object keeps the returned reference
    // valid.
    nrbf::ClassObject& cls(const std::string& name) {
        for (auto& [id, object] : doc_.objects) {
            if (auto* c = std::get_if<nrbf::ClassObject>(&object); c && c->info->name.find(name) == 0)
                return *c;
        }
        ADD_FAILURE() << "no class " << name;
        static nrbf::ClassObject none;
        return none;
    }
    // The member must exist, because the result of indexOf is used without a test.
    nrbf::Value& member(const std::string& cls, const std::string& name) {
        auto& c = this->cls(cls);
        return c.values[*c.info->indexOf(name)];
    }
    void setType(const std::string& cls, const std::string& name, nrbf::TypeInfo type) {
        auto& c = this->cls(cls);
        // The layout is const and may be shared with other objects, so a changed copy replaces it
        // for this object alone.
        auto info = std::make_shared<nrbf::ClassInfo>(*c.info);
        (*info->memberTypes)[*info->indexOf(name)] = std::move(type);
        c.info = info;
    }
    nrbf::Document& doc() { return doc_; }

    // Always gives a text to compare: the prefix "writer: " shows that the graph never reached the
    // record reader, and "no error" shows that the reader accepted it.
    template <class Record>
    std::string error() {
        auto bytes = nrbf::writeNrbf(doc_);
        if (!bytes) return "writer: " + bytes.error().message;
        auto record = readRecordStream<Record>(*bytes);
        return record ? "no error" : record.error().message;
    }

private:
    nrbf::Document doc_;
};

const nrbf::TypeInfo kObject{nrbf::BinaryType::Object, nrbf::PrimitiveType::Int32, {}, {}};

TEST(RecordCodec, TypeConfusedGraphsAreErrors) {
    BlockSetData shop{3, {"a", "b"}, "a"};
    PuzzleRankingData table;
    table.Datas.add({"n", 1, 2.0f, "d"});
    table.Datas.add({"m", 1, 2.0f, "d"});
    struct Case {
        const char* what;
        std::string error;
        const char* expected;
    };
    std::vector<Case> cases;
    {
        Mutated m(shop);
        // The declared type changes together with the value, since the writer refuses a value that
        // contradicts its declared type.
        m.setType("BlockSetData", "_coinCount",
                  nrbf::TypeInfo{nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int64, {}, {}});
        m.member("BlockSetData", "_coinCount") = nrbf::Primitive{std::int64_t{3}};
        cases.push_back(
            {"Int64 coins", m.error<BlockSetData>(), "BlockSetData._coinCount is not an Int32 value"});
    }
    {
        Mutated m(shop);
        // Two names sit in an array of length 4, so 5 is the smallest size that does not fit.
        m.member("System.Collections", "_size") = nrbf::Primitive{std::int32_t{5}};
        cases.push_back(
            {"size past capacity", m.error<BlockSetData>(), "_size 5 does not fit its array of 4"});
    }
    {
        Mutated m(shop);
        m.member("System.Collections", "_size") = nrbf::Primitive{std::int32_t{-1}};
        cases.push_back({"negative size", m.error<BlockSetData>(), "_size -1 does not fit"});
    }
    {
        Mutated m(shop);
        // Declaring the member as a plain object lets the writer accept a string there, which
        // leaves the refusal to the record reader. Other cases below do the same.
        m.setType("BlockSetData", "UnlockedBlockList", kObject);
        m.member("BlockSetData", "UnlockedBlockList") = m.member("BlockSetData", "_selectedBlockName");
        cases.push_back({"list is a string", m.error<BlockSetData>(),
                         "UnlockedBlockList is not a List of System.String"});
    }
    {
        Mutated m(shop);
        m.setType("BlockSetData", "UnlockedBlockList", kObject);
        m.member("BlockSetData", "UnlockedBlockList") = nrbf::Reference{m.doc().root};
        cases.push_back(
            {"list is the root (a cycle)", m.error<BlockSetData>(), "is not a List of System.String"});
    }
    {
        Mutated m(shop);
        m.setType("System.Collections", "_items", kObject);
        m.member("System.Collections", "_items") = m.member("BlockSetData", "_selectedBlockName");
        cases.push_back(
            {"items is a string", m.error<BlockSetData>(), "_items is not a single-dimension array"});
    }
    {
        Mutated m(shop);
        auto& c = m.cls("BlockSetData");
        auto info = std::make_shared<nrbf::ClassInfo>(*c.info);
        info->memberNames[0] = "_coins";
        c.info = info;
        cases.push_back(
            {"missing member", m.error<BlockSetData>(), "BlockSetData has no member '_coinCount'"});
    }
    {
        Mutated m(table);
        // The list holds its array by reference, so the id is looked up first and the array is
        // then changed in the document.
        auto id = std::get<nrbf::Reference>(m.member("System.Collections", "_items")).id;
        auto& items = std::get<nrbf::ArrayObject>(m.doc().objects.at(id));
        items.elements[1] = nrbf::Null{};
        cases.push_back({"null row", m.error<PuzzleRankingData>(), "Datas[1] is not a RankingData record"});
    }
    {
        // With one row, the lookup by class name can find no other. The row's name then refers to
        // the array that contains the row, and the reader must refuse it by type without going
        // round the cycle.
        PuzzleRankingData one;
        one.Datas.add({"n", 1, 2.0f, "d"});
        Mutated m(one);
        m.setType("RankingData", "name", kObject);
        m.member("RankingData", "name") = m.member("System.Collections", "_items");
        cases.push_back({"name is the array (a cycle)", m.error<PuzzleRankingData>(),
                         "RankingData.name is not a string"});
    }
    {
        Mutated m(table);
        auto& list = m.cls("System.Collections");
        auto info = std::make_shared<nrbf::ClassInfo>(*list.info);
        // The rows stay in the array and the class name alone changes, so this shows that the
        // element type is checked from the list's name.
        info->name = "System.Collections.Generic.List`1[[System.String, mscorlib]]";
        list.info = info;
        cases.push_back({"list of strings as the table", m.error<PuzzleRankingData>(),
                         "Datas is not a List of RankingData"});
    }
    for (const auto& c : cases)
        EXPECT_NE(c.error.find(c.expected), std::string::npos) << c.what << ": " << c.error;
}

TEST(RecordCodec, NullStringsReadAsEmpty) {
    Mutated m(RankingData{"n", 1, 2.0f, "d"});
    // The writer accepts a null for a string member, and the record reader turns it into an empty
    // text. The check of date shows that the members after it are still read.
    m.member("RankingData", "name") = nrbf::Null{};
    auto bytes = nrbf::writeNrbf(m.doc());
    ASSERT_TRUE(bytes.ok());
    auto row = readRecordStream<RankingData>(*bytes);
    ASSERT_TRUE(row.ok()) << row.error().message;
    EXPECT_EQ(row->name, "");
    EXPECT_EQ(row->date, "d");
}

TEST(RecordCodec, HostileBytesNeverCrashTheRecordReaders) {
    auto bytes = writeRecordStream(samples<PuzzleRankingData>()[1]);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Results of changed streams are ignored because some changes, such as one inside a score,
        // still give a valid record. A stream cut short must fail at each length from 0 up, since
        // the end record is its last byte.
        for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            auto changed = bytes;
            changed[i] ^= flip;
            (void)readRecordStream<PuzzleRankingData>(changed);
            (void)readRecordStream<BlockSetData>(changed);
        }
        EXPECT_FALSE(readRecordStream<PuzzleRankingData>(std::span(bytes.data(), i)).ok());
    }
}

}  // namespace
}  // namespace ringshot
