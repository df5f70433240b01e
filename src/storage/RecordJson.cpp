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

std::string quoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string floatJson(float value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    if (value == 0.0f && std::signbit(value)) return "-0.0";
    return shortestFloatText(value);
}

class ObjectWriter {
public:
    explicit ObjectWriter(int indent) : indent_(indent) {}
    ObjectWriter& field(const char* key, const std::string& jsonValue) {
        text_ += first_ ? "{\n" : ",\n";
        first_ = false;
        text_ += std::string(static_cast<std::size_t>(indent_ + 2), ' ') + quoted(key) + ": " + jsonValue;
        return *this;
    }
    std::string finish() {
        if (first_) return "{}";
        return text_ + "\n" + std::string(static_cast<std::size_t>(indent_), ' ') + "}";
    }

private:
    int indent_;
    bool first_ = true;
    std::string text_;
};

std::string rowJson(const RankingData& row, int indent) {
    return ObjectWriter(indent)
        .field("name", quoted(row.name))
        .field("score", std::to_string(row.score))
        .field("playtime", floatJson(row.playtime))
        .field("date", quoted(row.date))
        .finish();
}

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

// Reads the members of one JSON object, checking their types; the first mismatch is kept as the error.
class ObjectReader {
public:
    ObjectReader(const Json& json, std::string where, std::string& error)
        : json_(json), where_(std::move(where)), error_(error) {
        if (!json_.is_object()) fail(where_ + " must be a JSON object");
    }

    bool ok() const { return error_.empty(); }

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
        for (const auto& [key, value] : json_.items()) {
            if (!seen_.count(key)) {
                fail(where_ + " has the unknown key \"" + key + "\"");
                return false;
            }
        }
        return true;
    }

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
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return Error{"invalid JSON"};
    return json;
}

bool readRow(const Json& json, const std::string& where, RankingData& row, std::string& error) {
    ObjectReader in(json, where, error);
    in.string("name", row.name);
    in.int32("score", row.score);
    in.single("playtime", row.playtime);
    in.string("date", row.date);
    return in.finish();
}

template <class Record, class Fn>
Result<Record> fromJson(std::string_view text, const char* kind, Fn fn) {
    auto json = parse(text);
    if (!json) return Error{std::string(kind) + ": " + json.error().message};
    std::string error;
    Record record;
    if (!fn(*json, record, error)) return Error{std::string(kind) + ": " + error};
    return record;
}

}  // namespace

std::string shortestFloatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <>
std::string recordToJson<BlockSetData>(const BlockSetData& r) {
    return ObjectWriter(0)
               .field("_coinCount", std::to_string(r._coinCount))
               .field("UnlockedBlockList",
                      arrayJson(r.UnlockedBlockList, 2, [](const std::string& s, int) { return quoted(s); }))
               .field("_selectedBlockName", quoted(r._selectedBlockName))
               .finish() +
           "\n";
}

template <>
std::string recordToJson<SettingData>(const SettingData& r) {
    return ObjectWriter(0)
               .field("MusicVolume", floatJson(r.MusicVolume))
               .field("SFXVolume", floatJson(r.SFXVolume))
               .finish() +
           "\n";
}

template <>
std::string recordToJson<RankingData>(const RankingData& r) {
    return rowJson(r, 0) + "\n";
}

template <>
std::string recordToJson<PuzzleRankingData>(const PuzzleRankingData& r) {
    return ObjectWriter(0).field("Datas", arrayJson(r.Datas, 2, rowJson)).finish() + "\n";
}

template <>
Result<BlockSetData> recordFromJson<BlockSetData>(std::string_view text) {
    return fromJson<BlockSetData>(
        text, "BlockSetData", [](const Json& json, BlockSetData& out, std::string& error) {
            ObjectReader in(json, "BlockSetData", error);
            in.int32("_coinCount", out._coinCount);
            if (const Json* list = in.array("UnlockedBlockList")) {
                for (std::size_t i = 0; i < list->size() && in.ok(); ++i) {
                    const Json& item = (*list)[i];
                    if (!item.is_string()) {
                        in.fail("BlockSetData.UnlockedBlockList[" + std::to_string(i) + "] must be a string");
                    } else {
                        out.UnlockedBlockList.add(item.get<std::string>());
                    }
                }
            }
            in.string("_selectedBlockName", out._selectedBlockName);
            return in.finish();
        });
}

template <>
Result<SettingData> recordFromJson<SettingData>(std::string_view text) {
    return fromJson<SettingData>(text, "SettingData",
                                 [](const Json& json, SettingData& out, std::string& error) {
                                     ObjectReader in(json, "SettingData", error);
                                     in.single("MusicVolume", out.MusicVolume);
                                     in.single("SFXVolume", out.SFXVolume);
                                     return in.finish();
                                 });
}

template <>
Result<RankingData> recordFromJson<RankingData>(std::string_view text) {
    return fromJson<RankingData>(text, "RankingData",
                                 [](const Json& json, RankingData& out, std::string& error) {
                                     return readRow(json, "RankingData", out, error);
                                 });
}

template <>
Result<PuzzleRankingData> recordFromJson<PuzzleRankingData>(std::string_view text) {
    return fromJson<PuzzleRankingData>(
        text, "PuzzleRankingData", [](const Json& json, PuzzleRankingData& out, std::string& error) {
            ObjectReader in(json, "PuzzleRankingData", error);
            if (const Json* rows = in.array("Datas")) {
                for (std::size_t i = 0; i < rows->size() && in.ok(); ++i) {
                    RankingData row;
                    if (readRow((*rows)[i], "PuzzleRankingData.Datas[" + std::to_string(i) + "]", row,
                                error)) {
                        out.Datas.add(std::move(row));
                    }
                }
            }
            return in.finish();
        });
}

}  // namespace ringshot
