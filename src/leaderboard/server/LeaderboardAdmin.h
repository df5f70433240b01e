#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "leaderboard/service/LeaderboardStore.h"

namespace ringshot {

// The operator's commands on a leaderboard database, run beside (or without) a serving process:
//   remove-entry USER_ID [BOARD]   delete the user's entry (board MAINSCORE if not given)
//   ban USER_ID                    refuse the device's writes from now on
//   unban USER_ID
class LeaderboardAdmin {
public:
    static constexpr const char* kUsage =
        "  remove-entry USER_ID [BOARD]  delete a user's entry (BOARD defaults to MAINSCORE)\n"
        "  ban USER_ID                   refuse the device's writes from now on\n"
        "  unban USER_ID                 accept its writes again\n";

    // Returns the exit code: 0 done, 1 nothing to change (no such user or entry), 2 a usage error.
    static int run(LeaderboardStore& store, const std::vector<std::string>& words, std::ostream& out,
                   std::ostream& errors);
};

}  // namespace ringshot
