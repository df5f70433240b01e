#pragma once

#include <algorithm>
#include <bit>
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "storage/NrbfDocument.h"
#include "storage/NrbfReader.h"
#include "storage/RecordDescription.h"
#include "storage/Utf8.h"

namespace ringshot {

// Reads a described record (RecordDescription.h) straight from its MS-NRBF stream, in one pass and without
// building the general object tree, when the stream has the layout the runtime's formatter writes for the
// record: the class records with exactly the described members and types, each object after the one that
// refers to it in order of first reference, strings in place or referring back to an earlier string,
// class metadata repeated through ClassWithId. Library names, the core library's version in list class
// names, equal strings written once or several times, null strings and the zero padding after the end
// record are all accepted, as they come from the runtime.
//
// Anything else (another layout, a malformed or truncated stream, a value past a read limit) gives
// nullopt, and the caller falls back to the general reader, which reads every stream and names what is
// wrong. What this reader does accept, it reads to exactly the record the general path reads; the storage
// fuzzer checks that on every input.
class RecordStreamReader {
public:
    template <DescribedRecord Record>
    static std::optional<Record> read(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits) {
        // Strings in place sit one level below the record they belong to.
        if (stream.size() > limits.maxStreamBytes || limits.maxDepth < 1) return std::nullopt;
        std::optional<Record> record{std::in_place};
        RecordStreamReader reader(stream, limits);
        if (!reader.readAll(&*record, &RecordStreamReader::readRecordObject<Record>)) return std::nullopt;
        return record;
    }

private:
    using RecordType = nrbf::RecordType;
    using BinaryType = nrbf::BinaryType;
    using PrimitiveType = nrbf::PrimitiveType;

    struct Pending;
    using ReadFn = bool (*)(RecordStreamReader&, const Pending&, std::uint8_t recordType);

    // An object referred to and not read yet: where its value goes and what reads it. A list's array
    // also carries the list's size and version, read before it.
    struct Pending {
        std::int32_t id;
        void* target;
        ReadFn read;
        std::int32_t size = 0;
        std::int32_t version = 0;
    };

    // A string object of the stream: its bytes (not yet checked as UTF-8).
    struct StringSlot {
        std::int32_t id;
        const std::uint8_t* bytes;
        std::uint32_t length;
    };

    RecordStreamReader(std::span<const std::uint8_t> data, const nrbf::ReadLimits& limits)
        : data_(data), limits_(limits) {}

    bool readAll(void* root, ReadFn readRoot) {
        std::uint8_t first = 0;
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!readLe(first) || first != 0 || !readLe(rootId) || !readLe(headerId) || !readLe(major) ||
            !readLe(minor) || major != 1 || minor != 0) {
            return false;
        }
        if (!expect(rootId, root, readRoot)) return false;
        for (;;) {
            std::uint8_t rt = 0;
            if (!nextRecord(rt)) return false;
            if (rt == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (next_ == pending_.size()) return false;  // an object nothing refers to
            Pending pending = pending_[next_++];         // a copy: reading it may grow the list
            if (!pending.read(*this, pending, rt)) return false;
        }
        return next_ == pending_.size() && values_ <= limits_.maxValues && objects_ <= limits_.maxObjects;
    }

    // --- bytes ---------------------------------------------------------------------------------------

    template <class T>
    bool readLe(T& value) {
        if (data_.size() - pos_ < sizeof(T)) return false;
        using U = std::conditional_t<sizeof(T) == 1, std::uint8_t, std::uint32_t>;
        static_assert(sizeof(T) == sizeof(U));
        U v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(U{data_[pos_ + i]} << (8 * i));
        pos_ += sizeof(T);
        value = std::bit_cast<T>(v);
        return true;
    }

    bool readByte(std::uint8_t expected) {
        std::uint8_t b = 0;
        return readLe(b) && b == expected;
    }
    bool readType(BinaryType expected) { return readByte(static_cast<std::uint8_t>(expected)); }
    bool readPrimitiveType(PrimitiveType expected) { return readByte(static_cast<std::uint8_t>(expected)); }
    bool readI32(std::int32_t expected) {
        std::int32_t v = 0;
        return readLe(v) && v == expected;
    }

