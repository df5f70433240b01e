/*
 * Checks the order in which RequestQueue hands out work: each job appends its label to a list when
 * it runs, and that list is compared with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leaderboard/server/RequestQueue.h"

namespace ringshot::test {
namespace {

// Jobs pushed in this order run cheap ones first, and within a lane one per client in turn.
TEST(RequestQueue, CheapRequestsFirstAndClientsTakeTurns) {
    using Lane = RequestQueue::Lane;
    struct Pushed {
        Lane lane;
        const char* client;
        const char* job;
    };
    const std::vector<Pushed> pushed = {
        {Lane::pages, "flood", "page 1"},  {Lane::pages, "flood", "page 2"},
        {Lane::pages, "flood", "page 3"},  {Lane::pages, "player", "page 4"},
        {Lane::cheap, "flood", "write 5"}, {Lane::cheap, "player", "me 6"},
        {Lane::cheap, "flood", "write 7"}, {Lane::cheap, "flood", "write 8"},
        {Lane::cheap, "other", "me 9"},
    };
    RequestQueue queue;
    std::vector<std::string> ran;
    // The job's label is copied into the closure, while ran is shared by reference and must
    // outlive the queued jobs.
    for (const Pushed& p : pushed)
        queue.push(p.lane, p.client, [&ran, job = p.job] { ran.emplace_back(job); });
    EXPECT_EQ(queue.size(), pushed.size());
    for (std::size_t i = 0; i < pushed.size(); ++i) queue.runNext();

    // In the cheap lane flood, player and other get one turn each (5, 6, 9) before flood's
    // remaining 7 and 8; among the pages, player's 4 overtakes flood's 2 and 3.
    const std::vector<std::string> expected = {"write 5", "me 6",   "me 9",   "write 7", "write 8",
                                               "page 1",  "page 4", "page 2", "page 3"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(queue.size(), 0u);
    queue.runNext();  // nothing due: nothing runs
    EXPECT_EQ(ran.size(), pushed.size());
}

}  // namespace
}  // namespace ringshot::test
