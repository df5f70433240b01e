#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ringshot {

// `ringshot records decode KIND` and `ringshot records encode KIND [--whole-buffer]`: converts a saved
// record between its preference-store text (Base64 of the MS-NRBF stream) and JSON, for players and
// support. KIND is BlockSetData, SettingData, RankingData or PuzzleRankingData. `args` are the arguments
// after "records". Returns the exit code: 0 on success, 1 for bad input, 2 for a bad command line; every
// failure writes one line to `err`.
int runRecordsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err);

}  // namespace ringshot
