/*
 * Runs the reader on one stored stream with many record kinds and on small streams put together
 * byte by byte, then checks the resulting object graph or a fragment of the error. A hand-made
 * stream usually consists of the header, some records and the end record, and the tests for bad
 * input break one of these parts. Objects are looked up by id and members often hold references,
 * so the graph checks go through the document's resolve functions.
 */
#include <gtest/gtest.h>

#include "MiscFixture.h"
#include "TestBytes.h"
#include "storage/NrbfReader.h"

namespace ringshot::nrbf {
namespace {

using test::i32;
using test::lp;

// A record type byte of 0, then the root id, the header id, and the format version as major 1 and
// minor 0: 17 bytes in all. The explicit length is needed because a plain "\x00" literal would
// become an empty string.
std::string header(std::int32_t root = 1) {
    return std::string("\x00", 1) + i32(root) + i32(-1) + i32(1) + i32(0);
}
// Record type 11, which ends a stream.
const std::string kEnd = "\x0b";
// A core-library class "C" with one member "m" of binary type Object.
std::string objectHolder(std::int32_t id) {
    // Stops after the member's type, so the next record that a caller appends becomes the value of
    // m.
    return "\x04" + i32(id) + lp("C") + i32(1) + lp("m") + "\x02";
}

Result<Document> read(const std::string& stream, const ReadLimits& limits = {}) {
    return readNrbf(test::bytesOf(stream), limits);
}

// Unwraps a member in three steps: it exists, it is a primitive, and it holds exactly T, with no
// conversion between number types. A failed step is reported and gives T{} instead of a null
// dereference, so the remaining members are still checked.
template <class T>
T primitiveMember(const Document& doc, const ClassObject& cls, const char* name) {
    const Value* v = cls.member(name);
    EXPECT_NE(v, nullptr) << name;
    if (!v) return T{};
    const auto* p = std::get_if<Primitive>(v);
    EXPECT_NE(p, nullptr) << name;
    const T* t = p ? std::get_if<T>(p) : nullptr;
    EXPECT_NE(t, nullptr) << name;
    (void)doc;
    return t ? *t : T{};
}

TEST(NrbfReader, ReadsEveryRecordKindOfThePeersGenericFixture) {
    auto doc = readNrbf(test::fromHex(kMiscStreamHex));
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    const auto* root = std::get_if<ClassObject>(doc->find(doc->root));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->info->name, "Misc");
    EXPECT_EQ(root->info->library, "Ringshot, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_TRUE(primitiveMember<bool>(*doc, *root, "b"));
    EXPECT_EQ(primitiveMember<std::int64_t>(*doc, *root, "l"), -5);
    EXPECT_EQ(primitiveMember<double>(*doc, *root, "d"), 1.25);
    EXPECT_EQ(primitiveMember<Char>(*doc, *root, "c").codePoint, U'\u00e9');
    EXPECT_EQ(primitiveMember<std::uint8_t>(*doc, *root, "by"), 200);
    EXPECT_EQ(primitiveMember<std::int8_t>(*doc, *root, "sb"), -3);
    EXPECT_EQ(primitiveMember<std::int16_t>(*doc, *root, "sh"), -300);
    EXPECT_EQ(primitiveMember<std::uint16_t>(*doc, *root, "us"), 60000);
    EXPECT_EQ(primitiveMember<std::uint32_t>(*doc, *root, "ui"), 4000000000u);
    EXPECT_EQ(primitiveMember<std::uint64_t>(*doc, *root, "ul"), 18000000000000000000ull);
    EXPECT_EQ(primitiveMember<Decimal>(*doc, *root, "dec").text, "12.345");
    // One tick is 100 nanoseconds, so this is 1.5 seconds.
    EXPECT_EQ(primitiveMember<TimeSpan>(*doc, *root, "ts").ticks, 15000000);
    // The top two bits of the raw value hold the kind of time, so the mask leaves the 62 bits of
    // ticks.
    EXPECT_EQ(primitiveMember<DateTime>(*doc, *root, "dt").raw & 0x3FFFFFFFFFFFFFFFull,
              636242725230000000ull);

    const auto* strs = doc->resolveArray(*root->member("strs"));
    ASSERT_NE(strs, nullptr);
    ASSERT_EQ(strs->elements.size(), 5u);
    EXPECT_EQ(doc->resolveString(strs->elements[0])->value, "a");
    // Nulls take up elements of their own, so later positions stay those of the source array.
    EXPECT_TRUE(std::holds_alternative<Null>(strs->elements[1]));
    EXPECT_TRUE(std::holds_alternative<Null>(strs->elements[2]));
    EXPECT_EQ(strs->elements[4], strs->elements[0]);  // the same string object, referred to again

    const auto* objs = doc->resolveArray(*root->member("objs"));
    ASSERT_NE(objs, nullptr);
    ASSERT_EQ(objs->elements.size(), 8u);
    // Slots of an object array can hold a primitive directly, each with its own type: here an int
    // and a double.
    EXPECT_EQ(std::get<std::int32_t>(std::get<Primitive>(objs->elements[0])), 1);
    EXPECT_EQ(std::get<double>(std::get<Primitive>(objs->elements[3])), 2.5);
    const auto* boxed = doc->resolveClass(objs->elements[4]);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->info->name, "Inner");
    // In an object slot the value is an object of its own. The member inner below has its value
    // written in place, and the flag tells the two apart.
    EXPECT_FALSE(boxed->inlineValue);

