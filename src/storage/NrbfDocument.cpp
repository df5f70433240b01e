/*
 * Answers questions about a finished object graph, going from ids to objects and from member names
 * to their values. The resolve functions all go through find, so a null, a primitive, an unknown
 * id and an object of another kind alike come back as nullptr. Nothing here changes the graph, and
 * the returned pointers point into it, so they must not outlive it.
 */
#include "storage/NrbfDocument.h"

namespace ringshot::nrbf {

PrimitiveType primitiveTypeOf(const Primitive& value) {
    // Indexed by the variant's alternative, not by the enum's number: an int32_t is alternative 6,
    // and kTypes[6] is Int32, whose own number is 8. The assertion checks only the length, so
    // reordering Primitive means reordering this table too.
    static constexpr PrimitiveType kTypes[] = {
        PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
        PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
        PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
        PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
    };
    static_assert(std::size(kTypes) == std::variant_size_v<Primitive>);
    return kTypes[value.index()];
}

const char* primitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Reached only by a number outside the enumeration, since each enumerator returns above.
    return "unknown";
}

// A linear search; if a name occurs twice, the first one wins.
std::optional<std::size_t> ClassInfo::indexOf(const std::string& member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return i;
    }
    return std::nullopt;
}

const Value* ClassObject::member(const std::string& name) const {
    if (!info) return nullptr;
    auto index = info->indexOf(name);
    // The struct does not tie the number of values to the number of names, so the index is checked
    // before use.
    if (!index || *index >= values.size()) return nullptr;
    return &values[*index];
}

const Object* Document::find(ObjectId id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const Object* Document::resolve(const Value& value) const {
    const auto* ref = std::get_if<Reference>(&value);
    // One lookup is enough, because an Object is never itself a Reference.
    return ref ? find(ref->id) : nullptr;
}

const ClassObject* Document::resolveClass(const Value& value) const {
    const Object* object = resolve(value);
    return object ? std::get_if<ClassObject>(object) : nullptr;
}

const StringObject* Document::resolveString(const Value& value) const {
    const Object* object = resolve(value);
    return object ? std::get_if<StringObject>(object) : nullptr;
}

const ArrayObject* Document::resolveArray(const Value& value) const {
    const Object* object = resolve(value);
    return object ? std::get_if<ArrayObject>(object) : nullptr;
}

}  // namespace ringshot::nrbf
