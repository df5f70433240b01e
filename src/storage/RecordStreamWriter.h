/*
 * Serialises one record by working through a queue of referenced objects, front to back.
 * Describing a record's members writes scalars and strings in place; a list or row becomes a
 * reference plus a queue entry whose body is written later. Ids, known strings, known classes and
 * the library id are shared by the whole run, so the order of the calls decides the bytes: drawing
 * an id earlier or later changes the ids after it. The queue and string tables hold pointers and
 * views into the caller's record, which must stay alive and unchanged until the write returns.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storage/NrbfDocument.h"
#include "storage/NrbfWriter.h"
#include "storage/RecordDescription.h"

namespace ringshot {

// Writes a described record (RecordDescription.h) straight to its MS-NRBF stream, byte for byte what the
// general writer (nrbf::writeNrbf) writes for the record's object graph and so what the runtime's
// formatter writes: the root, then each referenced object in order of first reference (a list, its
// `_items` array, the array's rows), class metadata once per class and ClassWithId after it, the library
// record before the first class, each distinct string once. Ids follow the formatter's counter, which also
// advances when it looks up a string already written, unless it is the one looked up just before.
class RecordStreamWriter {
public:
    template <DescribedRecord Record>
    static std::vector<std::uint8_t> write(const Record& record) {
        RecordStreamWriter writer;
        // Drawn before anything else, so the root is id 1; the library record, written just before
        // the root's class record, then takes id 2.
        std::int32_t rootId = writer.newObjectId();
        writer.putU8(static_cast<std::uint8_t>(nrbf::RecordType::SerializedStreamHeader));
        writer.putI32(rootId);
        // The header id, then major version 1 and minor version 0, the pair RecordStreamReader
        // insists on.
        writer.putI32(-1);
        writer.putI32(1);
        writer.putI32(0);
        writer.queue_.push_back({&record, rootId, &RecordStreamWriter::writeRecordObject<Record>});
        // An index, with the size read again on each pass, because writers append to the queue
        // while it is walked. First in, first out gives the order of first reference: for a root
        // with one list of two rows and no strings, the root is 1, the library 2, the list 3, its
        // array 4 and the rows 5 and 6.
        for (std::size_t next = 0; next < writer.queue_.size(); ++next) {
            Pending pending = writer.queue_[next];  // a copy: writing it may grow the queue
            pending.write(writer, pending.object, pending.id);
        }
        writer.putU8(static_cast<std::uint8_t>(nrbf::RecordType::MessageEnd));
        // The buffer is usually longer than what was written, so the unused tail is cut off before
        // it is handed out.
        writer.out_.resize(writer.size_);
        // A member of a local object is not moved implicitly on return; without the move the whole
        // buffer would be copied.
        return std::move(writer.out_);
    }

private:
    using RecordType = nrbf::RecordType;
    using BinaryType = nrbf::BinaryType;
    using PrimitiveType = nrbf::PrimitiveType;

    // An object referenced and not yet written, with the function that writes its type.
    struct Pending {
        // Not owned, and stripped of its type: `write` casts it back, so the two must be queued as
        // a matching pair.
        const void* object;
        std::int32_t id;
        void (*write)(RecordStreamWriter&, const void*, std::int32_t);
    };

    // The parentheses make a vector of that many zero bytes, not reserved capacity; `room` hands
    // out space inside the vector's size.
    RecordStreamWriter() : out_(kInitialBytes) {}

    static constexpr std::size_t kInitialBytes = 1024;

    // --- the formatter's ids -------------------------------------------------------------------------

    // Objects are referenced exactly once in a record's tree, so each lookup is a new id.
    std::int32_t newObjectId() {
        // An object lookup ends the run of equal strings, so the same string straight after it
        // advances the counter again.
        previousIsString_ = false;
        return counter_++;
    }

    // With the counter at 5, "a" is new and gets 5; "a" again returns 5 and leaves the counter at
    // 6; "b" gets 6; a later "a" uses up 7 but still returns 5, so the next new id is 8.
    std::int32_t stringId(std::string_view value, bool& isNew) {
        isNew = false;
        if (previousIsString_ && previousString_ == value) return previousId_;
        std::int32_t candidate = counter_++;
        std::int32_t id = candidate;
        if (auto known = findString(value)) {
            id = *known;
        } else {
            addString(value, candidate);
            isNew = true;
        }
        previousIsString_ = true;
        previousString_ = value;
        // The id the string was first written with, not the candidate just used up, since a repeat
        // has to refer to the existing string object.
        previousId_ = id;
        return id;
    }

    // A linear table while small (the usual record), a hash map for long lists.
    std::optional<std::int32_t> findString(std::string_view value) const {
        // A filled map means the linear table has been left behind: it no longer receives new
        // strings, so it must not be searched.
        if (!stringMap_.empty()) {
            auto it = stringMap_.find(value);
            if (it == stringMap_.end()) return std::nullopt;
            return it->second;
        }
        for (const auto& [text, id] : strings_)
            if (text == value) return id;
        return std::nullopt;
    }
    void addString(std::string_view value, std::int32_t id) {
        static constexpr std::size_t kLinearLimit = 32;
        if (!stringMap_.empty()) {
            stringMap_.emplace(value, id);
            return;
        }
        strings_.emplace_back(value, id);
        // The 33rd distinct string moves the lookup over: all 33 entries are copied into the map,
        // and later ones go there alone.
        if (strings_.size() > kLinearLimit) stringMap_.insert(strings_.begin(), strings_.end());
    }

    // The first call also writes the library record, so it has to come before the type byte of a
    // class record is out; otherwise the library's bytes would land inside that record. The root's
    // call does this, and later calls just return the id.
    std::int32_t libraryId() {
        if (libraryId_ == 0) {
            previousIsString_ = false;
            libraryId_ = counter_++;
            putU8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
            putI32(libraryId_);
            putString(kRecordLibraryName);
        }
        return libraryId_;
    }

    // The id of the first object of a class; its metadata serves the later ones.
    std::optional<std::int32_t> knownClass(const void* tag) const {
        // Classes are told apart by the address of their name, not its text, so a class must be
        // looked up with the same name object it was registered with.
        for (const auto& [known, id] : classes_)
            if (known == tag) return id;
        return std::nullopt;
    }

    // --- bytes ---------------------------------------------------------------------------------------

    // The buffer grows by doubling; `size_` bytes of it are written.
    std::uint8_t* room(std::size_t n) {
        // Returns space without claiming it; the caller advances `size_`. With 1020 of 1024 bytes
        // used, a request for 10 grows the buffer to 2048; a request larger than doubling allows
        // gets exactly what it needs. The pointer is good only until the next call, which may
        // reallocate.
        if (out_.size() - size_ < n) out_.resize(std::max(out_.size() * 2, size_ + n));
        return out_.data() + size_;
    }
    void putBytes(const void* bytes, std::size_t n) {
        // An empty string_view may have a null data pointer, which must not reach memcpy even for
        // zero bytes.
        if (n == 0) return;
        std::memcpy(room(n), bytes, n);
        size_ += n;
    }
    void putU8(std::uint8_t v) {
        *room(1) = v;
        ++size_;
    }
    // Shifting gives little-endian output whatever the host's byte order. Floats go through their
    // bit pattern, so negative zero and NaN payloads are kept.
    template <class T>
    void putLe(T value) {
        using U = std::conditional_t<sizeof(T) == 1, std::uint8_t, std::uint32_t>;
        static_assert(sizeof(T) == sizeof(U));
        auto v = std::bit_cast<U>(value);
        std::uint8_t* at = room(sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
        size_ += sizeof(T);
    }
    void putI32(std::int32_t v) { putLe(v); }
    // The prefix is the byte length in groups of seven bits, lowest first, with the high bit set
    // while more follow: 300 becomes 0xAC 0x02. Five bytes are enough for 32 bits. Text written
    // here directly, such as class and member names, takes no id.
    void putString(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        std::uint8_t prefix[5];
        std::size_t n = 0;
        while (length >= 0x80) {
            prefix[n++] = static_cast<std::uint8_t>(length | 0x80);
            length >>= 7;
        }
        prefix[n++] = static_cast<std::uint8_t>(length);
        putBytes(prefix, n);
        putBytes(s.data(), s.size());
    }
    void putType(BinaryType type) { putU8(static_cast<std::uint8_t>(type)); }
    void putPrimitiveType(PrimitiveType type) { putU8(static_cast<std::uint8_t>(type)); }

    // The lookup comes first because the record type depends on it. An empty string is written as
    // a string object like others, not as a null.
    void putStringValue(std::string_view value) {
        bool isNew = false;
        std::int32_t id = stringId(value, isNew);
        putU8(
            static_cast<std::uint8_t>(isNew ? RecordType::BinaryObjectString : RecordType::MemberReference));
        putI32(id);
        if (isNew) putString(value);
    }

    void putNulls(std::size_t run) {
        nrbf::NullRunBytes bytes = nrbf::nullRunBytes(run);
        putBytes(bytes.bytes, bytes.size);
    }

    // --- the members of a record class, one visitor per part of the class record ---------------------

    struct MemberNames {
        // Names, types, type details and values are matched by position alone, so `describe` must
        // visit the members in the same order for all four visitors.
        RecordStreamWriter& out;
        void operator()(const char* name, const auto&) { out.putString(name); }
    };
    struct MemberTypes {
        RecordStreamWriter& out;
        void operator()(const char*, const std::int32_t&) { out.putType(BinaryType::Primitive); }
        void operator()(const char*, const float&) { out.putType(BinaryType::Primitive); }
        void operator()(const char*, const std::string&) { out.putType(BinaryType::String); }
        template <class Element>
        void operator()(const char*, const ManagedList<Element>&) {
            out.putType(BinaryType::SystemClass);
        }
    };
    struct MemberTypeInfos {
        RecordStreamWriter& out;
        void operator()(const char*, const std::int32_t&) { out.putPrimitiveType(PrimitiveType::Int32); }
        void operator()(const char*, const float&) { out.putPrimitiveType(PrimitiveType::Single); }
        // A string's type code says everything, so nothing is written here; a placeholder would
        // shift the details of the members after it.
        void operator()(const char*, const std::string&) {}
        template <class Element>
        void operator()(const char*, const ManagedList<Element>&) {
            out.putString(listClassName<Element>());
        }
    };
    struct MemberValues {
        RecordStreamWriter& out;
        void operator()(const char*, const std::int32_t& value) { out.putLe(value); }
        void operator()(const char*, const float& value) { out.putLe(value); }
        void operator()(const char*, const std::string& value) { out.putStringValue(value); }
        template <class Element>
        void operator()(const char*, const ManagedList<Element>& list) {
            out.putReference(&list, &RecordStreamWriter::writeListObject<Element>);
        }
    };

    // The id is fixed here, ahead of the object's body, and queued at once, so bodies come out in
    // rising id order, as RecordStreamReader expects.
    void putReference(const void* object, void (*write)(RecordStreamWriter&, const void*, std::int32_t)) {
        std::int32_t id = newObjectId();
        putU8(static_cast<std::uint8_t>(RecordType::MemberReference));
        putI32(id);
        queue_.push_back({object, id, write});
    }

    template <class Record>
    static void writeRecordObject(RecordStreamWriter& out, const void* object, std::int32_t id) {
        const Record& record = *static_cast<const Record*>(object);
        // Fetched before the class record starts, though the id itself is written only at the end
        // of the metadata.
        std::int32_t library = out.libraryId();
        const void* tag = &Record::kClassName;
        if (auto metadata = out.knownClass(tag)) {
            out.putU8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            out.putI32(id);
            out.putI32(*metadata);
        } else {
            // Later objects of this class will name this object's id as the place of their
            // metadata.
            out.classes_.emplace_back(tag, id);
            out.putU8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
            out.putI32(id);
            out.putString(Record::kClassName);
            out.putI32(static_cast<std::int32_t>(memberCount<Record>()));
            // Three separate passes, because the format groups the names of all members, then all
            // type codes, then the extra type details.
            MemberNames names{out};
            Record::describe(record, names);
            MemberTypes types{out};
            Record::describe(record, types);
            MemberTypeInfos infos{out};
            Record::describe(record, infos);
            out.putI32(library);
        }
        MemberValues values{out};
        Record::describe(record, values);
    }

    // List<T>: `_items` (the backing array, its length the capacity), `_size`, `_version`.
    template <class Element>
    static void writeListObject(RecordStreamWriter& out, const void* object, std::int32_t id) {
        const auto& list = *static_cast<const ManagedList<Element>*>(object);
        constexpr bool strings = std::is_same_v<Element, std::string>;
        const std::string& name = listClassName<Element>();
        if (auto metadata = out.knownClass(&name)) {
            out.putU8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            out.putI32(id);
            out.putI32(*metadata);
        } else {
            out.classes_.emplace_back(&name, id);
            out.putU8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
            out.putI32(id);
            out.putString(name);
            out.putI32(3);
            out.putString("_items");
            out.putString("_size");
            out.putString("_version");
            out.putType(strings ? BinaryType::StringArray : BinaryType::Class);
            out.putType(BinaryType::Primitive);
            out.putType(BinaryType::Primitive);
            // An array of strings needs no further description; an array of rows is described by
            // its class name and library.
            if constexpr (!strings) {
                out.putString(arrayClassName<Element>());
                out.putI32(out.libraryId());
            }
            out.putPrimitiveType(PrimitiveType::Int32);
            out.putPrimitiveType(PrimitiveType::Int32);
        }
        // The array is queued with the list itself as its object, since the list supplies the
        // elements and the capacity. The reference, size and version must keep the order of the
        // member names above.
        out.putReference(&list, &RecordStreamWriter::writeArrayObject<Element>);
        out.putI32(list.size());
        out.putI32(list.version());
    }

    // The backing array: the elements, then nulls up to the capacity.
    template <class Element>
    static void writeArrayObject(RecordStreamWriter& out, const void* object, std::int32_t id) {
        const auto& list = *static_cast<const ManagedList<Element>*>(object);
        if constexpr (std::is_same_v<Element, std::string>) {
            out.putU8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
            out.putI32(id);
            out.putI32(list.capacity());
            // Strings are written inside the array, whereas rows below become references whose
            // bodies follow after the array.
            for (const std::string& item : list) out.putStringValue(item);
        } else {
            out.putU8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            out.putI32(id);
            out.putU8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
            out.putI32(1);
            out.putI32(list.capacity());
            out.putType(BinaryType::Class);
            out.putString(Element::kClassName);
            out.putI32(out.libraryId());
            for (const Element& item : list)
                out.putReference(&item, &RecordStreamWriter::writeRecordObject<Element>);
        }
        // Capacity must not be below size, or the difference would wrap to a huge run. A list of 3
        // with capacity 4 ends with one null.
        out.putNulls(static_cast<std::size_t>(list.capacity() - list.size()));
    }

    std::vector<std::uint8_t> out_;
    std::size_t size_ = 0;
    boost::container::small_vector<Pending, 16> queue_;
    // Starting at 1 keeps ids positive and leaves 0 free to mean that no library record has been
    // written.
    std::int32_t counter_ = 1;
    bool previousIsString_ = false;
    std::string_view previousString_;
    std::int32_t previousId_ = 0;
    std::int32_t libraryId_ = 0;
    boost::container::small_vector<std::pair<std::string_view, std::int32_t>, 16> strings_;
    std::unordered_map<std::string_view, std::int32_t> stringMap_;
    boost::container::small_vector<std::pair<const void*, std::int32_t>, 4> classes_;
};

}  // namespace ringshot
