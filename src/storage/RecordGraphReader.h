/*
 * Copies an object graph into a typed record by letting the record's own description drive the
 * walk. readRoot checks the root's class, readMembers hands each described field to the `member`
 * overload for its type, and lists of records lead back into readMembers for their elements. All
 * levels share one error string, which is both the message and the signal to stop. It is not
 * cleared, so use a new reader for each read.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "storage/NrbfDocument.h"
#include "storage/RecordDescription.h"

namespace ringshot {

// Reads a described record (RecordDescription.h) out of a general stream document (nrbf::readNrbf): the
// reader for every stream that RecordStreamReader does not take, with an error naming the first departure
// from the record's shape. Classes are matched by name, whatever their library, lists by their list and
// element class names; members are found by name, whatever their order. A null string reads as the empty
// string.
class RecordGraphReader {
public:
    // Only a reference is kept: the document must outlive the reader.
    explicit RecordGraphReader(const nrbf::Document& doc) : doc_(doc) {}

    const std::string& error() const { return error_; }

    // On failure `out` may already hold some members, so callers should use it only when this
    // returns true.
    template <DescribedRecord Record>
    bool readRoot(Record& out) {
        const auto* object = doc_.find(doc_.root);
        const auto* cls = object ? std::get_if<nrbf::ClassObject>(object) : nullptr;
        if (!cls || cls->info->name != Record::kClassName) {
            return fail("the stream's root is not a " + std::string(Record::kClassName) + " record" +
                        (cls ? " (it is a '" + cls->info->name + "')" : ""));
        }
        return readMembers(*cls, out);
    }

private:
    // Keeps the first message, which is the one nearest the cause, and returns false so that
    // callers can fail in one statement.
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // describe() returns nothing, so success is read from the shared error string. An error left
    // from an earlier read would therefore make this one fail too.
    template <class Record>
    bool readMembers(const nrbf::ClassObject& cls, Record& out) {
        Members members{*this, cls};
        Record::describe(out, members);
        return error_.empty();
    }

    // The visitor given to describe(). It cannot break off the walk, so after the first error it
    // lets the remaining members pass without reading them.
    struct Members {
        RecordGraphReader& in;
        const nrbf::ClassObject& cls;
        template <class Field>
        void operator()(const char* name, Field& field) {
            if (in.error_.empty()) in.member(cls, name, field);
        }
    };

    std::string where(const nrbf::ClassObject& cls, const std::string& name) const {
        return cls.info->name + "." + name;
    }

    // A null result means the error is already recorded; callers just return false.
    const nrbf::Value* find(const nrbf::ClassObject& cls, const std::string& name) {
        const nrbf::Value* value = cls.member(name);
        if (!value) fail(cls.info->name + " has no member '" + name + "'");
        return value;
    }

    // The value must hold exactly T, with no conversion between number types: an Int32 stored for
    // a float member is refused, even if a float could represent it.
    template <class T>
    bool primitive(const nrbf::ClassObject& cls, const std::string& name, T& out) {
        const nrbf::Value* value = find(cls, name);
        if (!value) return false;
        const auto* p = std::get_if<nrbf::Primitive>(value);
        const T* v = p ? std::get_if<T>(p) : nullptr;
        if (!v) {
            return fail(where(cls, name) + " is not " + (std::is_same_v<T, float> ? "a Single" : "an Int32") +
                        " value");
        }
        out = *v;
        return true;
    }

    bool member(const nrbf::ClassObject& cls, const std::string& name, std::int32_t& out) {
        return primitive(cls, name, out);
    }
    bool member(const nrbf::ClassObject& cls, const std::string& name, float& out) {
        return primitive(cls, name, out);
    }
    bool member(const nrbf::ClassObject& cls, const std::string& name, std::string& out) {
        const nrbf::Value* value = find(cls, name);
        return value && string(*value, out, [&] { return where(cls, name); });
    }

    // The list object of a member: its class, `_items`, `_size` and `_version`, then the elements.
    template <class Element>
    bool member(const nrbf::ClassObject& cls, const std::string& name, ManagedList<Element>& out) {
        const nrbf::Value* value = find(cls, name);
        if (!value) return false;
        const std::string what = where(cls, name);
        const std::string_view elementName = listElementName<Element>();
        // The class is checked before `_items`, `_size` and `_version` are looked up, so a wrong
        // object is reported as not being a List instead of as lacking a member.
        const nrbf::ClassObject* list = doc_.resolveClass(*value);
        if (!list || !isListClassOf(list->info->name, elementName)) {
            return fail(what + " is not a List of " + std::string(elementName));
        }
        std::int32_t size = 0, version = 0;
        const nrbf::Value* items = find(*list, "_items");
        if (!items || !primitive(*list, "_size", size) || !primitive(*list, "_version", version))
            return false;
        const nrbf::ArrayObject* array = doc_.resolveArray(*items);
        if (!array || array->lengths.size() != 1 || !array->lowerBounds.empty()) {
            return fail(what + "._items is not a single-dimension array");
        }
        // The array's length is the list's capacity and `_size` the part in use: size 3 in an
        // array of 4 passes, size 5 does not. The check must come before the allocation below,
        // where a negative size would convert to a huge count.
        if (size < 0 || size > array->lengths[0]) {
            return fail(what + "._size " + std::to_string(size) + " does not fit its array of " +
                        std::to_string(array->lengths[0]));
        }
        // Slots past `_size` are spare capacity and are not looked at. The loop relies on
        // `elements` having as many entries as `lengths[0]` says.
        std::vector<Element> elements(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (!element(array->elements[i], elements[i], name, i)) return false;
        }
        // `out` is replaced only once every element has been read, with the stored capacity and
        // change counter, so that writing the list again can reproduce its list state.
        out = ManagedList<Element>::restore(std::move(elements), array->lengths[0], version);
        return true;
    }

    // List errors name the member and the index, as in "Datas[3]".
    bool element(const nrbf::Value& value, std::string& out, const std::string& list, std::size_t index) {
        return string(value, out, [&] { return list + "[" + std::to_string(index) + "]"; });
    }

    template <DescribedRecord Element>
    bool element(const nrbf::Value& value, Element& out, const std::string& list, std::size_t index) {
        const nrbf::ClassObject* cls = doc_.resolveClass(value);
        if (!cls || cls->info->name != Element::kClassName) {
            return fail(list + "[" + std::to_string(index) + "] is not a " +
                        std::string(Element::kClassName) + " record");
        }
        // The element's members go through the same walk, so a record in a list may itself contain
        // lists.
        return readMembers(*cls, out);
    }

    // `what` names the value for the error message; it is called only on failure.
    template <class What>
    bool string(const nrbf::Value& value, std::string& out, What what) {
        // Null is handled before resolveString so that it yields an empty string and not the "is
        // not a string" error.
        if (std::holds_alternative<nrbf::Null>(value)) {
            out.clear();
            return true;
        }
        const auto* s = doc_.resolveString(value);
        if (!s) return fail(what() + " is not a string");
        out = s->value;
        return true;
    }

    const nrbf::Document& doc_;
    // Empty as long as the read is succeeding.
    std::string error_;
};

}  // namespace ringshot