    // A length-prefixed string, left in the stream.
    bool readRawString(const std::uint8_t*& bytes, std::uint32_t& length) {
        length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!readLe(b)) return false;
            if (i == 4) {
                if (b > 0x07) return false;
                length |= std::uint32_t{b} << 28;
                break;
            }
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > limits_.maxStringBytes || data_.size() - pos_ < length) return false;
        bytes = data_.data() + pos_;
        pos_ += length;
        return true;
    }

    bool readName(std::string_view expected) {
        const std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        return readRawString(bytes, length) &&
               std::string_view(reinterpret_cast<const char*>(bytes), length) == expected;
    }

    bool skipString() {
        const std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        return readRawString(bytes, length);
    }

    // A string's text as the general reader decodes it: the bytes themselves when they are ASCII (nearly
    // always), else with each invalid UTF-8 sequence replaced (kept in `scratch_` until the next call).
    std::string_view text(const StringSlot& slot) {
        auto ascii =
            std::all_of(slot.bytes, slot.bytes + slot.length, [](std::uint8_t b) { return b < 0x80; });
        if (ascii) return {reinterpret_cast<const char*>(slot.bytes), slot.length};
        scratch_.clear();
        appendUtf8Sanitized(scratch_, slot.bytes, slot.length);
        return scratch_;
    }
    void assign(std::string& out, const StringSlot& slot) { out.assign(text(slot)); }

    // --- records -------------------------------------------------------------------------------------

    // The type of the next record, after the library records before it.
    bool nextRecord(std::uint8_t& rt) {
        for (;;) {
            if (!readLe(rt)) return false;
            if (rt != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) return true;
            if (!readLibrary()) return false;
        }
    }

    bool readLibrary() {
        static constexpr std::size_t kMaxLibraries = 16;
        std::int32_t id = 0;
        const std::uint8_t* name = nullptr;
        std::uint32_t length = 0;
        if (!readLe(id) || !readRawString(name, length) || length == 0 ||
            libraries_.size() == kMaxLibraries || isLibrary(id)) {
            return false;
        }
        libraries_.push_back(id);
        return true;
    }
    bool isLibrary(std::int32_t id) const {
        return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end();
    }
    bool readLibraryId() {
        std::int32_t id = 0;
        return readLe(id) && isLibrary(id);
    }

    // Object ids are positive and rise in order of reference, string ids in order of appearance, and the
    // two never meet: what the formatter writes, and enough to know every id is defined once.
    bool expect(std::int32_t id, void* target, ReadFn read, std::int32_t size = 0, std::int32_t version = 0) {
        if (id <= 0 || (!pending_.empty() && id <= pending_.back().id) || findString(id)) return false;
        pending_.push_back({id, target, read, size, version});
        return true;
    }
    bool isObjectId(std::int32_t id) const {
        return std::binary_search(pending_.begin(), pending_.end(), id,
                                  [](const auto& a, const auto& b) { return idOf(a) < idOf(b); });
    }
    static std::int32_t idOf(const Pending& p) { return p.id; }
    static std::int32_t idOf(std::int32_t id) { return id; }

    const StringSlot* findString(std::int32_t id) const {
        auto it = std::lower_bound(strings_.begin(), strings_.end(), id,
                                   [](const StringSlot& s, std::int32_t v) { return s.id < v; });
        return it != strings_.end() && it->id == id ? &*it : nullptr;
    }

    // A String slot (member or array element): a new string, a reference to an earlier one, or null
    // (read as the empty string). `out` may be null for the array slots past the list's size.
    bool readStringValue(std::string* out) {
        std::uint8_t rt = 0;
        if (!nextRecord(rt)) return false;
        ++values_;
        switch (static_cast<RecordType>(rt)) {
            case RecordType::ObjectNull:
                if (out) out->clear();
                return true;
            case RecordType::BinaryObjectString: {
                StringSlot slot{};
                if (!readLe(slot.id) || slot.id <= 0 ||
                    (!strings_.empty() && slot.id <= strings_.back().id) || isObjectId(slot.id) ||
                    !readRawString(slot.bytes, slot.length)) {
                    return false;
                }
                ++objects_;
                strings_.push_back(slot);
                if (out) assign(*out, slot);
                return true;
            }
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!readLe(id)) return false;
                const StringSlot* slot = findString(id);
                if (!slot) return false;
                if (out) assign(*out, *slot);
                return true;
            }
            default:
                return false;
        }
    }

    // An object member: a reference to an object that follows later.
    bool readReference(void* target, ReadFn read, std::int32_t size = 0, std::int32_t version = 0) {
        std::uint8_t rt = 0;
        std::int32_t id = 0;
        ++values_;
        return nextRecord(rt) && rt == static_cast<std::uint8_t>(RecordType::MemberReference) && readLe(id) &&
               expect(id, target, read, size, version);
    }

    // The class record of an object: its metadata in full the first time, ClassWithId pointing at that
    // first object afterwards. `full` reads and checks the metadata after the id.
    template <class Full>
    bool readClassHeader(const Pending& pending, std::uint8_t rt, RecordType fullType, const void* tag,
                         Full full) {
        ++objects_;
        if (!readI32(pending.id)) return false;
        const ClassSlot* known = findClass(tag);
        if (rt == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
            return known && readI32(known->id);
        }
        if (rt != static_cast<std::uint8_t>(fullType) || known || !full()) return false;
        classes_.push_back({tag, pending.id});
        return true;
    }

    struct ClassSlot {
        const void* tag;
        std::int32_t id;
    };
    const ClassSlot* findClass(const void* tag) const {
        for (const auto& c : classes_)
            if (c.tag == tag) return &c;
        return nullptr;
    }

    // --- the members of a record class, one visitor per part of the class record ---------------------

    struct MemberNames {
        RecordStreamReader& in;
        bool ok = true;
        void operator()(const char* name, const auto&) { ok = ok && in.readName(name); }
    };
    struct MemberTypes {
        RecordStreamReader& in;
        bool ok = true;
        void operator()(const char*, const std::int32_t&) { ok = ok && in.readType(BinaryType::Primitive); }
        void operator()(const char*, const float&) { ok = ok && in.readType(BinaryType::Primitive); }
        void operator()(const char*, const std::string&) { ok = ok && in.readType(BinaryType::String); }
        template <class Element>
        void operator()(const char*, const ManagedList<Element>&) {
            ok = ok && in.readType(BinaryType::SystemClass);
        }
    };
    struct MemberTypeInfos {
        RecordStreamReader& in;
        bool ok = true;
        void operator()(const char*, const std::int32_t&) {
            ok = ok && in.readPrimitiveType(PrimitiveType::Int32);
        }
        void operator()(const char*, const float&) { ok = ok && in.readPrimitiveType(PrimitiveType::Single); }
        void operator()(const char*, const std::string&) {}
        // The declared class of a list member is not what decides: the object it refers to is checked.
        template <class Element>
        void operator()(const char*, const ManagedList<Element>&) {
            ok = ok && in.skipString();
        }
    };
    struct MemberValues {
        RecordStreamReader& in;
        bool ok = true;
        void operator()(const char*, std::int32_t& value) {
            ++in.values_;
            ok = ok && in.readLe(value);
        }
        void operator()(const char*, float& value) {
            ++in.values_;
            ok = ok && in.readLe(value);
        }
        void operator()(const char*, std::string& value) { ok = ok && in.readStringValue(&value); }
        template <class Element>
        void operator()(const char*, ManagedList<Element>& list) {
            ok = ok && in.readReference(&list, &RecordStreamReader::readListObject<Element>);
        }
    };

    template <class Record>
    static bool readRecordObject(RecordStreamReader& in, const Pending& pending, std::uint8_t rt) {
        Record& record = *static_cast<Record*>(pending.target);
        auto full = [&] {
            MemberNames names{in};
            MemberTypes types{in};
            MemberTypeInfos infos{in};
            if (memberCount<Record>() > in.limits_.maxMembers || !in.readName(Record::kClassName) ||
                !in.readI32(static_cast<std::int32_t>(memberCount<Record>()))) {
                return false;
            }
            Record::describe(std::as_const(record), names);
            if (!names.ok) return false;
            Record::describe(std::as_const(record), types);
            if (!types.ok) return false;
            Record::describe(std::as_const(record), infos);
            return infos.ok && in.readLibraryId();
        };
        if (!in.readClassHeader(pending, rt, RecordType::ClassWithMembersAndTypes, &Record::kClassName, full))
            return false;
        MemberValues values{in};
        Record::describe(record, values);
        return values.ok;
    }

    // List<T>: `_items`, `_size`, `_version`; the array follows later.
    template <class Element>
    static bool readListObject(RecordStreamReader& in, const Pending& pending, std::uint8_t rt) {
        constexpr bool strings = std::is_same_v<Element, std::string>;
        const std::string& tag = listClassName<Element>();
        auto full = [&] {
            const std::uint8_t* bytes = nullptr;
            std::uint32_t length = 0;
            if (!in.readRawString(bytes, length)) return false;
            if (!isListClassOf(in.text(StringSlot{0, bytes, length}), listElementName<Element>()) ||
                3 > in.limits_.maxMembers) {
                return false;
            }
            if (!in.readI32(3) || !in.readName("_items") || !in.readName("_size") ||
                !in.readName("_version") ||
                !in.readType(strings ? BinaryType::StringArray : BinaryType::Class) ||
                !in.readType(BinaryType::Primitive) || !in.readType(BinaryType::Primitive)) {
                return false;
            }
            if (!strings && (!in.skipString() || !in.readLibraryId())) return false;
            return in.readPrimitiveType(PrimitiveType::Int32) && in.readPrimitiveType(PrimitiveType::Int32);
        };
        if (!in.readClassHeader(pending, rt, RecordType::SystemClassWithMembersAndTypes, &tag, full))
            return false;
        std::size_t itemsAt = in.pending_.size();
        if (!in.readReference(pending.target, &RecordStreamReader::readArrayObject<Element>)) return false;
        std::int32_t size = 0, version = 0;
        in.values_ += 2;
        if (!in.readLe(size) || !in.readLe(version) || size < 0) return false;
        in.pending_[itemsAt].size = size;
        in.pending_[itemsAt].version = version;
        return true;
    }

    // The backing array of a list: the list's elements, then anything (nulls, as written) up to its length.
    template <class Element>
    static bool readArrayObject(RecordStreamReader& in, const Pending& pending, std::uint8_t rt) {
        auto& list = *static_cast<ManagedList<Element>*>(pending.target);
        ++in.objects_;
        std::int32_t length = 0;
        if (!in.readI32(pending.id)) return false;
        if constexpr (std::is_same_v<Element, std::string>) {
            if (rt != static_cast<std::uint8_t>(RecordType::ArraySingleString)) return false;
        } else {
            if (rt != static_cast<std::uint8_t>(RecordType::BinaryArray) ||
                !in.readByte(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single)) || !in.readI32(1)) {
                return false;
            }
        }
        if (!in.readLe(length) || length < 0 ||
            static_cast<std::size_t>(length) > in.limits_.maxArrayLength || pending.size > length) {
            return false;
        }
        if constexpr (!std::is_same_v<Element, std::string>) {
            if (!in.readType(BinaryType::Class) || !in.skipString() || !in.readLibraryId()) return false;
        }
        list = ManagedList<Element>::restore(std::vector<Element>(static_cast<std::size_t>(pending.size)),
                                             length, pending.version);
        const auto size = static_cast<std::size_t>(pending.size);
        const auto total = static_cast<std::size_t>(length);
        std::size_t index = 0;
        while (index < total) {
            Element* item = index < size ? &list[static_cast<std::int32_t>(index)] : nullptr;
            std::size_t run = 0;
            if (!in.readNullRun(total - index, run)) return false;
            if (run > 0) {
                // Rows must be there; a string that is null reads as empty (the vector's default).
                if (!std::is_same_v<Element, std::string> && index < size) return false;
                index += run;
                continue;
            }
            if constexpr (std::is_same_v<Element, std::string>) {
                if (!in.readStringValue(item)) return false;
            } else {
                if (!item || !in.readReference(item, &RecordStreamReader::readRecordObject<Element>))
                    return false;
            }
            ++index;
        }
        return true;
    }

    // Nulls in an array (ObjectNull, or a run of them), counted in `run`; 0 and nothing read when the
    // next record is not one.
    bool readNullRun(std::size_t room, std::size_t& run) {
        run = 0;
        std::uint8_t rt = 0;
        if (!nextRecord(rt)) return false;
        std::int32_t count = 0;
        switch (static_cast<RecordType>(rt)) {
            case RecordType::ObjectNull:
                count = 1;
                break;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t small = 0;
                if (!readLe(small)) return false;
                count = small;
                break;
            }
            case RecordType::ObjectNullMultiple:
                if (!readLe(count)) return false;
                break;
            default:
                --pos_;  // not a null: the value's reader reads the record type again
                return true;
        }
        if (count < 1 || static_cast<std::size_t>(count) > room) return false;
        run = static_cast<std::size_t>(count);
        values_ += run;
        return true;
    }

    std::span<const std::uint8_t> data_;
    const nrbf::ReadLimits& limits_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    std::size_t objects_ = 0;
    std::string scratch_;
    boost::container::small_vector<Pending, 16> pending_;
    std::size_t next_ = 0;
    boost::container::small_vector<StringSlot, 32> strings_;
    boost::container::small_vector<std::int32_t, 4> libraries_;
    boost::container::small_vector<ClassSlot, 4> classes_;
};

}  // namespace ringshot
