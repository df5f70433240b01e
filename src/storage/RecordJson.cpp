/*
 * Converts described records to indented JSON and back, with the record's description choosing the
 * keys and their order. Writing assembles the text directly, using the JSON library only to quote
 * strings. Reading parses the whole text first, then checks each object strictly: every member
 * must be present with the right type, and other keys are refused. One error string is shared by
 * all nested readers, so the first failure stops the rest. For lists only the elements are stored;
 * capacity and change counter are not in the text and result from adding the elements again.
 */
#include "storage/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace ringshot {

namespace {

// Floats parse straight to single precision (strtof), so a float's text reads back exactly.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Non-ASCII text stays as UTF-8. Invalid UTF-8 is written as the replacement character; the
// library's default handler would throw instead.
std::string quoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// JSON has no literals for NaN and the infinities, so they become strings that
// ObjectReader::single recognises. Negative zero needs its ".0": a bare "-0" would be parsed as an
// integer and lose its sign.
std::string floatJson(float value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    if (value == 0.0f && std::signbit(value)) return "-0.0";
    return shortestFloatText(value);
}

// Builds one object's text. `indent` is the column of the closing brace, and keys stand two
// further in; the opening brace is not indented because it follows a key or the list's own
// padding.
class ObjectWriter {
public:
    explicit ObjectWriter(int indent) : indent_(indent) {}
    // `jsonValue` is inserted as it is, so it must already be valid JSON; only the key is quoted
    // here.
    ObjectWriter& field(const char* key, const std::string& jsonValue) {
        text_ += first_ ? "{\n" : ",\n";
        first_ = false;
        text_ += std::string(static_cast<std::size_t>(indent_ + 2), ' ') + quoted(key) + ": " + jsonValue;
        return *this;
    }
    std::string finish() {
        // The opening brace is written by the first field, so an object without fields has no text
        // yet.
        if (first_) return "{}";
        return text_ + "\n" + std::string(static_cast<std::size_t>(indent_), ' ') + "}";
    }

private:
    int indent_;
    bool first_ = true;
    std::string text_;
};

// `element` receives the column its item starts at, so nested objects can align their closing
// brace. With indent 2, items start at column 4 and the bracket closes at column 2.
template <class T, class Fn>
std::string arrayJson(const ManagedList<T>& list, int indent, Fn element) {
    if (list.empty()) return "[]";
    std::string text = "[";
    std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    bool first = true;
    for (const T& item : list) {
        text += first ? "\n" : ",\n";
        first = false;
        text += pad + element(item, indent + 2);
    }
    return text + "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

// Declared ahead because JsonFields and objectJson call each other for lists of records.
template <class Record>
std::string objectJson(const Record& record, int indent);

// The members of a record object, by the record's description.
struct JsonFields {
    ObjectWriter& out;
    int indent;
    void operator()(const char* key, const std::int32_t& value) { out.field(key, std::to_string(value)); }
    void operator()(const char* key, const float& value) { out.field(key, floatJson(value)); }
    void operator()(const char* key, const std::string& value) { out.field(key, quoted(value)); }
    // For a list of strings this overload wins over the template below, which would treat each
    // string as a described record.
    void operator()(const char* key, const ManagedList<std::string>& list) {
        out.field(key, arrayJson(list, indent + 2, [](const std::string& s, int) { return quoted(s); }));
    }
    template <class Element>
    void operator()(const char* key, const ManagedList<Element>& list) {
        out.field(key,
                  arrayJson(list, indent + 2, [](const Element& e, int at) { return objectJson(e, at); }));
    }
};

template <class Record>
std::string objectJson(const Record& record, int indent) {
    ObjectWriter out(indent);
    JsonFields fields{out, indent};
    Record::describe(record, fields);
    return out.finish();
}

// Reads the members of one JSON object, checking their types; the first mismatch is kept as the error.
class ObjectReader {
public:
    // `error` belongs to the caller and is shared with the readers of nested objects. If the value
    // is not an object, the error set here makes every later get() return null.
    ObjectReader(const Json& json, std::string where, std::string& error)
        : json_(json), where_(std::move(where)), error_(error) {
        if (!json_.is_object()) fail(where_ + " must be a JSON object");
    }

    bool ok() const { return error_.empty(); }

    // Marks the key as known for finish() and returns its value. A missing key is an error, not a
    // default; null means an error is already recorded.
    const Json* get(const char* key) {
        if (!ok()) return nullptr;
        seen_.insert(key);
        auto it = json_.find(key);
        if (it == json_.end()) {
            fail(where_ + " lacks the key \"" + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    void int32(const char* key, std::int32_t& out) {
        const Json* v = get(key);
        if (!v) return;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type before narrowing: 3000000000 is reported as out of range. A
        // number written as 5.0 is a float and gets the "must be an integer" message.
        if (v->is_number_integer()) {
            bool fits = v->is_number_unsigned()
                            ? v->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                            : v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                  v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (fits) {
                out = static_cast<std::int32_t>(v->get<std::int64_t>());
                return;
            }
            fail(where_ + "." + key + " is outside the Int32 range");
            return;
        }
        fail(where_ + "." + key + " must be an integer");
    }

    void single(const char* key, float& out) {
        const Json* v = get(key);
        if (!v) return;
        if (v->is_number_float()) {
            out = v->get<float>();
        } else if (v->is_number_integer()) {
            out = v->is_number_unsigned() ? static_cast<float>(v->get<std::uint64_t>())
                                          : static_cast<float>(v->get<std::int64_t>());
        } else if (v->is_string() && v->get<std::string>() == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (v->is_string() && v->get<std::string>() == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (v->is_string() && v->get<std::string>() == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            fail(where_ + "." + key + " must be a number (or \"NaN\", \"Infinity\", \"-Infinity\")");
        }
    }

    void string(const char* key, std::string& out) {
        const Json* v = get(key);
        if (!v) return;
        if (!v->is_string()) {
            fail(where_ + "." + key + " must be a string");
            return;
        }
        out = v->get<std::string>();
    }

    // Null covers both a missing key and a value of another type, so callers need only test the
    // pointer.
    const Json* array(const char* key) {
        const Json* v = get(key);
        if (v && !v->is_array()) {
            fail(where_ + "." + key + " must be an array");
            return nullptr;
        }
        return v;
    }

    // Call after reading every member: rejects the keys that are not members.
    bool finish() {
        if (!ok()) return false;
        // Nested objects have been checked by their own readers; this loop looks only at the keys
        // of this one.
        for (const auto& [key, value] : json_.items()) {
            if (!seen_.count(key)) {
                fail(where_ + " has the unknown key \"" + key + "\"");
                return false;
            }
        }
        return true;
    }

    // Public because JsonMembers reports bad list elements through it.
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

private:
    const Json& json_;
    std::string where_;
    std::string& error_;
    std::set<std::string> seen_;
};

Result<Json> parse(std::string_view text) {
    // The last argument turns exceptions off, so malformed text gives a discarded value, which
    // becomes an Error here.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return Error{"invalid JSON"};
    return json;
}

template <class Record>
bool readObject(const Json& json, const std::string& where, Record& out, std::string& error);

// Reads the members of a record object, by the record's description.
struct JsonMembers {
    ObjectReader& in;
    const std::string& where;
    std::string& error;
    void operator()(const char* key, std::int32_t& value) { in.int32(key, value); }
    void operator()(const char* key, float& value) { in.single(key, value); }
    void operator()(const char* key, std::string& value) { in.string(key, value); }
    // Items are appended to what the list already holds, so the record passed in should be new.
    // The loop ends at the first bad item.
    void operator()(const char* key, ManagedList<std::string>& list) {
        const Json* items = in.array(key);
        for (std::size_t i = 0; items && i < items->size() && in.ok(); ++i) {
            const Json& item = (*items)[i];
            if (!item.is_string()) {
                in.fail(where + "." + key + "[" + std::to_string(i) + "] must be a string");
            } else {
                list.add(item.get<std::string>());
            }
        }
    }
    template <class Element>
    void operator()(const char* key, ManagedList<Element>& list) {
        const Json* items = in.array(key);
        for (std::size_t i = 0; items && i < items->size() && in.ok(); ++i) {
            Element element;
            // The nested reader writes to the same `error`, so its failure also makes in.ok()
            // false and ends this loop. The path grows with each level, giving messages such as
            // "PuzzleRankingData.Datas[2] must be a JSON object".
            if (readObject((*items)[i], where + "." + key + "[" + std::to_string(i) + "]", element, error))
                list.add(std::move(element));
        }
    }
};

template <class Record>
bool readObject(const Json& json, const std::string& where, Record& out, std::string& error) {
    ObjectReader in(json, where, error);
    JsonMembers members{in, where, error};
    Record::describe(out, members);
    // Unknown keys can be told apart only after describe() has asked for all the members.
    return in.finish();
}

}  // namespace

// to_chars without a precision gives the shortest text that reads back as the same float: 0.1f is
// "0.1", where widening to double first would expose extra digits. It writes no terminating zero,
// so the string is cut at `result.ptr`; 64 characters are ample for a float.
std::string shortestFloatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class Record>
std::string recordToJson(const Record& record) {
    return objectJson(record, 0) + "\n";
}

template <class Record>
Result<Record> recordFromJson(std::string_view text) {
    const std::string kind{Record::kClassName};
    auto json = parse(text);
    if (!json) return Error{kind + ": " + json.error().message};
    std::string error;
    Record record;
    // The class name starts the path as well as the prefix, so it appears twice in messages about
    // members. A partly filled record is dropped with the error.
    if (!readObject(*json, kind, record, error)) return Error{kind + ": " + error};
    return record;
}

// Both templates are defined in this source file, so each record type converted elsewhere needs
// its line below.
#define RINGSHOT_RECORD_JSON(Record)                          \
    template std::string recordToJson<Record>(const Record&); \
    template Result<Record> recordFromJson<Record>(std::string_view);
RINGSHOT_RECORD_JSON(BlockSetData)
RINGSHOT_RECORD_JSON(SettingData)
RINGSHOT_RECORD_JSON(RankingData)
RINGSHOT_RECORD_JSON(PuzzleRankingData)
#undef RINGSHOT_RECORD_JSON

}  // namespace ringshot
