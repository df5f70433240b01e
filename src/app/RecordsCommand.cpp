/*
 * Converts one saved record between Base64 text and JSON for the command line. A table pairs each
 * KIND name with a decoder and an encoder made from one template, so once a row is picked the
 * command works without knowing the record type. The whole argument list is checked before
 * standard input is read. The trimmed input then goes through the chosen function, and the result
 * goes to `out` or a one-line message to `err`.
 */
#include "app/RecordsCommand.h"

#include <functional>
#include <iostream>
#include <iterator>
#include <string_view>

#include "storage/RecordCodec.h"
#include "storage/RecordJson.h"

namespace ringshot {

namespace {

constexpr const char* kUsage =
    "usage: ringshot records decode KIND                  (Base64 on stdin, JSON on stdout)\n"
    "       ringshot records encode KIND [--whole-buffer] (JSON on stdin, Base64 on stdout)\n"
    "KIND: BlockSetData (\"SHOPDATA\"), SettingData (\"SETTING_DATA\"), RankingData (\"BEST_SCORE\", "
    "leaderboard\n"
    "extra data), PuzzleRankingData (\"RANKING_DATA\"). --whole-buffer writes the runtime's whole "
    "memory-stream\n"
    "buffer (zero padding after the stream), the form of \"BEST_SCORE\" and the leaderboard's extra data.\n"
    "Lists encoded from JSON get the capacity and change counter of a new list the elements were added to.\n";

// Both functions take and return text, which hides the record type and lets four different types
// share one array.
struct Kind {
    const char* name;
    std::function<Result<std::string>(std::string_view base64)> decode;
    std::function<Result<std::string>(std::string_view json, StreamForm form)> encode;
};

template <class Record>
Kind kind(const char* name) {
    return Kind{name,
                [](std::string_view base64) -> Result<std::string> {
                    // An error of the first stage is returned unchanged, so the second stage only
                    // ever sees a record that parsed.
                    auto record = decodeRecord<Record>(base64);
                    if (!record) return record.error();
                    return recordToJson(*record);
                },
                [](std::string_view json, StreamForm form) -> Result<std::string> {
                    auto record = recordFromJson<Record>(json);
                    if (!record) return record.error();
                    return encodeRecord(*record, form);
                }};
}

// The result is a view into the caller's text, which must outlive it. For " ab\n" the first kept
// index is 1 and the last is 2, giving substr(1, 2), "ab".
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Keeps a failure on one line even when the message has breaks; "\r\n" becomes two spaces.
std::string oneLine(std::string message) {
    for (char& c : message) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return message;
}

}  // namespace

int runRecordsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    static const Kind kinds[] = {kind<BlockSetData>("BlockSetData"), kind<SettingData>("SettingData"),
                                 kind<RankingData>("RankingData"),
                                 kind<PuzzleRankingData>("PuzzleRankingData")};
    if (args.size() < 2 || (args[0] != "decode" && args[0] != "encode")) {
        err << "ringshot records: expected 'decode KIND' or 'encode KIND [--whole-buffer]' (see records "
               "--help)\n";
        return 2;
    }
    const Kind* selected = nullptr;
    for (const auto& k : kinds) {
        if (args[1] == k.name) selected = &k;
    }
    if (!selected) {
        err << "ringshot records: unknown KIND '" << args[1]
            << "' (BlockSetData, SettingData, RankingData or PuzzleRankingData)\n";
        return 2;
    }
    bool decode = args[0] == "decode";
    StreamForm form = StreamForm::exactBytes;
    // Options start after the verb and KIND. The flag is refused for decode, because the form only
    // matters when writing.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (!decode && args[i] == "--whole-buffer") {
            form = StreamForm::wholeBuffer;
        } else {
            err << "ringshot records: unexpected argument '" << args[i] << "' (see records --help)\n";
            return 2;
        }
    }
    std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // `text` points into `input`, so `input` has to stay alive and unchanged until the conversion
    // is done.
    std::string_view text = trimmed(input);
    if (text.empty()) {
        err << "ringshot records: standard input is empty; expected "
            << (decode ? "Base64 text" : "a JSON object") << "\n";
        return 1;
    }
    auto result = decode ? selected->decode(text) : selected->encode(text, form);
    if (!result) {
        err << "ringshot records: " << oneLine(result.error().message) << "\n";
        return 1;
    }
    out << *result;
    if (!decode) out << "\n";
    // The stream's state covers the writes above, so a write it reported as failed gives exit code
    // 1.
    return out ? 0 : 1;
}

}  // namespace ringshot
