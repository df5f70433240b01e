/*
 * Checks that the NRBF writer gives back the bytes of a stream it has read, refuses object graphs
 * that contradict themselves, and encodes runs of nulls by their length. One test starts from
 * fixture bytes and reads before it writes; the null test starts from an array built by hand and
 * reads after it writes. The rejection test builds small graphs with holder and single, where
 * object 1 is the root, and adds further objects under the ids that its member refers to.
 */
#include <gtest/gtest.h>

#include "MiscFixture.h"
#include "TestBytes.h"
#include "storage/NrbfReader.h"
#include "storage/NrbfWriter.h"

namespace ringshot::nrbf {
namespace {

using test::hexOf;

// The peer's generic fixture covers inline structs (negative ids), ClassWithId with negative metadata,
// boxed primitives and structs, null runs, rectangular and jagged arrays, shared strings and the
// formatter's id numbering (it skips an id when it looks up the root again): written back byte for byte.
TEST(NrbfWriter, WritesThePeersGenericFixtureBackByteForByte) {
    auto bytes = test::fromHex(kMiscStreamHex);
    auto doc = readNrbf(bytes);
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    auto written = writeNrbf(*doc);
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(hexOf(*written), hexOf(bytes));
}

// The layout comes back shared and const, so a test that needs a variation copies it first, as
// twoLayouts does below.
std::shared_ptr<const ClassInfo> holder(TypeInfo type) {
    auto info = std::make_shared<ClassInfo>();
    info->name = "C";
    info->memberNames = {"m"};
    info->memberTypes = std::vector<TypeInfo>{std::move(type)};
    return info;
}

// Declared type and stored value are separate arguments so that a case can make them disagree. The
// object gets id 1; a Reference to another id dangles until the caller adds that object.
Document single(const TypeInfo& type, const Value& value) {
    ClassObject object;
    object.info = holder(type);
    object.values.push_back(value);
    Document doc;
    doc.root = 1;
    doc.objects.emplace(1, std::move(object));
    return doc;
}

TEST(NrbfWriter, RejectsInconsistentDocuments) {
    TypeInfo int32{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
    TypeInfo object{BinaryType::Object, PrimitiveType::Int32, {}, {}};
    struct Case {
        const char* what;
        Document doc;
        const char* error;
    } cases[] = {
        {"missing root", Document{}, "root object 0 is missing"},
        {"dangling", single(object, Reference{5}), "refers to object 5, which is missing"},
        {"wrong primitive", single(int32, Primitive{1.5f}), "declared Int32 but holds a Single"},
        {"reference in a primitive member", single(int32, Null{}), "declared Int32 but holds a null"},
        {"class without library", single(TypeInfo{BinaryType::Class, PrimitiveType::Int32, "X", ""}, Null{}),
         "has no library"},
    };
    for (auto& c : cases) {
        auto written = writeNrbf(c.doc);
        ASSERT_FALSE(written.ok()) << c.what;
        EXPECT_NE(written.error().message.find(c.error), std::string::npos)
            << c.what << ": " << written.error().message;
    }
    Document twoLayouts = single(object, Reference{2});
    // Both classes keep the name C, but object 1 has the member m and object 2 the member other.
    // The writer accepts one member layout per class.
    auto other = std::make_shared<ClassInfo>(*holder(object));
    other->memberNames = {"other"};
    twoLayouts.objects.emplace(2, ClassObject{other, {Null{}}, false});
    EXPECT_NE(writeNrbf(twoLayouts).error().message.find("two different member layouts"), std::string::npos);
    Document counts = single(object, Reference{2});
    // One stored element against a declared length of 3: the writer must report the mismatch, not
    // pad the array with nulls.
    counts.objects.emplace(2, ArrayObject{BinaryArrayType::Single, {3}, {}, object, {Null{}}});
    EXPECT_NE(writeNrbf(counts).error().message.find("1 elements for lengths giving 3"), std::string::npos);
    // Object 1 refers to object 2, which refers to itself and has true as its last field. The
    // write must come back as an error instead of following that reference forever.
    Document cycle;
    cycle.root = 1;
    cycle.objects.emplace(
        1, ClassObject{
               holder(TypeInfo{BinaryType::Class, PrimitiveType::Int32, "C", "L"}), {Reference{2}}, false});
    cycle.objects.emplace(
        2, ClassObject{
               holder(TypeInfo{BinaryType::Class, PrimitiveType::Int32, "C", "L"}), {Reference{2}}, true});
    EXPECT_FALSE(writeNrbf(cycle).ok());
}

// Runs of nulls in arrays: one ObjectNull, 2 to 255 ObjectNullMultiple256, more ObjectNullMultiple.
TEST(NrbfWriter, WritesRunsOfNullsAsTheRuntimeDoes) {
    struct Case {
        std::size_t nulls;
        std::string encoded;
    } cases[] = {{1, "0a"}, {2, "0d02"}, {255, "0dff"}, {256, "0e00010000"}, {300, "0e2c010000"}};
    for (const auto& c : cases) {
        Document doc;
        doc.root = 1;
        ArrayObject array;
        array.elementType.binaryType = BinaryType::Object;
        array.elements.assign(c.nulls + 1, Null{});
        // The Int32 ends the run before the array ends, so the bytes after the run show where it
        // stopped.
        array.elements.back() = Primitive{std::int32_t{7}};
        array.lengths = {static_cast<std::int32_t>(array.elements.size())};
        doc.objects.emplace(1, std::move(array));
        auto written = writeNrbf(doc);
        ASSERT_TRUE(written.ok()) << written.error().message;
        std::string hex = hexOf(*written);
        // Skips 17 bytes of header and 9 of array record (type, id, length), at two hex digits a
        // byte. After the run come 08 08 07000000, the boxed Int32 7, and 0b, the end of the
        // stream. For 300 nulls the count 0x12c is stored low byte first, as 2c010000.
        EXPECT_EQ(hex.substr(34 + 18), c.encoded + "080807000000" + "0b") << c.nulls;
        auto back = readNrbf(*written);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(std::get<ArrayObject>(*back->find(1)).elements.size(), c.nulls + 1);
    }
}

}  // namespace
}  // namespace ringshot::nrbf
