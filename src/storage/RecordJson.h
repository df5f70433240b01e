#pragma once

#include <string>
#include <string_view>

#include "common/RankingData.h"
#include "storage/BlockSetData.h"
#include "storage/PuzzleRankingData.h"
#include "storage/Result.h"
#include "storage/SettingData.h"

namespace ringshot {

// The JSON form of the records for players and support (`ringshot records`): one object whose keys are
// the record's member names in order; lists are arrays (of strings, or of row objects for `Datas`).
// Floats are written with the shortest text that reads back to the same single-precision value; the
// non-finite ones, which JSON lacks, as the strings "NaN", "Infinity" and "-Infinity", and negative zero
// as -0.0. The list state (capacity, change counter) is not part of the JSON: a list read from JSON is
// the list the runtime would have after adding the elements in order to a new list.
// (Both exist for the four records, instantiated in RecordJson.cpp; the members come from each record's
// description, RecordDescription.h.)
template <class Record>
std::string recordToJson(const Record& record);

// Strict: every member must be present with its JSON type (integers within Int32, floats within Single),
// and no other key is allowed. The error names the offending key.
template <class Record>
Result<Record> recordFromJson(std::string_view json);

// The shortest decimal text that reads back to `value` (std::to_chars), as used in the JSON form.
std::string shortestFloatText(float value);

}  // namespace ringshot
