// The public leaderboard page in a real headless chromium, against a real server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "leaderboard/BrowserSession.h"
#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerRig.h"

namespace ringshot::test {
namespace {

class PublicPageBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why =
            rig.setUp({"--registration-burst", "1000", "--write-burst", "1000", "--read-burst", "10000"});
        ASSERT_TRUE(why.empty()) << why;
    }

    std::optional<RawConnection::Response> exchange(const std::string& request) {
        RawConnection connection;
        if (!connection.connect(rig.port()) || !connection.send(request)) return std::nullopt;
        return connection.readResponse();
    }

    // Registers a player and writes its score.
    void seed(const std::string& name, int score) {
        auto reply = exchange(
            RawConnection::request("POST", "/v1/devices", nlohmann::json{{"displayName", name}}.dump()));
        ASSERT_TRUE(reply && reply->status == 201) << (reply ? reply->body : "no answer");
        const auto body = nlohmann::json::parse(reply->body);
        const std::string authorization = "Authorization: Bearer " + body["userId"].get<std::string>() + ":" +
                                          body["token"].get<std::string>() + "\r\n";
        reply = exchange(RawConnection::request(
            "POST", "/v1/leaderboards/MAINSCORE/entries",
            nlohmann::json{{"score", score}, {"extraData", ""}, {"forceUpdate", false}}.dump(),
            authorization));
        ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no answer");
    }

    // Where the screenshots go: $RINGSHOT_PAGE_SCREENSHOTS to keep them, else the rig's folder.
    std::filesystem::path shot(const std::string& name) const {
        const char* folder = std::getenv("RINGSHOT_PAGE_SCREENSHOTS");
        return (folder ? std::filesystem::path(folder) : rig.folder()) / name;
    }

    ServerRig rig{ServerStore::sqlite};
};

// The markup a hostile player might choose as a name: it would set a flag if it ever ran.
constexpr const char* kMarkupName = "<img src=x onerror=pwned=1><b>B";

std::string rowText(int row, int column) {
    return "document.querySelectorAll('#rows tr')[" + std::to_string(row) + "]?.children[" +
           std::to_string(column) + "]?.textContent";
}

TEST_F(PublicPageBrowserTest, ShowsTheTopSearchesANameAndShowsMarkupAsText) {
    // 120 players, Player1 on top; the markup name in the middle of the board.
    for (int i = 1; i <= 120; ++i) {
        ASSERT_NO_FATAL_FAILURE(seed(i == 60 ? kMarkupName : "Player" + std::to_string(i), 10000 - 10 * i));
    }

    BrowserSession browser;
    const std::string why = browser.start(rig.folder() / "chromium", 1280, 720);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(browser.navigate(rig.url() + "/?refresh=1"));
    ASSERT_TRUE(browser.waitFor("document.querySelectorAll('#rows tr').length === 100"))
        << browser.evaluate("document.body.innerText");
    EXPECT_EQ(browser.evaluate(rowText(0, 0)), "1");
    EXPECT_EQ(browser.evaluate(rowText(0, 1)), "Player1");
    EXPECT_EQ(browser.evaluate(rowText(0, 2)), "9990");
    EXPECT_EQ(browser.evaluate(rowText(99, 1)), "Player100");
    EXPECT_EQ(browser.evaluate("document.getElementById('total').textContent"), "120 players");
    // The markup name, where it ranks, is its characters and nothing else.
    EXPECT_EQ(browser.evaluate(rowText(59, 1)), kMarkupName);
    EXPECT_TRUE(browser.screenshot(shot("leaderboard-page-top.png")));

    // The page follows the board without a reload: a marker set on this document survives.
    browser.evaluate("window.sameDocument = true");
    ASSERT_NO_FATAL_FAILURE(seed("Newcomer", 20000));
    EXPECT_TRUE(
        browser.waitFor("document.querySelector('#rows tr')?.children[1]?.textContent === 'Newcomer'"));
    EXPECT_EQ(browser.evaluate("window.sameDocument"), true);

    // The search shows the page around the player, the player marked.
    browser.evaluate(
        "document.getElementById('name').value = 'Player110';"
        "document.querySelector('#search button[type=submit]').click()");
    ASSERT_TRUE(browser.waitFor("document.querySelector('#rows tr.found')"));
    EXPECT_EQ(browser.evaluate("document.querySelector('#rows tr.found').children[0].textContent"), "111");
    EXPECT_EQ(browser.evaluate("document.querySelector('#rows tr.found').children[1].textContent"),
              "Player110");
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('#rows tr').length"), 21);

    browser.evaluate("document.getElementById('name').value = " + nlohmann::json(kMarkupName).dump() +
                     ";"
                     "document.querySelector('#search button[type=submit]').click()");
    ASSERT_TRUE(browser.waitFor("document.querySelector('#rows tr.found')?.dataset.rank === '61'"));
    EXPECT_EQ(browser.evaluate("document.querySelector('#rows tr.found td.name').textContent"), kMarkupName);
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('#rows img, #rows b').length"), 0);
    EXPECT_EQ(browser.evaluate("typeof window.pwned"), "undefined");
    EXPECT_TRUE(browser.screenshot(shot("leaderboard-page-search.png")));

    // A name nobody has says so and shows no stale rows.
    browser.evaluate(
        "document.getElementById('name').value = 'Nobody';"
        "document.querySelector('#search button[type=submit]').click()");
    EXPECT_TRUE(
        browser.waitFor("document.getElementById('status').textContent.includes('no player of that name')"));
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('#rows tr').length"), 0);
}

TEST_F(PublicPageBrowserTest, FitsTheWindowWithoutSidewaysScrollingAtBothSizes) {
    // A name as wide as the rules allow, without a space to break at.
    ASSERT_NO_FATAL_FAILURE(seed(std::string(32, 'W'), 500));
    ASSERT_NO_FATAL_FAILURE(seed("Player", 400));
    const struct {
        int width;
        int height;
        const char* screenshot;
    } sizes[] = {{1280, 720, "leaderboard-page-1280.png"},
                 {1920, 1080, "leaderboard-page-1920.png"},
                 {360, 640, nullptr}};
    for (const auto& size : sizes) {
        BrowserSession browser;
        const std::string why =
            browser.start(rig.folder() / ("chromium" + std::to_string(size.width)), size.width, size.height);
        ASSERT_TRUE(why.empty()) << why;
        ASSERT_TRUE(browser.navigate(rig.url() + "/"));
        ASSERT_TRUE(browser.waitFor("document.querySelectorAll('#rows tr').length === 2")) << size.width;
        EXPECT_EQ(browser.evaluate("document.documentElement.scrollWidth <= window.innerWidth"), true)
            << size.width;
        if (size.screenshot) {
            EXPECT_TRUE(browser.screenshot(shot(size.screenshot)));
        }
    }
}

}  // namespace
}  // namespace ringshot::test
