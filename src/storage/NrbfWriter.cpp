/*
 * Turns a document graph into one binary stream, breadth first from the root. An object is queued
 * at the first reference to it and written when its turn comes, while strings and most value-type
 * objects go in place, inside their holder's record. Ids come from one shared counter, so the
 * order of lookups, library records and value writes determines the ids in the output. Library and
 * class descriptions are remembered and emitted once, then referred to by id. The first failure is
 * kept in a shared error string, which stops the queue loop and is returned in place of the bytes.
 */
#include "storage/NrbfWriter.h"

#include <bit>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ringshot::nrbf {

namespace {

// Value-type objects are written by recursion, so a cycle among them would not end by itself. A
// queued object starts at depth 0, 64 nested levels are accepted, and the next one fails.
constexpr std::size_t kMaxInlineDepth = 64;

// Where a value is written, for error messages (built only when something fails).
struct Site {
    // A null class selects the array wording in describe(), and then member is ignored. The array
    // number is the id given in the output stream, not the document's ObjectId.
    const ClassInfo* cls = nullptr;
    std::size_t member = 0;
    std::int32_t array = 0;

    std::string describe() const {
        if (cls) return "member '" + cls->memberNames[member] + "' of '" + cls->name + "'";
        return "an element of array " + std::to_string(array);
    }
};

// Holds the state of one serialization. Several maps keep views or pointers into the document, so
// the document must stay alive and unchanged until run() returns. The counter, the buffer and the
// maps are not reset, so each Writer is for one run.
class Writer {
public:
    explicit Writer(const Document& doc) : doc_(doc) {}

    Result<std::vector<std::uint8_t>> run() {
        const Object* root = doc_.find(doc_.root);
        if (!root) return Error{"the document's root object " + std::to_string(doc_.root) + " is missing"};
        bool isNew = false;
        // This is the first lookup, so the root gets id 1, the starting value of the counter. It
        // has to happen before the header, which contains that id.
        std::int32_t rootId = lookup(Key{KeyKind::object, doc_.root, {}}, isNew);
        putU8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        putI32(rootId);
        putI32(-1);
        putI32(1);
        putI32(0);
        queue_.push_back({doc_.root, rootId});
        while (!queue_.empty() && error_.empty()) {
            // The pair is copied, not bound by reference, because pop_front destroys the queue
            // entry.
            auto [docId, outId] = queue_.front();
            queue_.pop_front();
            // The returned flag can be dropped because every failing path goes through fail(), and
            // the loop tests error_. The find result needs no check: the root was looked up above
            // and the other ids are queued after their target was found.
            writeObject(*doc_.find(docId), outId, 0);
        }
        if (!error_.empty()) return Error{error_};
        putU8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        // A member is not moved implicitly on return, so the move avoids copying the whole buffer.
        return std::move(out_);
    }

private:
    enum class KeyKind { none, object, string, library };
    // Identity for id lookup. Objects compare by document id, strings by their text. The text is a
    // view, so it must point into the document and not at a temporary.
    struct Key {
        KeyKind kind = KeyKind::none;
        ObjectId object = 0;
        std::string_view text;
        bool operator==(const Key& other) const {
            return kind == other.kind && object == other.object && text == other.text;
        }
    };

    // Keeps the first message, since later ones may be consequences of it. Returns false so that
    // callers can fail and return in one statement.
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // The formatter's id lookup: every lookup advances the counter, except a repeat of the previous one.
    std::int32_t lookup(const Key& key, bool& isNew) {
        // After root id 1, looking up strings "a", "b", "a" gives 2, 3, 2 and uses up 4, so the
        // next new key gets 5. With "a", "a", "b" the repeat costs nothing and "b" gets 3.
        if (key == previous_) {
            isNew = false;
            return previousId_;
        }
        std::int32_t candidate = counter_++;
        std::int32_t id = candidate;
        isNew = true;
        switch (key.kind) {
            case KeyKind::object: {
                auto [it, inserted] = objectIds_.try_emplace(key.object, candidate);
                isNew = inserted;
                id = it->second;
                break;
            }
            case KeyKind::string: {
                auto [it, inserted] = stringIds_.try_emplace(key.text, candidate);
                isNew = inserted;
                id = it->second;
                break;
            }
            // Library keys reach this branch and count as new each time; ensureLibrary prevents
            // duplicates with its own map before it calls here.
            default:
                break;
        }
        previous_ = key;
        previousId_ = id;
        return id;
    }

