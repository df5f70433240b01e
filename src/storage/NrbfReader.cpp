/*
 * Parses an MS-NRBF byte stream into a Document in one forward pass, then checks that the root and
 * the recorded references exist. Records nest: readStream takes the top-level ones, and readValue
 * calls back into readObjectRecord for objects written inside a member or element. The helpers
 * share one cursor and one error slot; a false return means the error is set and has to be passed
 * straight up. Libraries and class metadata must be read before they are used, whereas object
 * references may point forward.
 */
#include "storage/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "storage/Utf8.h"

namespace ringshot::nrbf {

namespace {

// True for the records that define an object with an id; nulls, references, libraries and the end
// marker are left to the callers. RecordType has a fixed underlying type, so the cast is well
// defined for any byte and unknown numbers reach the default.
bool isObjectRecord(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// The number 4 is a gap in PrimitiveType, and 17 and 18 (Null and String) have no raw value that
// readPrimitive could read.
bool isValidPrimitive(std::uint8_t type) {
    return type >= 1 && type <= 16 && type != 4;
}

class Reader {
public:
    // Keeps a view of the bytes and a reference to the limits, so both must outlive the Reader, as
    // they do in readNrbf.
    Reader(std::span<const std::uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {}

    Result<Document> run() {
        if (data_.size() > limits_.maxStreamBytes) {
            return Error{"stream of " + std::to_string(data_.size()) + " bytes is larger than the limit of " +
                         std::to_string(limits_.maxStreamBytes)};
        }
        if (!readStream()) return Error{error_};
        // The document is moved out, so a Reader is good for a single run.
        return std::move(doc_);
    }

private:
    // Returns false so that callers can write `return fail(...)`. The first message is kept. The
    // offset is where the most recently begun record starts, not the cursor: raw primitive members
    // and elements do not move it.
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = message + " (at byte " + std::to_string(recordStart_) + ")";
        return false;
    }

    // pos_ never passes the end, so the subtraction cannot wrap, whereas a test of pos_ + n could
    // overflow for a huge n.
    bool need(std::size_t n) {
        if (data_.size() - pos_ < n) return fail("stream ends early: truncated record");
        return true;
    }

    std::size_t remaining() const { return data_.size() - pos_; }

    template <class T>
    bool readLe(T& value) {
        if (!need(sizeof(T))) return false;
        std::uint64_t v = 0;
        // Assembling the value byte by byte makes the result independent of the host's byte order:
        // 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300.
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += sizeof(T);
        if constexpr (sizeof(T) == 1) {
            value = static_cast<T>(v);
        } else {
            using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                         std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
            // Keeps the bit pattern, which serves floating-point and signed types alike: FF FF FF
            // FF read as an int32_t is -1.
            value = std::bit_cast<T>(static_cast<U>(v));
        }
        return true;
    }

    bool readCount(std::int32_t& value, std::size_t limit, const char* what) {
        if (!readLe(value)) return false;
        // Must come before the cast below, which would turn a negative count into a huge unsigned
        // one.
        if (value < 0) return fail(std::string("negative ") + what + " " + std::to_string(value));
        if (static_cast<std::size_t>(value) > limit) {
            return fail(std::string(what) + " " + std::to_string(value) + " is above the limit of " +
                        std::to_string(limit));
        }
        return true;
    }

    // The length prefix holds seven bits per byte, lowest group first, with the high bit set while
    // more bytes follow. AC 02 is 0x2C + (0x02 << 7) = 44 + 256 = 300 bytes of text.
    bool readString(std::string& out) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!readLe(b)) return false;
            if (i == 4) {
                // The fifth byte supplies bits 28 to 30 only. The bound of 7 also rejects a set
                // continuation bit, so the loop cannot run past five bytes.
                if (b > 0x07) return fail("bad length prefix of a string (more than 31 bits)");
                length |= std::uint32_t{b} << 28;
                break;
            }
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > limits_.maxStringBytes) {
            return fail("string of " + std::to_string(length) + " bytes is above the limit of " +
                        std::to_string(limits_.maxStringBytes));
        }
        // Checked before the reserve, so a length the stream cannot back allocates nothing.
        if (!need(length)) return false;
        out.clear();
        out.reserve(length);
        appendUtf8Sanitized(out, data_.data() + pos_, length);
        // The cursor moves by the encoded length, whatever appendUtf8Sanitized added to the
        // string.
        pos_ += length;
        return true;
    }

