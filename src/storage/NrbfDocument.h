#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The object graph of an [MS-NRBF] stream, as the runtime's binary formatter writes it and as
// NrbfReader/NrbfWriter read and write it. Objects are kept by their object id; values refer to them by
// id, so shared and cyclic graphs are represented as they are in the stream.
namespace ringshot::nrbf {

using ObjectId = std::int32_t;

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// A UTF-16 code unit of the runtime's char, written as UTF-8 in the stream.
struct Char {
    char32_t codePoint = 0;
    friend bool operator==(const Char&, const Char&) = default;
};
// A decimal in the runtime's invariant text form ("12.345").
struct Decimal {
    std::string text;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};
// Ticks in the low 62 bits, the DateTimeKind in the top two, as the stream has them.
struct DateTime {
    std::uint64_t raw = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One primitive value; the alternative gives its PrimitiveType (see primitiveTypeOf).
using Primitive =
    std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t, std::int64_t,
                 std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;

PrimitiveType primitiveTypeOf(const Primitive& value);
const char* primitiveTypeName(PrimitiveType type);

struct Null {
    friend bool operator==(const Null&, const Null&) = default;
};
struct Reference {
    ObjectId id = 0;
    friend bool operator==(const Reference&, const Reference&) = default;
};
// A member value or array element: null, a primitive written in place, or a reference to an object of
// the document (strings and inline value-type records included).
using Value = std::variant<Null, Primitive, Reference>;

// The type of a member or of array elements. `primitive` is used by Primitive and PrimitiveArray,
// `className` by SystemClass and Class, `library` (the library's full name) by Class.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::string library;
    friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

// The metadata of a class record, shared by every object of the class (ClassWithId refers to it).
struct ClassInfo {
    std::string name;
    std::string library;  // empty for classes of the core library (the SystemClass records)
    std::vector<std::string> memberNames;
    // Absent for the records without member types (ClassWithMembers, SystemClassWithMembers), whose
    // values are all written as records.
    std::optional<std::vector<TypeInfo>> memberTypes;

    std::optional<std::size_t> indexOf(const std::string& member) const;
    friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;  // one per member, in the order of info->memberNames
    // A value-type object that the stream wrote in place of a member or element (with a negative id);
    // the writer writes it in place again.
    bool inlineValue = false;

    const Value* member(const std::string& name) const;
};

struct StringObject {
    std::string value;  // UTF-8
};

struct ArrayObject {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths{0};
    std::vector<std::int32_t> lowerBounds;  // only for the *Offset array types, one per dimension
    TypeInfo elementType;
    std::vector<Value> elements;  // row-major, the product of the lengths
};

using Object = std::variant<ClassObject, StringObject, ArrayObject>;

struct Document {
    ObjectId root = 0;
    std::map<ObjectId, Object> objects;

    const Object* find(ObjectId id) const;
    const Object* resolve(const Value& value) const;  // the referenced object, or nullptr
    const ClassObject* resolveClass(const Value& value) const;
    const StringObject* resolveString(const Value& value) const;
    const ArrayObject* resolveArray(const Value& value) const;
};

}  // namespace ringshot::nrbf