    const auto* inner = doc->resolveClass(*root->member("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->inlineValue);
    EXPECT_LT(std::get<Reference>(*root->member("inner")).id, 0);  // the runtime's negative id
    EXPECT_EQ(doc->resolveString(*inner->member("s"))->value, "x");

    const auto* ints = doc->resolveArray(*root->member("ints"));
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(std::get<std::int32_t>(std::get<Primitive>(ints->elements[1])), -2);
    const auto* rect = doc->resolveArray(*root->member("rect"));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(rect->lengths, (std::vector<std::int32_t>{2, 2}));
    const auto* jag = doc->resolveArray(*root->member("jag"));
    ASSERT_NE(jag, nullptr);
    EXPECT_EQ(jag->arrayType, BinaryArrayType::Jagged);
    // The elements of a jagged array are arrays themselves, reached by reference, whereas the
    // rectangular one keeps a length per dimension.
    EXPECT_NE(doc->resolveArray(jag->elements[0]), nullptr);
    EXPECT_EQ(std::get<Reference>(*root->member("self")).id, doc->root);  // a cycle back to the root
    const auto* many = doc->resolveArray(*root->member("many"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->elements.size(), 300u);
}

// Streams stored in whole-buffer form have leftover buffer bytes behind the end record, so reading
// must stop there instead of rejecting them.
TEST(NrbfReader, IgnoresBytesAfterTheEndRecord) {
    std::string stream = header() + "\x06" + i32(1) + lp("x") + kEnd;
    auto padded = read(stream + std::string(200, '\0') + "garbage");
    ASSERT_TRUE(padded.ok()) << padded.error().message;
    EXPECT_EQ(std::get<StringObject>(*padded->find(1)).value, "x");
}

// Member m refers to object -9 before that object's string record appears. A missing target can
// therefore be reported only after the whole stream has been read.
TEST(NrbfReader, AcceptsNegativeIdsAndForwardReferences) {
    std::string stream =
        header(-4) + objectHolder(-4) + "\x09" + i32(-9) + "\x06" + i32(-9) + lp("later") + kEnd;
    auto doc = read(stream);
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    EXPECT_EQ(doc->resolveString(*std::get<ClassObject>(*doc->find(-4)).member("m"))->value, "later");
}

TEST(NrbfReader, ReplacesInvalidUtf8ByTheReplacementCharacter) {
    // The literal is split because \x takes in all hex digits that follow, so \x81b would be read
    // as one escape.
    auto doc = read(header() + "\x06" + i32(1) +
                    lp("a\xff\xe3\x81"
                       "b\xed\xa0\x80") +
                    kEnd);
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    // The byte FF gives one replacement, the unfinished sequence E3 81 gives one for both bytes,
    // and ED A0 80, an encoded surrogate, gives one for each of its three bytes.
    EXPECT_EQ(std::get<StringObject>(*doc->find(1)).value,
              "a\uFFFD\uFFFD"
              "b\uFFFD\uFFFD\uFFFD");
}

// The stream is a std::string because its bytes include zeros, which would end a C string. The
// error is a fragment to look for in the message.
struct Hostile {
    const char* what;
    std::string stream;
    const char* error;
};

std::vector<Hostile> hostileStreams() {
    std::string deep = header() + objectHolder(1);
    // Record type 1 reuses the class layout of object 1, so each object becomes the member value
    // of the one before it. With 198 of them the nesting goes far beyond 64, and the null record
    // closes the innermost.
    for (int i = 2; i < 200; ++i) deep += "\x01" + i32(-i) + i32(1);
    deep += "\x0a" + kEnd;
    std::string wideNulls = header();
    // Each array has 262144 slots, filled by 16 runs of 16384 nulls. Four arrays reach exactly
    // 1048576 values and the fifth goes over, though the whole stream takes only 462 bytes. A
    // limit per array or one tied to the stream's length would miss this.
    for (int array = 1; array <= 5; ++array) {
        wideNulls += "\x10" + i32(array) + i32(1 << 18);
        for (int i = 0; i < 16; ++i) wideNulls += "\x0e" + i32(1 << 14);
    }
    // Length prefixes carry seven bits per byte, lowest first. FF FF FF FF 07 is therefore
    // 2147483647, still a valid length but above the limit, while FF FF FF FF 0F needs 32 bits. FF
    // 7F announces 16383 bytes where only three follow. The member counts work alike: 5000 breaks
    // the fixed limit, and 4000 passes it but cannot fit in the bytes that remain.
    return {
        {"empty", "", "empty stream"},
        {"no header", "\x05" + i32(1), "not an MS-NRBF stream"},
        {"truncated header", header().substr(0, 9), "stream ends early"},
        {"no end record", header() + "\x06" + i32(1) + lp("x"), "before its MessageEnd"},
        {"other version", std::string("\x00", 1) + i32(1) + i32(-1) + i32(2) + i32(0) + kEnd,
         "unsupported format version 2.0"},
        {"dangling reference", header() + objectHolder(1) + "\x09" + i32(9) + kEnd, "reference to object 9"},
        {"reference to id 0", header() + objectHolder(1) + "\x09" + i32(0) + kEnd, "object id 0"},
        {"duplicate id", header() + "\x06" + i32(1) + lp("a") + "\x06" + i32(1) + lp("b") + kEnd,
         "defined twice"},
        {"missing root", header(5) + "\x06" + i32(1) + lp("a") + kEnd, "root object 5"},
        {"huge array", header() + "\x0f" + i32(1) + i32(0x7fffffff) + "\x08" + kEnd, "above the limit"},
        {"array longer than the stream", header() + "\x0f" + i32(1) + i32(100000) + "\x08" + kEnd,
         "exceeds the stream"},
        {"negative array length", header() + "\x11" + i32(1) + i32(-1) + kEnd, "negative array length"},
        {"huge string", header() + "\x06" + i32(1) + "\xff\xff\xff\xff\x07" + kEnd, "above the limit"},
        {"string longer than the stream", header() + "\x06" + i32(1) + "\xff\x7f" + "abc",
         "stream ends early"},
        {"bad length prefix", header() + "\x06" + i32(1) + "\xff\xff\xff\xff\x0f" + kEnd,
         "more than 31 bits"},
        {"null run in a class", header() + objectHolder(1) + "\x0d\x02" + kEnd, "outside an array"},
        {"null run past the array", header() + "\x10" + i32(1) + i32(2) + "\x0d\x03" + kEnd, "does not fit"},
        {"zero null run", header() + "\x10" + i32(1) + i32(2) + "\x0d\x00" + kEnd, "does not fit"},
        {"deep nesting", deep, "nested deeper than 64"},
        {"unknown metadata", header() + "\x01" + i32(1) + i32(7) + kEnd, "not a class record read before"},
        {"metadata of a string", header() + "\x06" + i32(2) + lp("s") + "\x01" + i32(1) + i32(2) + kEnd,
         "not a class record"},
        {"invalid primitive array type", header() + "\x0f" + i32(1) + i32(1) + "\x04" + kEnd,
         "invalid primitive type 4"},
        {"null primitive member",
         header() + "\x04" + i32(1) + lp("C") + i32(1) + lp("m") + std::string("\x00\x11", 2) + kEnd,
         "invalid primitive type 17"},
        {"invalid binary type", header() + "\x04" + i32(1) + lp("C") + i32(1) + lp("m") + "\x08" + kEnd,
         "invalid binary type 8"},
        {"method call", header() + "\x15" + kEnd, "unexpected record type 21"},
        {"null at top level", header() + "\x0a" + kEnd, "unexpected record type 10"},
        {"undefined library", header() + "\x05" + i32(1) + lp("C") + i32(0) + i32(3) + kEnd,
         "library id 3 is used before"},
        {"empty library name", header() + "\x0c" + i32(2) + lp("") + kEnd, "empty name"},
        {"two-dimensional single array",
         header() + "\x07" + i32(1) + std::string(1, '\0') + i32(2) + i32(1) + i32(1) + "\x00\x08" + kEnd,
         "single or jagged array of rank 2"},
        {"too many members", header() + "\x04" + i32(1) + lp("C") + i32(5000),
         "member count 5000 is above the limit"},
        {"members beyond the stream", header() + "\x04" + i32(1) + lp("C") + i32(4000),
         "member count exceeds the stream"},
        {"invalid char", header() + objectHolder(1) + "\x08\x03\xff" + kEnd, "invalid UTF-8 in a Char"},
        {"too many nulls", wideNulls, "more than 1048576 values"},
    };
}

TEST(NrbfReader, HostileStreamsGiveClearErrors) {
    for (const auto& h : hostileStreams()) {
        auto doc = read(h.stream);
        // Fatal, because error() is read right after it.
        ASSERT_FALSE(doc.ok()) << h.what;
        EXPECT_NE(doc.error().message.find(h.error), std::string::npos)
            << h.what << ": " << doc.error().message;
        // The message must also give the position in the stream, whatever the reason.
        EXPECT_NE(doc.error().message.find("(at byte "), std::string::npos)
            << h.what << ": " << doc.error().message;
    }
}

TEST(NrbfReader, EveryTruncationOfARealStreamIsAnError) {
    auto full = test::fromHex(kMiscStreamHex);
    // Stops one byte short of the full stream. Even the longest prefix lacks the one-byte end
    // record, so no prefix may be accepted, including the empty one.
    for (std::size_t length = 0; length < full.size(); ++length) {
        auto doc = readNrbf(std::span(full.data(), length));
        EXPECT_FALSE(doc.ok()) << length;
    }
}

TEST(NrbfReader, LimitsAreConfigurable) {
    // The array and its three strings make four objects, and the stream is valid under the default
    // limits. Each block below tightens a single limit, so the error can come only from that one.
    std::string three = header() + "\x11" + i32(1) + i32(3) + "\x06" + i32(2) + lp("a") + "\x06" + i32(3) +
                        lp("b") + "\x06" + i32(4) + lp("c") + kEnd;
    EXPECT_TRUE(read(three).ok());
    ReadLimits objects;
    objects.maxObjects = 2;
    EXPECT_NE(read(three, objects).error().message.find("more than 2 objects"), std::string::npos);
    ReadLimits strings;
    // With a limit of 0, a string of one byte is already too long.
    strings.maxStringBytes = 0;
    EXPECT_NE(read(three, strings).error().message.find("above the limit of 0"), std::string::npos);
    ReadLimits size;
    // The header alone has 17 bytes, so the stream is over this limit whatever follows.
    size.maxStreamBytes = 10;
    EXPECT_NE(read(three, size).error().message.find("larger than the limit"), std::string::npos);
}

}  // namespace
}  // namespace ringshot::nrbf