    // A Char has no length prefix: its first byte tells how many continuation bytes follow. The
    // value 9 marks a byte that cannot start a sequence, either a continuation byte or one from
    // 0xF8 up.
    bool readChar(Char& out) {
        std::uint8_t b = 0;
        if (!readLe(b)) return false;
        std::size_t extra = b < 0x80             ? 0
                            : (b & 0xE0) == 0xC0 ? 1
                            : (b & 0xF0) == 0xE0 ? 2
                            : (b & 0xF8) == 0xF0 ? 3
                                                 : 9;
        if (extra == 9) return fail("invalid UTF-8 in a Char value");
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t i = 0; i < extra; ++i) {
            std::uint8_t c = 0;
            if (!readLe(c)) return false;
            if ((c & 0xC0) != 0x80) return fail("invalid UTF-8 in a Char value");
            // Each continuation byte adds six bits: for E2 82 AC the value goes from 0x2 to 0x82
            // to 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point for each sequence length, used to reject overlong forms: C1 81
        // decodes to 0x41, which is below 0x80 and belongs in one byte. Surrogates and values
        // above 0x10FFFF are refused as well.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return fail("invalid UTF-8 in a Char value");
        }
        out.codePoint = cp;
        return true;
    }

    bool readPrimitive(PrimitiveType type, Primitive& out) {
        switch (type) {
            case PrimitiveType::Boolean: {
                std::uint8_t b = 0;
                if (!readLe(b)) return false;
                // Any nonzero byte counts as true, so the original byte is not kept.
                out = b != 0;
                return true;
            }
            case PrimitiveType::Byte:
                return readInto<std::uint8_t>(out);
            case PrimitiveType::Char: {
                Char c;
                if (!readChar(c)) return false;
                out = c;
                return true;
            }
            case PrimitiveType::Decimal: {
                Decimal d;
                if (!readString(d.text)) return false;
                out = std::move(d);
                return true;
            }
            case PrimitiveType::Double:
                return readInto<double>(out);
            case PrimitiveType::Int16:
                return readInto<std::int16_t>(out);
            case PrimitiveType::Int32:
                return readInto<std::int32_t>(out);
            case PrimitiveType::Int64:
                return readInto<std::int64_t>(out);
            case PrimitiveType::SByte:
                return readInto<std::int8_t>(out);
            case PrimitiveType::Single:
                return readInto<float>(out);
            case PrimitiveType::TimeSpan: {
                // TimeSpan and DateTime are read into their own wrapper types, so the variant can
                // tell them from plain 64-bit integers and primitiveTypeOf gives the right type
                // back.
                TimeSpan t;
                if (!readLe(t.ticks)) return false;
                out = t;
                return true;
            }
            case PrimitiveType::DateTime: {
                DateTime t;
                if (!readLe(t.raw)) return false;
                out = t;
                return true;
            }
            case PrimitiveType::UInt16:
                return readInto<std::uint16_t>(out);
            case PrimitiveType::UInt32:
                return readInto<std::uint32_t>(out);
            case PrimitiveType::UInt64:
                return readInto<std::uint64_t>(out);
            // These two have no raw form; leaving the switch leads to the failure below.
            case PrimitiveType::Null:
            case PrimitiveType::String:
                break;
        }
        return fail("primitive type " + std::to_string(static_cast<int>(type)) + " cannot hold a value");
    }

    template <class T>
    bool readInto(Primitive& out) {
        T v{};
        if (!readLe(v)) return false;
        // The type of v selects the variant's alternative, so T must be the exact C++ type that
        // primitiveTypeOf maps back to the requested one.
        out = v;
        return true;
    }

    bool readPrimitiveType(PrimitiveType& out) {
        std::uint8_t t = 0;
        if (!readLe(t)) return false;
        if (!isValidPrimitive(t)) return fail("invalid primitive type " + std::to_string(t));
        out = static_cast<PrimitiveType>(t);
        return true;
    }

    // Hands out the library's full name in place of its id, so the finished document does not
    // depend on the stream's library numbering.
    bool libraryName(std::int32_t id, std::string& out) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            return fail("library id " + std::to_string(id) +
                        " is used before a BinaryLibrary record defines it");
        }
        out = it->second;
        return true;
    }

    bool readLibrary() {
        std::int32_t id = 0;
        std::string name;
        if (!readLe(id) || !readString(name)) return false;
        // In ClassInfo an empty library name stands for the core library, so a library defined by
        // the stream must have a name.
        if (name.empty()) return fail("library " + std::to_string(id) + " has an empty name");
        // emplace leaves an existing entry alone, which is how a second definition is noticed.
        if (!libraries_.emplace(id, std::move(name)).second) {
            return fail("library id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    // What follows a binary type depends on that type; String, Object, ObjectArray and StringArray
    // have nothing more to read.
    bool readAdditionalInfo(TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return readPrimitiveType(type.primitive);
            case BinaryType::SystemClass:
                return readString(type.className);
            case BinaryType::Class: {
                // The order of the operands is the order in the stream: class name first, then
                // library id.
                std::int32_t library = 0;
                return readString(type.className) && readLe(library) && libraryName(library, type.library);
            }
            default:
                return true;
        }
    }

    bool readBinaryType(TypeInfo& type) {
        std::uint8_t b = 0;
        if (!readLe(b)) return false;
        if (b > 7) return fail("invalid binary type " + std::to_string(b));
        type.binaryType = static_cast<BinaryType>(b);
        return true;
    }

    // A running total for the whole stream, not for one array. Nulls count too, because a two-byte
    // run record can stand for as many as 255 of them.
    bool countValue(std::size_t n = 1) {
        values_ += n;
        if (values_ > limits_.maxValues) {
            return fail("more than " + std::to_string(limits_.maxValues) + " values in the stream");
        }
        return true;
    }

    // Reads one member value or array element. A primitive-typed slot holds the raw value; every other
    // slot holds a record (a null, a reference, a boxed primitive or an object written in place).
    // `nullRunLimit` > 0 allows the null-run records of arrays, up to that many nulls.
    bool readValue(const TypeInfo* type, std::size_t depth, std::size_t nullRunLimit,
                   std::vector<Value>& out) {
        if (type && type->binaryType == BinaryType::Primitive) {
            Primitive p;
            if (!countValue() || !readPrimitive(type->primitive, p)) return false;
            out.emplace_back(std::move(p));
            return true;
        }
        for (;;) {
            recordStart_ = pos_;
            std::uint8_t rt = 0;
            if (!readLe(rt)) return false;
            switch (static_cast<RecordType>(rt)) {
                case RecordType::BinaryLibrary:
                    if (!readLibrary()) return false;
                    // A library record may stand in front of a value. It yields none itself, so
                    // the loop goes on to the next record.
                    continue;
                case RecordType::ObjectNull:
                    if (!countValue()) return false;
                    out.emplace_back(Null{});
                    return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    std::int32_t count = 0;
                    if (rt == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                        std::uint8_t small = 0;
                        if (!readLe(small)) return false;
                        count = small;
                    } else if (!readLe(count)) {
                        return false;
                    }
                    // Class members pass a limit of 0, since each member takes exactly one value.
                    if (nullRunLimit == 0) return fail("a run of nulls outside an array");
                    if (count < 1 || static_cast<std::size_t>(count) > nullRunLimit) {
                        return fail("run of " + std::to_string(count) + " nulls does not fit the array");
                    }
                    // Counted before the insert, so a run that breaks the total limit is refused
                    // before memory is used for it.
                    if (!countValue(static_cast<std::size_t>(count))) return false;
                    out.insert(out.end(), static_cast<std::size_t>(count), Value{Null{}});
                    return true;
                }
                case RecordType::MemberReference: {
                    std::int32_t id = 0;
                    if (!readLe(id)) return false;
                    if (id == 0) return fail("reference to object id 0");
                    if (!countValue()) return false;
                    // The target may not have been read yet, so the id is only noted here and
                    // checked at the end of readStream.
                    references_.push_back(id);
                    out.emplace_back(Reference{id});
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType t{};
                    Primitive p;
                    if (!readPrimitiveType(t) || !countValue() || !readPrimitive(t, p)) return false;
                    out.emplace_back(std::move(p));
                    return true;
                }
                default:
                    if (!isObjectRecord(rt)) {
                        return fail("unexpected record type " + std::to_string(rt) +
                                    " where a value belongs");
                    }
                    // Bounds the recursion through readObjectRecord. Top-level records have depth
                    // 0, so with a limit of 2 a record may hold another that holds a third, and an
                    // object written inside that third one fails.
                    if (depth >= limits_.maxDepth) {
                        return fail("records nested deeper than " + std::to_string(limits_.maxDepth));
                    }
                    ObjectId id = 0;
                    if (!countValue() || !readObjectRecord(rt, depth + 1, true, id)) return false;
                    // The nested object is already stored in the document under its own id; the
                    // slot only refers to it.
                    out.emplace_back(Reference{id});
                    return true;
            }
        }
    }

    // Strings, arrays and class objects share one id space. emplace never overwrites, so a
    // repeated id fails and the first object stays.
    bool registerObject(ObjectId id, Object&& object) {
        if (doc_.objects.size() >= limits_.maxObjects) {
            return fail("more than " + std::to_string(limits_.maxObjects) + " objects in the stream");
        }
        if (!doc_.objects.emplace(id, std::move(object)).second) {
            return fail("object id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    bool readObjectId(ObjectId& id) {
        if (!readLe(id)) return false;
        if (id == 0) return fail("object id 0");
        return true;  // a second definition of the id fails in registerObject
    }

    bool readClassRecord(RecordType rt, std::size_t depth, bool inPlace, ObjectId& id) {
        ClassObject object;
        if (!readObjectId(id)) return false;
        // Both conditions are needed: a top-level record is not inline even if its id is negative,
        // and an ordinary object nested in a member has a positive id.
        object.inlineValue = inPlace && id < 0;
        if (rt == RecordType::ClassWithId) {
            ObjectId metadata = 0;
            if (!readLe(metadata)) return false;
            auto it = classInfos_.find(metadata);
            if (it == classInfos_.end()) {
                return fail("ClassWithId refers to object " + std::to_string(metadata) +
                            ", which is not a class record read before it");
            }
            // The metadata is shared, not copied, so objects of the class point to the same
            // ClassInfo.
            object.info = it->second;
        } else {
            auto info = std::make_shared<ClassInfo>();
            std::int32_t count = 0;
            if (!readString(info->name) || !readCount(count, limits_.maxMembers, "member count"))
                return false;
            // Each name takes at least its one-byte length prefix, so a count above the bytes left
            // cannot be met. This stops the resize below from allocating for it.
            if (static_cast<std::size_t>(count) > remaining()) return fail("member count exceeds the stream");
            info->memberNames.resize(static_cast<std::size_t>(count));
            for (auto& name : info->memberNames) {
                if (!readString(name)) return false;
            }
            bool typed = rt == RecordType::ClassWithMembersAndTypes ||
                         rt == RecordType::SystemClassWithMembersAndTypes;
            if (typed) {
                std::vector<TypeInfo> types(static_cast<std::size_t>(count));
                // The stream lists the binary types of all members first and only then their
                // additional information, in the same member order, so these two loops cannot be
                // merged.
                for (auto& type : types) {
                    if (!readBinaryType(type)) return false;
                }
                for (auto& type : types) {
                    if (!readAdditionalInfo(type)) return false;
                }
                info->memberTypes = std::move(types);
            }
            // The library id comes last, after any member types. The system class records have
            // none, which leaves info->library empty.
            if (rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers) {
                std::int32_t library = 0;
                if (!readLe(library) || !libraryName(library, info->library)) return false;
            }
            object.info = info;
        }
        // Done before the members are read, so that an object nested in this one can already name
        // its class through ClassWithId. ClassWithId records are entered as well, so a later
        // record may refer to any earlier object of the class.
        if (!classInfos_.emplace(id, object.info).second) {
            return fail("object id " + std::to_string(id) + " is defined twice");
        }
        const ClassInfo& info = *object.info;
        object.values.reserve(info.memberNames.size());
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            const TypeInfo* type = info.memberTypes ? &(*info.memberTypes)[i] : nullptr;
            // With a null-run limit of 0 each successful call appends exactly one value, which
            // keeps values[i] paired with memberNames[i].
            if (!readValue(type, depth, 0, object.values)) return false;
        }
        return registerObject(id, std::move(object));
    }

    bool readElements(ArrayObject& array, std::size_t count, std::size_t depth) {
        // Runs of nulls let a short stream describe a long array, so count may rightly exceed the
        // bytes left. Reserving no more than those bytes keeps a false count from claiming memory
        // up front.
        array.elements.reserve(std::min(count, remaining()));
        const TypeInfo* type = &array.elementType;
        while (array.elements.size() < count) {
            // One call may append several elements. With 10 expected and 3 read, a run of up to 7
            // nulls is accepted, so the loop ends at exactly count.
            if (!readValue(type, depth, count - array.elements.size(), array.elements)) return false;
        }
        return true;
    }

    bool readArrayRecord(RecordType rt, std::size_t depth, ObjectId& id) {
        ArrayObject array;
        if (!readObjectId(id)) return false;
        std::size_t count = 0;
        if (rt == RecordType::BinaryArray) {
            std::uint8_t kind = 0;
            std::int32_t rank = 0;
            if (!readLe(kind)) return false;
            if (kind > 5) return fail("invalid binary array type " + std::to_string(kind));
            array.arrayType = static_cast<BinaryArrayType>(kind);
            if (!readCount(rank, 32, "array rank")) return false;
            if (rank < 1) return fail("array rank 0");
            bool single = array.arrayType == BinaryArrayType::Single ||
                          array.arrayType == BinaryArrayType::Jagged ||
                          array.arrayType == BinaryArrayType::SingleOffset ||
                          array.arrayType == BinaryArrayType::JaggedOffset;
            if (single && rank != 1) return fail("single or jagged array of rank " + std::to_string(rank));
            array.lengths.resize(static_cast<std::size_t>(rank));
            std::uint64_t product = 1;
            for (auto& length : array.lengths) {
                if (!readCount(length, limits_.maxArrayLength, "array length")) return false;
                product *= static_cast<std::uint64_t>(length);
                // Checked after each factor, so the running product is within the limit before the
                // next multiplication. Lengths 3 and 4 give 12 elements; a zero length makes the
                // array empty.
                if (product > limits_.maxArrayLength) {
                    return fail("array of more than " + std::to_string(limits_.maxArrayLength) + " elements");
                }
            }
            // Kinds 3 to 5 are the offset forms, and only they carry lower bounds, one for each
            // dimension.
            if (kind >= 3) {
                array.lowerBounds.resize(static_cast<std::size_t>(rank));
                for (auto& bound : array.lowerBounds) {
                    if (!readLe(bound)) return false;
                }
            }
            if (!readBinaryType(array.elementType) || !readAdditionalInfo(array.elementType)) return false;
            count = static_cast<std::size_t>(product);
        } else {
            std::int32_t length = 0;
            if (!readCount(length, limits_.maxArrayLength, "array length")) return false;
            array.lengths = {length};
            count = static_cast<std::size_t>(length);
            if (rt == RecordType::ArraySinglePrimitive) {
                array.elementType.binaryType = BinaryType::Primitive;
                if (!readPrimitiveType(array.elementType.primitive)) return false;
            } else {
                // readValue treats both types the same way, as slots that hold records; the
                // distinction is kept for users of the document.
                array.elementType.binaryType =
                    rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        // Every element takes at least one byte (null runs aside), so a primitive array longer than the
        // rest of the stream is truncated: fail before allocating for it.
        if (array.elementType.binaryType == BinaryType::Primitive && count > remaining()) {
            return fail("array of " + std::to_string(count) + " elements exceeds the stream");
        }
        if (!readElements(array, count, depth)) return false;
        // Stored only once its elements are complete, so objects nested in the array enter the
        // document before it.
        return registerObject(id, std::move(array));
    }

    // Callers pass only types that isObjectRecord accepts, so the default branch receives just the
    // five class records.
    bool readObjectRecord(std::uint8_t type, std::size_t depth, bool inPlace, ObjectId& id) {
        auto rt = static_cast<RecordType>(type);
        switch (rt) {
            case RecordType::BinaryObjectString: {
                StringObject string;
                if (!readObjectId(id) || !readString(string.value)) return false;
                return registerObject(id, std::move(string));
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return readArrayRecord(rt, depth, id);
            default:
                return readClassRecord(rt, depth, inPlace, id);
        }
    }

    bool readStream() {
        recordStart_ = 0;
        std::uint8_t first = 0;
        if (data_.empty()) return fail("empty stream");
        if (!readLe(first)) return false;
        if (first != 0) {
            return fail("not an MS-NRBF stream: it starts with record type " + std::to_string(first) +
                        " instead of the header (0)");
        }
        std::int32_t headerId = 0, major = 0, minor = 0;
        // headerId is read only to move the cursor past it; the root id is checked after the last
        // record, when the objects are known.
        if (!readLe(doc_.root) || !readLe(headerId) || !readLe(major) || !readLe(minor)) return false;
        if (major != 1 || minor != 0) {
            return fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        for (;;) {
            recordStart_ = pos_;
            std::uint8_t rt = 0;
            if (remaining() == 0) return fail("stream ends before its MessageEnd record");
            if (!readLe(rt)) return false;
            // MessageEnd is the only way out of the loop without an error. Bytes after it are not
            // read.
            if (rt == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (rt == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                if (!readLibrary()) return false;
                continue;
            }
            if (!isObjectRecord(rt)) {
                return fail("unexpected record type " + std::to_string(rt) +
                            " at the top level of the stream");
            }
            ObjectId id = 0;
            // Depth 0 and inPlace false mark a top-level record. Its id needs no further handling
            // here, as the object has been registered.
            if (!readObjectRecord(rt, 0, false, id)) return false;
        }
        // Errors from the two checks below then report the position just after MessageEnd.
        recordStart_ = pos_;
        if (!doc_.find(doc_.root)) {
            return fail("the root object " + std::to_string(doc_.root) + " is not in the stream");
        }
        // Checked only now because a reference may come before its object: of two objects that
        // refer to each other, at least one must point forward when neither is nested.
        for (ObjectId id : references_) {
            if (!doc_.find(id))
                return fail("reference to object " + std::to_string(id) + ", which the stream lacks");
        }
        return true;
    }

    std::span<const std::uint8_t> data_;
    const ReadLimits& limits_;
    // Never greater than data_.size(); need and remaining rely on this for their subtraction.
    std::size_t pos_ = 0;
    // Start of the record begun last, used only in error messages.
    std::size_t recordStart_ = 0;
    std::size_t values_ = 0;
    std::string error_;
    Document doc_;
    std::map<std::int32_t, std::string> libraries_;
    // Keyed by the object id of the class record that was read, which is the id a ClassWithId
    // record names.
    std::map<ObjectId, std::shared_ptr<const ClassInfo>> classInfos_;
    // Ids from MemberReference records only; objects written in place are registered as they are
    // read and need no later check.
    std::vector<ObjectId> references_;
};

}  // namespace

// Each call uses a fresh Reader, so ids, libraries and totals do not carry over from one stream to
// the next.
Result<Document> readNrbf(std::span<const std::uint8_t> stream, const ReadLimits& limits) {
    return Reader(stream, limits).run();
}

}  // namespace ringshot::nrbf
