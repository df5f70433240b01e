/*
 * Drives runRecordsCommand in process, with string streams in place of standard input, output and
 * error, so the exit code and both outputs can be checked as plain values. Expected encodings come
 * from encodeRecord, so the command is held to the record codec and not to stored text. The output
 * of one run is often the input of the next, which checks that encoding and decoding undo each
 * other.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/RecordsCommand.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

struct Run {
    int code;
    std::string out, err;
};

// The arguments start at the subcommand, with no program name before it. Streams are made anew for
// each call, so nothing carries over between runs.
Run run(std::vector<std::string> args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = runRecordsCommand(args, in, out, err);
    return {code, out.str(), err.str()};
}

TEST(RecordsCommand, DecodesBase64ToJson) {
    BlockSetData shop{5, {"Cube"}, "Cube"};
    // The added newline matters: encode ends its output with one, so decode has to accept it.
    auto r = run({"decode", "BlockSetData"}, encodeRecord(shop) + "\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\n  \"_coinCount\": 5,\n  \"UnlockedBlockList\": [\n    \"Cube\"\n  ],\n  "
              "\"_selectedBlockName\": \"Cube\"\n}\n");
    EXPECT_EQ(r.err, "");
}

TEST(RecordsCommand, EncodesJsonToBase64InBothForms) {
    const std::string json = R"({"name": "ABCD", "score": 120, "playtime": 65.5, "date": "2017/3/5"})";
    // 65.5 has an exact float value, so the decoded text can be searched for the same digits.
    RankingData row{"ABCD", 120, 65.5f, "2017/3/5"};
    auto exact = run({"encode", "RankingData"}, json);
    EXPECT_EQ(exact.code, 0) << exact.err;
    EXPECT_EQ(exact.out, encodeRecord(row) + "\n");
    auto whole = run({"encode", "RankingData", "--whole-buffer"}, json);
    EXPECT_EQ(whole.code, 0) << whole.err;
    EXPECT_EQ(whole.out, encodeRecord(row, StreamForm::wholeBuffer) + "\n");
    // Decoding gets no form argument, so it has to accept the whole-buffer form as it comes.
    auto back = run({"decode", "RankingData"}, whole.out);
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_NE(back.out.find("\"playtime\": 65.5"), std::string::npos);
}

TEST(RecordsCommand, EveryKindRoundTrips) {
    const char* json[] = {
        R"({"_coinCount": 1, "UnlockedBlockList": [], "_selectedBlockName": "Cube"})",
        R"({"MusicVolume": 0.5, "SFXVolume": 1})",
        R"({"name": "A", "score": 1, "playtime": 2, "date": "d"})",
        R"({"Datas": [{"name": "A", "score": 1, "playtime": 2, "date": "d"}]})",
    };
    // Entries pair with json by index, so a new kind needs an entry in both arrays and a higher
    // loop bound.
    const char* kinds[] = {"BlockSetData", "SettingData", "RankingData", "PuzzleRankingData"};
    for (int i = 0; i < 4; ++i) {
        auto encoded = run({"encode", kinds[i]}, json[i]);
        ASSERT_EQ(encoded.code, 0) << kinds[i] << encoded.err;
        auto decoded = run({"decode", kinds[i]}, encoded.out);
        ASSERT_EQ(decoded.code, 0) << kinds[i] << decoded.err;
        // The encoded texts are compared because the decoded JSON may be laid out differently from
        // the input.
        auto again = run({"encode", kinds[i]}, decoded.out);
        EXPECT_EQ(again.out, encoded.out) << kinds[i];
    }
}

TEST(RecordsCommand, BadInputExitsNonZeroWithOneLine) {
    // Code 1 marks input that could not be converted, code 2 arguments that were not understood.
    // The code 2 rows have empty input yet expect an argument message, so arguments must be
    // checked before input is read.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
        const char* error;
    } cases[] = {
        {{"decode", "BlockSetData"}, "not base64!", 1, "invalid base64"},
        {{"decode", "BlockSetData"}, "", 1, "standard input is empty"},
        {{"decode", "SettingData"}, encodeRecord(BlockSetData{}), 1, "root is not a SettingData record"},
        {{"decode", "PuzzleRankingData"},
         "AAEAAAD/////AQAAAAAAAAAL",
         1,
         "root object 1 is not in the stream"},
        {{"encode", "SettingData"}, "{\"MusicVolume\": 1}", 1, "lacks the key \"SFXVolume\""},
        {{"encode", "SettingData"}, "{oops", 1, "invalid JSON"},
        {{"decode", "Unknown"}, "", 2, "unknown KIND 'Unknown'"},
        {{"decode"}, "", 2, "expected 'decode KIND'"},
        {{"decode", "RankingData", "--whole-buffer"}, "", 2, "unexpected argument '--whole-buffer'"},
        {{"frobnicate", "RankingData"}, "", 2, "expected 'decode KIND'"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // The first newline must also be the last character: for "bad\n" both sides are 3. With
        // empty text both sides would wrap to the same huge value, but the check above already
        // rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(RecordsCommand, HelpDescribesTheKinds) {
    auto r = run({"--help"}, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("PuzzleRankingData"), std::string::npos);
}

}  // namespace
}  // namespace ringshot
