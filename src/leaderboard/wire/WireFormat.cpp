/*
 * Converts between the records and JSON text, with each encoder paired to a decoder that reads the
 * same keys. Decoders first pass the body through parse, then pull out fields with the read
 * helpers, and return the first problem as an error instead of throwing; decodeError alone takes
 * any body and always yields a message. They check shape and type, while most value limits, such
 * as name rules and the score range, are left to InputRules. Unknown keys are ignored.
 */
#include "leaderboard/wire/WireFormat.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "leaderboard/wire/InputRules.h"
#include "storage/Base64.h"

namespace ringshot {
namespace {

using nlohmann::json;

ApiError malformed(std::string what) {
    return ApiError{ApiStatus::badRequest, "malformed request: " + what};
}

ApiResult<json> parse(std::string_view body) {
    // The final false turns parse exceptions off: bad text gives a discarded value, which the next
    // line tests for.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return malformed("the body is not a JSON object");
    return value;
}

std::string idText(std::uint64_t id) {
    return std::to_string(id);
}

bool readId(const json& object, const char* key, std::uint64_t& id) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    const std::string& text = it->get_ref<const std::string&>();
    // from_chars takes no leading space or plus sign, and fails on a value past 64 bits. It stops
    // at the first non-digit, so "12a" is caught by the end comparison. The caller's id may
    // already be overwritten when this returns false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool readString(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool readInteger(const json& object, const char* key, std::int64_t& out) {
    const auto it = object.find(key);
    // A number written with a fraction or exponent, such as 5.0, is stored as floating point and
    // refused.
    if (it == object.end() || !it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned. Without this test 9223372036854775808
    // would turn negative in the conversion below.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    out = it->get<std::int64_t>();
    return true;
}

json profileJson(const UserProfile& user) {
    return json{{"userId", idText(user.id)}, {"displayName", user.displayName}};
}

ApiResult<UserProfile> profileFrom(const json& object) {
    // The banned flag is not in the JSON, so a decoded profile keeps the default false whatever
    // the server knows.
    UserProfile user;
    if (!readId(object, "userId", user.id)) return malformed("userId");
    if (!readString(object, "displayName", user.displayName)) return malformed("displayName");
    return user;
}

}  // namespace

std::string WireFormat::encodeRegisterRequest(std::string_view displayName) {
    // The inner pair starts with a string, so the library builds an object, not an array. dump
    // throws on text that is not valid UTF-8, so the name must be valid before it gets here.
    return json{{"displayName", std::string(displayName)}}.dump();
}

ApiResult<std::string> WireFormat::decodeRegisterRequest(std::string_view body) {
    auto object = parse(body);
    if (!object) return object.error();
    std::string name;
    // An empty string passes here; only the type is checked.
    if (!readString(*object, "displayName", name)) return malformed("displayName must be a string");
    return name;
}

std::string WireFormat::encodeRegistration(const UserProfile& user, std::string_view token) {
    // The token is added beside the profile's own keys, which lets decodeRegistration reuse
    // profileFrom.
    json object = profileJson(user);
    object["token"] = std::string(token);
    return object.dump();
}

ApiResult<WireFormat::Registration> WireFormat::decodeRegistration(std::string_view body) {
    auto object = parse(body);
    if (!object) return object.error();
    auto user = profileFrom(*object);
    if (!user) return user.error();
    Registration registration{*user, {}};
    if (!readString(*object, "token", registration.token)) return malformed("token");
    return registration;
}

std::string WireFormat::encodeProfile(const UserProfile& user) {
    return profileJson(user).dump();
}

ApiResult<UserProfile> WireFormat::decodeProfile(std::string_view body) {
    auto object = parse(body);
    if (!object) return object.error();
    return profileFrom(*object);
}

std::string WireFormat::encodePage(const EntryPage& page) {
    // Made an array explicitly: a default json value is null, and an empty page would then be
    // refused by decodePage.
    json entries = json::array();
    for (const EntryRecord& entry : page.entries) {
        entries.push_back(json{{"rank", entry.rank},
                               {"userId", idText(entry.userId)},
                               {"displayName", entry.displayName},
                               {"score", entry.score},
                               {"timestamp", entry.timestampMs},
                               {"extraData", base64Encode(entry.extraData)}});
    }
    return json{{"entries", std::move(entries)}, {"total", page.total}}.dump();
}

ApiResult<EntryPage> WireFormat::decodePage(std::string_view body) {
    auto object = parse(body);
    if (!object) return object.error();
    EntryPage page;
    if (!readInteger(*object, "total", page.total)) return malformed("total");
    const auto list = object->find("entries");
    if (list == object->end() || !list->is_array()) return malformed("entries");
    // One bad entry refuses the whole page, so a caller never gets a partial list. Ranks, their
    // order and the total are not compared with each other.
    for (const json& item : *list) {
        if (!item.is_object()) return malformed("entries");
        EntryRecord entry;
        std::string extra;
        if (!readInteger(item, "rank", entry.rank) || !readId(item, "userId", entry.userId) ||
            !readString(item, "displayName", entry.displayName) || !readInteger(item, "score", entry.score) ||
            !readInteger(item, "timestamp", entry.timestampMs) || !readString(item, "extraData", extra)) {
            return malformed("an entry lacks a field");
        }
        auto bytes = base64Decode(extra);
        if (!bytes) return malformed("extraData is not Base64");
        entry.extraData = std::move(*bytes);
        page.entries.push_back(std::move(entry));
    }
    return page;
}

std::string WireFormat::encodeWriteRequest(const WriteRequest& request) {
    return json{{"score", request.score},
                {"extraData", base64Encode(request.extraData)},
                {"forceUpdate", request.forceUpdate}}
        .dump();
}

ApiResult<WireFormat::WriteRequest> WireFormat::decodeWriteRequest(std::string_view body) {
    auto object = parse(body);
    if (!object) return object.error();
    WriteRequest request;
    if (!readInteger(*object, "score", request.score)) return malformed("score must be an integer");
    std::string extra;
    // A missing key means no extra data. A present key must hold a string, so an explicit null is
    // refused.
    if (object->contains("extraData")) {
        if (!readString(*object, "extraData", extra)) return malformed("extraData must be a Base64 string");
        // Base64 turns each started group of 3 bytes into 4 characters: (4096 + 2) / 3 * 4 = 5464.
        // This bounds the decoding work and is not the exact limit, since 5464 characters without
        // padding hold 4098 bytes.
        constexpr std::size_t kLongestText = (InputRules::kMaxExtraDataBytes + 2) / 3 * 4;
        if (extra.size() > kLongestText) {
            // The size is estimated from the text. The shortest text to get here, 5465 characters,
            // gives 5465 / 4 * 3 = 4098, already above 4096, so the check always returns a reason
            // to dereference. Changing either formula must keep that true.
            return ApiError{ApiStatus::badRequest, *InputRules::checkExtraDataSize(extra.size() / 4 * 3)};
        }
        auto bytes = base64Decode(extra);
        if (!bytes) return malformed("extraData is not Base64");
        request.extraData = std::move(*bytes);
    }
    // Optional as well: without the key the request keeps its default of false. The numbers 0 and
    // 1 are not taken as booleans.
    const auto force = object->find("forceUpdate");
    if (force != object->end()) {
        if (!force->is_boolean()) return malformed("forceUpdate must be true or false");
        request.forceUpdate = force->get<bool>();
    }
    return request;
}

std::string WireFormat::encodeWritten(bool written) {
    return json{{"written", written}}.dump();
}

ApiResult<bool> WireFormat::decodeWritten(std::string_view body) {
    auto object = parse(body);
    if (!object) return object.error();
    const auto it = object->find("written");
    if (it == object->end() || !it->is_boolean()) return malformed("written");
    return it->get<bool>();
}

std::string WireFormat::encodeError(std::string_view message) {
    return json{{"error", std::string(message)}}.dump();
}

std::string WireFormat::decodeError(std::string_view body, int status) {
    // The body may be empty or not JSON at all. A discarded value is not an object, so it falls
    // through to the wording by status.
    json object = json::parse(body, nullptr, false);
    if (object.is_object()) {
        const auto it = object.find("error");
        if (it != object.end() && it->is_string()) return it->get<std::string>();
    }
    if (status == 413) return "the request is larger than the server accepts";
    // An empty body with status 502 gives "the leaderboard server answered HTTP 502".
    return "the leaderboard server answered HTTP " + std::to_string(status);
}

}  // namespace ringshot
