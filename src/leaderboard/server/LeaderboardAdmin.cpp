/*
 * Carries out one operator command by checking its words, making a single store call and turning
 * the result into a message and an exit code. Wrong usage is refused before the store is touched.
 * Success is written to out, and everything else, including a failure thrown by the store, to
 * errors.
 */
#include "leaderboard/server/LeaderboardAdmin.h"

#include <charconv>

#include "leaderboard/wire/InputRules.h"

namespace ringshot {
namespace {

// Takes only a whole decimal number above zero. from_chars refuses a minus sign for an unsigned
// type, and the end test refuses "12x".
bool userId(const std::string& text, std::uint64_t& id) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && id > 0;
}

}  // namespace

int LeaderboardAdmin::run(LeaderboardStore& store, const std::vector<std::string>& words, std::ostream& out,
                          std::ostream& errors) {
    const std::string command = words.empty() ? "" : words[0];
    std::uint64_t id = 0;
    const bool removing = command == "remove-entry";
    // Counts the command word too: "remove-entry 7 MAINSCORE" is three words.
    const std::size_t most = removing ? 3 : 2;
    // The size tests must stay ahead of userId, which reads words[1].
    if ((!removing && command != "ban" && command != "unban") || words.size() < 2 || words.size() > most ||
        !userId(words[1], id)) {
        errors << "usage: ringshot-leaderboard admin COMMAND [store options]\n" << kUsage;
        return 2;
    }
    try {
        if (removing) {
            const std::string board = words.size() == 3 ? words[2] : "MAINSCORE";
            // Checked first so that a malformed name exits with 2 instead of being reported as a
            // missing entry.
            if (auto problem = InputRules::checkBoardName(board)) {
                errors << *problem << "\n";
                return 2;
            }
            if (!store.removeEntry(board, id)) {
                errors << "user " << id << " has no entry on " << board << "\n";
                return 1;
            }
            out << "removed the entry of user " << id << " from " << board << "\n";
            return 0;
        }
        const bool banned = command == "ban";
        if (!store.setBanned(id, banned)) {
            errors << "there is no user " << id << "\n";
            return 1;
        }
        out << "user " << id << (banned ? " is banned: its writes are refused" : " may write again") << "\n";
        return 0;
    } catch (const LeaderboardStoreError& failure) {
        errors << failure.what() << "\n";
        return 1;
    }
}

}  // namespace ringshot
