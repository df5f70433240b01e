#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "storage/ManagedList.h"

namespace ringshot {

// A persisted record describes itself once, and every form of it follows that description: the stream
// writer (RecordStreamWriter), the direct stream reader (RecordStreamReader), the reader of a general
// stream document (RecordGraphReader) and the JSON form (RecordJson). A record class provides
//
//     static constexpr std::string_view kClassName = "BlockSetData";   // the class name in the stream
//     template <class Self, class Visitor>
//     static void describe(Self& self, Visitor& visit) {               // the members, in stream order
//         visit("_coinCount", self._coinCount);
//         ...
//     }
//
// where Self is the record or the const record, and a member is one of: std::int32_t (Int32), float
// (Single), std::string (String), ManagedList<std::string> or ManagedList<R> of a described record R (the
// runtime's generic List<T>, with its list state). Adding a member to a record is one line in describe().

// The library (assembly) name the writer gives the game's record classes.
inline constexpr std::string_view kRecordLibraryName =
    "Ringshot, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The core library of the runtime's own classes, as it appears in generic type names.
inline constexpr std::string_view kCoreLibraryName =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

template <class T>
concept DescribedRecord = requires {
    { T::kClassName } -> std::convertible_to<std::string_view>;
};

template <class T>
struct IsManagedList : std::false_type {};
template <class T>
struct IsManagedList<ManagedList<T>> : std::true_type {};

// The element type name inside a list's class name: "System.String" or the record's class name.
template <class Element>
constexpr std::string_view listElementName() {
    if constexpr (std::is_same_v<Element, std::string>) {
        return "System.String";
    } else {
        return Element::kClassName;
    }
}

inline constexpr std::string_view kListClassPrefix = "System.Collections.Generic.List`1[[";

// The runtime's class name of List<Element>:
// "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, ...]]".
template <class Element>
const std::string& listClassName() {
    static const std::string name = [] {
        std::string library{std::is_same_v<Element, std::string> ? kCoreLibraryName : kRecordLibraryName};
        return std::string(kListClassPrefix) + std::string(listElementName<Element>()) + ", " + library +
               "]]";
    }();
    return name;
}

// The class name of a record array ("RankingData[]"), the declared type of a record list's `_items`.
template <class Element>
const std::string& arrayClassName() {
    static const std::string name = std::string(Element::kClassName) + "[]";
    return name;
}

// Whether `name` is the runtime's List<element> class name, whatever library and version the element's
// type name carries (older runtimes wrote "mscorlib, Version=2.0.0.0, ...").
inline bool isListClassOf(std::string_view name, std::string_view element) {
    if (name.substr(0, kListClassPrefix.size()) != kListClassPrefix) return false;
    name.remove_prefix(kListClassPrefix.size());
    if (name.substr(0, element.size()) != element) return false;
    name.remove_prefix(element.size());
    return !name.empty() && name.front() == ',' && name.size() >= 2 && name.substr(name.size() - 2) == "]]";
}

struct MemberCounter {
    std::size_t count = 0;
    template <class Field>
    void operator()(const char*, const Field&) {
        ++count;
    }
};

// The number of members a record describes.
template <DescribedRecord Record>
std::size_t memberCount() {
    static const std::size_t count = [] {
        MemberCounter counter;
        const Record sample{};
        Record::describe(sample, counter);
        return counter.count;
    }();
    return count;
}

}  // namespace ringshot