    void putU8(std::uint8_t v) { out_.push_back(v); }
    template <class T>
    void putLe(T value) {
        using U = std::conditional_t<
            sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        // Going through an unsigned type of the same size keeps the exact bits of floats and
        // negative numbers. Shifting makes the output little-endian on any host: 0x01020304
        // becomes 04 03 02 01.
        auto v = std::bit_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void putI32(std::int32_t v) { putLe(v); }
    // The length prefix counts bytes, not characters, and is stored in groups of seven bits,
    // lowest first, with the high bit meaning that more follow. A length of 300 becomes AC 02, and
    // an empty string is a single 00.
    void putString(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        while (length >= 0x80) {
            putU8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        putU8(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // Writes one character as UTF-8 with no length prefix, since the lead byte tells how many
    // bytes follow. U+20AC takes the three-byte branch and gives E2 82 AC.
    void putChar(char32_t cp) {
        if (cp < 0x80) {
            putU8(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            putU8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            putU8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            putU8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            putU8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            putU8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            putU8(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            putU8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            putU8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            putU8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        }
    }

    // Writes the bare value with no type tag. The reader must know the type already, from a class
    // or array description or from a tag the caller wrote first.
    void putPrimitive(const Primitive& value) {
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    putU8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, Char>) {
                    putChar(v.codePoint);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    putString(v.text);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    putLe(v.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    putLe(v.raw);
                } else {
                    putLe(v);
                }
            },
            value);
    }

    // Writes the extra data that some type bytes need; the others add nothing. For a Class type,
    // ensureTypeLibrary must have run before, or the at() lookup throws.
    void putTypeInfoTail(const TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                putU8(static_cast<std::uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                putString(type.className);
                break;
            case BinaryType::Class:
                putString(type.className);
                putI32(libraryIds_.at(type.library));
                break;
            default:
                break;
        }
    }

    // An empty name means the class has no library, so there is nothing to write. Otherwise this
    // may append a whole record, so it must not be called halfway through another one.
    bool ensureLibrary(const std::string& name) {
        if (name.empty() || libraryIds_.count(name)) return true;
        bool isNew = false;
        std::int32_t id = lookup(Key{KeyKind::library, 0, name}, isNew);
        libraryIds_.emplace(name, id);
        putU8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        putI32(id);
        putString(name);
        return true;
    }

    bool ensureTypeLibrary(const TypeInfo& type) {
        if (type.binaryType != BinaryType::Class) return true;
        if (type.library.empty()) return fail("class type '" + type.className + "' has no library name");
        return ensureLibrary(type.library);
    }

    // A reference to an object written later: its id, queued on first sight.
    std::int32_t schedule(ObjectId docId, const Object& object) {
        bool isNew = false;
        std::int32_t id = lookup(Key{KeyKind::object, docId, {}}, isNew);
        // The object's id is taken before the library's, so a new object with a new library might
        // get 2 and 3. A missing class description is tolerated here and reported by writeClass
        // when the object leaves the queue.
        if (isNew) {
            queue_.push_back({docId, id});
            if (const auto* cls = std::get_if<ClassObject>(&object); cls && cls->info)
                ensureLibrary(cls->info->library);
        }
        return id;
    }

    // The first use of a text writes the string in place, and later uses write a reference to it.
    // Matching is by content, so two separate string objects with equal text share one record.
    void writeStringValue(const std::string& value) {
        bool isNew = false;
        std::int32_t id = lookup(Key{KeyKind::string, 0, value}, isNew);
        if (isNew) {
            putU8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            putI32(id);
            putString(value);
        } else {
            putU8(static_cast<std::uint8_t>(RecordType::MemberReference));
            putI32(id);
        }
    }

    // Writes one member or element. The type is null when the class carries no member types;
    // primitives then get a tag, as they do in slots declared as anything other than primitive.
    bool writeValue(const TypeInfo* type, const Value& value, std::size_t depth, const Site& site) {
        // Tested before the null case because a primitive slot holds untagged bytes: an ObjectNull
        // byte there would be read as part of the number.
        if (type && type->binaryType == BinaryType::Primitive && !std::holds_alternative<Primitive>(value)) {
            return fail(site.describe() + " is declared " + std::string(primitiveTypeName(type->primitive)) +
                        " but holds a null or a reference");
        }
        if (std::holds_alternative<Null>(value)) {
            putU8(static_cast<std::uint8_t>(RecordType::ObjectNull));
            return true;
        }
        if (const auto* p = std::get_if<Primitive>(&value)) {
            if (type && type->binaryType == BinaryType::Primitive) {
                // No conversion is made. The reader takes the width from the declared type, so a
                // 32-bit value in a 64-bit slot would shift everything after it.
                if (primitiveTypeOf(*p) != type->primitive) {
                    return fail(site.describe() + " is declared " + primitiveTypeName(type->primitive) +
                                " but holds a " + primitiveTypeName(primitiveTypeOf(*p)));
                }
                putPrimitive(*p);
                return true;
            }
            putU8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
            putU8(static_cast<std::uint8_t>(primitiveTypeOf(*p)));
            putPrimitive(*p);
            return true;
        }
        ObjectId docId = std::get<Reference>(value).id;
        const Object* target = doc_.find(docId);
        if (!target)
            return fail(site.describe() + " refers to object " + std::to_string(docId) +
                        ", which is missing");
        if (const auto* s = std::get_if<StringObject>(target)) {
            writeStringValue(s->value);
            return true;
        }
        const auto* cls = std::get_if<ClassObject>(target);
        // A value-type object in a slot declared Object is queued and referenced like any other
        // object instead of being written in place.
        bool declaredObject = type && type->binaryType == BinaryType::Object;
        if (cls && cls->inlineValue && !declaredObject) {
            if (depth >= kMaxInlineDepth)
                return fail(site.describe() + ": value-type objects nested too deep (a cycle?)");
            // In-place objects get negative ids: with the counter at 7 the id is -7 and the
            // counter moves to 8. This bypasses lookup(), so an object referred to twice is
            // written in full twice.
            std::int32_t id = -(counter_++);
            return writeObject(*target, id, depth + 1);
        }
        // schedule() may emit a library record, so it must finish before the reference record
        // starts.
        std::int32_t id = schedule(docId, *target);
        putU8(static_cast<std::uint8_t>(RecordType::MemberReference));
        putI32(id);
        return true;
    }

    bool writeClass(const ClassObject& object, std::int32_t id, std::size_t depth) {
        if (!object.info) return fail("object " + std::to_string(id) + " has no class");
        const ClassInfo& info = *object.info;
        // The member names, types and values are walked by a common index below, so their counts
        // must agree before anything is written.
        if (object.values.size() != info.memberNames.size() ||
            (info.memberTypes && info.memberTypes->size() != info.memberNames.size())) {
            return fail("class '" + info.name + "' has " + std::to_string(info.memberNames.size()) +
                        " members but an object of it has " + std::to_string(object.values.size()) +
                        " values");
        }
        // The libraries of the class and its members must precede the class record, which cites
        // their ids and cannot have another record inside its description.
        ensureLibrary(info.library);
        if (info.memberTypes) {
            for (const auto& type : *info.memberTypes) {
                if (!ensureTypeLibrary(type)) return false;
            }
        }
        auto key = std::make_pair(std::string_view(info.name), std::string_view(info.library));
        auto known = classes_.find(key);
        if (known != classes_.end()) {
            // A repeated class reuses the first description, so its layout must be identical, or
            // the values would be read against the wrong members.
            if (!(*known->second.second == info)) {
                return fail("class '" + info.name + "' appears with two different member layouts");
            }
            putU8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            putI32(id);
            putI32(known->second.first);
        } else {
            // Registered before the members are written, so an in-place member of the same class
            // already finds this description. The id stored is that of the object carrying it.
            classes_.emplace(key, std::make_pair(id, &info));
            bool system = info.library.empty();
            RecordType rt = info.memberTypes ? (system ? RecordType::SystemClassWithMembersAndTypes
                                                       : RecordType::ClassWithMembersAndTypes)
                                             : (system ? RecordType::SystemClassWithMembers
                                                       : RecordType::ClassWithMembers);
            putU8(static_cast<std::uint8_t>(rt));
            putI32(id);
            putString(info.name);
            putI32(static_cast<std::int32_t>(info.memberNames.size()));
            for (const auto& name : info.memberNames) putString(name);
            if (info.memberTypes) {
                // All type bytes come first, then the extra data in the same order. For an Int32
                // and a String member that is two type bytes followed by one primitive code.
                for (const auto& type : *info.memberTypes) putU8(static_cast<std::uint8_t>(type.binaryType));
                for (const auto& type : *info.memberTypes) putTypeInfoTail(type);
            }
            if (!system) putI32(libraryIds_.at(info.library));
        }
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            const TypeInfo* type = info.memberTypes ? &(*info.memberTypes)[i] : nullptr;
            // Each null member becomes its own ObjectNull record; runs are merged only in arrays.
            if (!writeValue(type, object.values[i], depth, Site{&info, i, 0})) {
                return false;
            }
        }
        return true;
    }

    void flushNulls(std::size_t& run) {
        NullRunBytes bytes = nullRunBytes(run);
        out_.insert(out_.end(), bytes.bytes, bytes.bytes + bytes.size);
        run = 0;
    }

    bool writeArray(const ArrayObject& array, std::int32_t id, std::size_t depth) {
        if (array.lengths.empty()) return fail("array " + std::to_string(id) + " has rank 0");
        // The product of the lengths must equal the element count, so lengths 2 and 3 need six
        // elements, and a zero length needs none.
        std::uint64_t count = 1;
        for (auto length : array.lengths) {
            if (length < 0) return fail("array " + std::to_string(id) + " has a negative length");
            count *= static_cast<std::uint64_t>(length);
        }
        if (count != array.elements.size()) {
            return fail("array " + std::to_string(id) + " has " + std::to_string(array.elements.size()) +
                        " elements for lengths giving " + std::to_string(count));
        }
        bool hasBounds = array.arrayType == BinaryArrayType::SingleOffset ||
                         array.arrayType == BinaryArrayType::JaggedOffset ||
                         array.arrayType == BinaryArrayType::RectangularOffset;
        if (hasBounds && array.lowerBounds.size() != array.lengths.size()) {
            return fail("array " + std::to_string(id) + " needs one lower bound per dimension");
        }
        if (!ensureTypeLibrary(array.elementType)) return false;
        const TypeInfo& element = array.elementType;
        // The compact records have no room for a rank, so they serve plain one-dimensional arrays
        // of strings, objects or primitives. Everything else needs the general BinaryArray form.
        bool single = array.arrayType == BinaryArrayType::Single && array.lengths.size() == 1;
        if (single && element.binaryType == BinaryType::String) {
            putU8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
            putI32(id);
            putI32(array.lengths[0]);
        } else if (single && element.binaryType == BinaryType::Object) {
            putU8(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
            putI32(id);
            putI32(array.lengths[0]);
        } else if (single && element.binaryType == BinaryType::Primitive) {
            putU8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            putI32(id);
            putI32(array.lengths[0]);
            putU8(static_cast<std::uint8_t>(element.primitive));
        } else {
            putU8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            putI32(id);
            putU8(static_cast<std::uint8_t>(array.arrayType));
            putI32(static_cast<std::int32_t>(array.lengths.size()));
            for (auto length : array.lengths) putI32(length);
            if (hasBounds) {
                for (auto bound : array.lowerBounds) putI32(bound);
            }
            putU8(static_cast<std::uint8_t>(element.binaryType));
            putTypeInfoTail(element);
        }
        std::size_t nulls = 0;
        Site where{nullptr, 0, id};
        for (const Value& value : array.elements) {
            // Nulls are counted here and written as one run. In a primitive array they are passed
            // on, so that writeValue reports them as an error.
            if (element.binaryType != BinaryType::Primitive && std::holds_alternative<Null>(value)) {
                ++nulls;
                continue;
            }
            // Pending nulls must go out before the next value to keep the element positions. With
            // none pending this adds nothing.
            flushNulls(nulls);
            if (!writeValue(&element, value, depth, where)) return false;
        }
        // Writes the nulls at the end of the array, which no later value would flush.
        flushNulls(nulls);
        return true;
    }

    bool writeObject(const Object& object, std::int32_t id, std::size_t depth) {
        if (const auto* cls = std::get_if<ClassObject>(&object)) return writeClass(*cls, id, depth);
        if (const auto* array = std::get_if<ArrayObject>(&object)) return writeArray(*array, id, depth);
        // Reached when the root itself is a string; strings held by members and elements are
        // written by writeValue and do not enter the queue.
        putU8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        putI32(id);
        putString(std::get<StringObject>(object).value);
        return true;
    }

    const Document& doc_;
    std::vector<std::uint8_t> out_;
    std::string error_;
    std::int32_t counter_ = 1;
    // Starts with kind none, which no caller looks up, so the first lookup cannot match it.
    Key previous_;
    std::int32_t previousId_ = 0;
    std::unordered_map<ObjectId, std::int32_t> objectIds_;
    std::unordered_map<std::string_view, std::int32_t> stringIds_;
    std::unordered_map<std::string, std::int32_t> libraryIds_;
    // Maps class name and library to the id of the first object written with that class and to its
    // description, used for the layout comparison.
    std::map<std::pair<std::string_view, std::string_view>, std::pair<std::int32_t, const ClassInfo*>>
        classes_;
    struct Pending {
        ObjectId docId;
        std::int32_t outId;
    };
    std::deque<Pending> queue_;
};

}  // namespace

// Picks the shortest form: one byte for a single null, two for 2 to 255, five above that. A run of
// 255 ends in FF, while 256 has the count 00 01 00 00. Zero matches no branch.
NullRunBytes nullRunBytes(std::size_t run) {
    NullRunBytes out;
    if (run == 1) {
        out.bytes[out.size++] = static_cast<std::uint8_t>(RecordType::ObjectNull);
    } else if (run >= 2 && run <= 255) {
        out.bytes[out.size++] = static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256);
        out.bytes[out.size++] = static_cast<std::uint8_t>(run);
    } else if (run > 255) {
        out.bytes[out.size++] = static_cast<std::uint8_t>(RecordType::ObjectNullMultiple);
        auto count = static_cast<std::uint32_t>(run);
        for (int i = 0; i < 4; ++i) out.bytes[out.size++] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    return out;
}

Result<std::vector<std::uint8_t>> writeNrbf(const Document& document) {
    return Writer(document).run();
}

}  // namespace ringshot::nrbf
