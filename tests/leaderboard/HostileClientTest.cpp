// The leaderboard server as an attacker meets it: a real server process on loopback, over SQLite and
// over PostgreSQL, driven through raw sockets.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerRig.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Kibibytes of a /proc/PID/status field (VmRSS, VmHWM).
long memoryKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match, so a longer field name with the same beginning is not
        // taken. stol skips the blanks before the number and stops at the unit after it.
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    // A process that has gone has no status file, and one without the field ends here too; callers
    // can tell -1 from a real size.
    return -1;
}

// A gzip member of `size` zero bytes: a few KiB that would inflate to the full size.
std::string gzipOfZeros(std::size_t size) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string zeros(size, '\0');
    // With deflateBound's worst-case size as room, the single Z_FINISH call below can take all the
    // input and complete the stream.
    std::string out(deflateBound(&stream, size), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One piece of a chunked body: the size in hex, the data, and a line break after each. 65536 bytes
// are announced as "10000". Empty data would produce "0" and so end the body.
std::string chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class HostileClientTest : public ::testing::TestWithParam<ServerStore> {
protected:
    // Generous limits but for those a test sets (a later flag wins).
    void start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments{"--registration-burst", "1000", "--read-burst", "1000",
                                           "--write-burst",        "20"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        rig = std::make_unique<ServerRig>(GetParam());
        const std::string why = rig->setUp(std::move(arguments));
        if (!why.empty()) {
            // SQLite must always come up. A PostgreSQL that cannot be set up merely skips the
            // test, unless RINGSHOT_REQUIRE_POSTGRES is set, to whatever value, and turns that
            // into a failure.
            if (GetParam() == ServerStore::sqlite || std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
    }

    // A failed connect is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The connection is handed back either way, and a caller notices the failure
    // again at its send or read.
    RawConnection connect(const std::string& source = "127.0.0.1") {
        RawConnection connection;
        EXPECT_TRUE(connection.connect(rig->port(), source)) << "from " << source;
        return connection;
    }

    // One request on a fresh connection.
    std::optional<RawConnection::Response> exchange(const std::string& request,
                                                    const std::string& source = "127.0.0.1") {
        RawConnection connection = connect(source);
        if (!connection.send(request)) return std::nullopt;
        return connection.readResponse();
    }

    // The name goes through the JSON library, so quotes and control characters in it arrive
    // escaped. Tests that need exact bytes on the wire build the body themselves.
    std::optional<RawConnection::Response> registerFrom(const std::string& source,
                                                        const std::string& name = "Ann") {
        return exchange(
            RawConnection::request("POST", "/v1/devices", nlohmann::json{{"displayName", name}}.dump()),
            source);
    }

    // "Authorization: Bearer id:token" for a new device.
    std::string authorizationFor(const std::string& name) {
        auto reply = registerFrom("127.0.0.1", name);
        EXPECT_TRUE(reply && reply->status == 201) << (reply ? reply->body : "no answer");
        if (!reply || reply->status != 201) return {};
        const auto body = nlohmann::json::parse(reply->body);
        // The closing line break makes this a complete header line, which can be pasted into a raw
        // head or, as one test does, into a trailer.
        return "Authorization: Bearer " + body["userId"].get<std::string>() + ":" +
               body["token"].get<std::string>() + "\r\n";
    }

    // Sends `head` and then `stream` until the server stops taking it, while reading the answer.
    std::optional<RawConnection::Response> upload(const std::string& source, const std::string& head,
                                                  const std::function<std::string()>& nextPiece) {
        // Sending runs on a second thread because the server may answer long before the body is
        // complete. With one thread, a send blocked on full buffers would keep the answer from
        // being read.
        RawConnection connection = connect(source);
        std::atomic<bool> done{false};
        std::thread sender([&] {
            if (!connection.send(head)) return;
            while (!done) {
                const std::string piece = nextPiece();
                // An empty piece means the body is finished. A refused send usually means the
                // server has closed, which is an expected outcome here and no failure.
                if (piece.empty() || !connection.send(piece)) return;
            }
        });
        auto reply = connection.readResponse(10s);
        done = true;
        // Shutting the socket down wakes a sender that is blocked in send(); without it the join
        // could hang. The flag is set first so that a sender between two pieces stops as well, and
        // the join comes before the connection it uses goes out of scope.
        shutdown(connection.fd(), SHUT_RDWR);
        sender.join();
        return reply;
    }

    std::unique_ptr<ServerRig> rig;
};

// The name function makes the runs end in /Sqlite and /Postgres instead of /0 and /1, so a test
// filter can select one store.
INSTANTIATE_TEST_SUITE_P(Stores, HostileClientTest,
                         ::testing::Values(ServerStore::sqlite, ServerStore::postgres), [](const auto& info) {
                             return info.param == ServerStore::sqlite ? "Sqlite" : "Postgres";
                         });

// Eleven uploads run at once, each from its own address. Each must be answered with the right
// refusal, and the server's peak memory shows whether it kept the bodies while deciding.
TEST_P(HostileClientTest, OversizedBodiesAreRefusedHoweverFramedAndTheServerStaysSmall) {
    start();
    // Taken before any upload, as the base from which the growth is measured at the end.
    const long idle = memoryKiB(rig->process().pid(), "VmRSS");
    ASSERT_GT(idle, 0);
    const std::string block(64 * 1024, '{');
    const std::string bomb = gzipOfZeros(15 * 1024 * 1024);
    // Deflate shrinks zeros by about a thousand to one, so 15 MiB become some 15 KiB. The bomb has
    // to stay below the cap, or the Content-Length case would be refused for its size and say
    // nothing about its coding.
    ASSERT_LT(bomb.size(), 16u * 1024) << "the bomb fits under the body cap";
    const std::string post = "POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";

    struct Case {
        const char* name;
        std::string head;
        std::function<std::string()> piece;
        int status;
    };
    // Makes a source of chunks that hands out `data` until `total` bytes have gone, then the
    // closing chunk. 20 MiB in blocks of 64 KiB are 320 chunks. The count sits behind a shared
    // pointer because the lambda is copied into a std::function and its captures are const.
    const auto chunks = [&](std::size_t total, const std::string& data) {
        auto sent = std::make_shared<std::size_t>(0);
        return [=]() -> std::string {
            if (*sent >= total) return "0\r\n\r\n";
            *sent += data.size();
            return chunk(data);
        };
    };
    // The same for a body with a Content-Length, without chunk framing. The empty string at the
    // end stops the sender in upload(). The bomb goes out as one piece, since its size is the
    // total.
    const auto raw = [&](std::size_t total, const std::string& data) {
        auto sent = std::make_shared<std::size_t>(0);
        return [=]() -> std::string {
            if (*sent >= total) return {};
            *sent += data.size();
            return data;
        };
    };
    std::vector<Case> cases;
    // Eight chunked uploads of 20 MiB at once, before any credential is looked at.
    for (int i = 0; i < 8; ++i) {
        cases.push_back(
            {"chunked 20 MiB", post + "Transfer-Encoding: chunked\r\n\r\n", chunks(20 << 20, block), 413});
    }
    // 20971520 is 20 times 1024 times 1024, the very number of bytes that raw() is ready to send.
    cases.push_back(
        {"Content-Length 20 MiB", post + "Content-Length: 20971520\r\n\r\n", raw(20 << 20, block), 413});
    // This body is short enough for the size cap, so its coding is what gets refused: 415 rather
    // than 413.
    cases.push_back(
        {"gzip bomb",
         post + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n\r\n",
         raw(bomb.size(), bomb), 415});
    // Here the compressed bytes alone add up to 20 MiB, so the size cap answers although the
    // coding is gzip too.
    cases.push_back({"chunked gzip 20 MiB",
                     post + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n",
                     chunks(20 << 20, bomb), 413});

    // Sized before the threads start, so each client writes to an element of its own and no lock
    // is needed.
    std::vector<std::optional<RawConnection::Response>> replies(cases.size());
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        clients.emplace_back([&, i] {
            replies[i] = upload("127.0.2." + std::to_string(i + 1), cases[i].head, cases[i].piece);
        });
    }
    for (auto& client : clients) client.join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(replies[i]) << "no answer";
        EXPECT_EQ(replies[i]->status, cases[i].status) << replies[i]->body;
        // The rest of a refused body may still be on its way. On a connection kept open it would
        // be read as the next request.
        EXPECT_FALSE(replies[i]->keepAlive);
    }
    EXPECT_NE(replies[0]->body.find("larger than the server accepts"), std::string::npos) << replies[0]->body;

    // VmHWM is the highest resident size the process has reached, so a short swell counts even
    // though the uploads are over. Held whole, the eight chunked uploads alone would take 160 MiB,
    // well over the 100 MiB allowed here.
    const long peak = memoryKiB(rig->process().pid(), "VmHWM");
    EXPECT_LT(peak - idle, 100 * 1024) << "idle " << idle << " KiB, peak " << peak << " KiB";
    // Nobody was registered, and the server still answers.
    auto health = exchange(RawConnection::request("GET", "/healthz"));
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// Sends an endless header, then a table of requests whose framing is oversized, contradictory or
// unsupported, each on its own connection. A careful client at the end shows that the strictness
// leaves a proper request alone.
TEST_P(HostileClientTest, HeaderFloodsAndAmbiguousFramingAreRefused) {
    start();
    std::string flood = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    auto lines = std::make_shared<int>(0);
    auto reply = upload("127.0.0.1", flood, [lines]() -> std::string {
        // After 100,000 lines the blank line would end the header. A server that took them all
        // would then answer the health check with something other than 431.
        if (*lines >= 100000) return "\r\n";
        std::string block;
        // A hundred lines go into each piece, so the flood takes at most a thousand sends.
        for (int i = 0; i < 100; ++i) block += "X-Flood-" + std::to_string((*lines)++) + ": 1\r\n";
        return block;
    });
    ASSERT_TRUE(reply) << "no answer to 100,000 headers";
    EXPECT_EQ(reply->status, 431);

    std::string many;
    // The hundred lines come to 890 bytes, so it is their number and not their size that has to be
    // refused. The trailer case uses the same block again after the last chunk.
    for (int i = 0; i < 100; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    // Where two lengths or a length and chunking disagree, a proxy and the server could place the
    // start of the next request differently. Repeated lengths are refused here even when they are
    // equal. The chunk size 13 in the table is hexadecimal for the 19 bytes of
    // {"displayName":"A"}.
    const Case cases[] = {
        {"a hundred small headers", "GET /healthz HTTP/1.1\r\nHost: x\r\n" + many + "\r\n", 431},
        {"one 10 KiB header",
         "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(10240, 'a') + "\r\n\r\n", 431},
        {"two equal Content-Lengths",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 400},
        {"a Content-Length list", "POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Length: 2, 2\r\n\r\n{}",
         400},
        {"two different Content-Lengths",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
        {"Content-Length with chunked",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n{}",
         400},
        {"gzip transfer coding",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501},
        {"an unmet expectation",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nExpect: payment\r\nContent-Length: 2\r\n\r\n{}", 417},
        {"not HTTP", "HELLO\r\n\r\n", 400},
        {"no Host", "GET /healthz HTTP/1.1\r\n\r\n", 400},
        {"two Hosts", "GET /healthz HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", 400},
        {"chunked HTTP/1.0",
         "POST /v1/devices HTTP/1.0\r\nTransfer-Encoding: "
         "chunked\r\n\r\n13\r\n{\"displayName\":\"A\"}\r\n0\r\n\r\n",
         400},
        {"a trailer of a hundred fields",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
         "chunked\r\n\r\n13\r\n{\"displayName\":\"A\"}\r\n0\r\n" +
             many + "\r\n",
         431},
        // Extensions beside the chunk sizes are skipped by the parser but still have to be read.
        {"chunk extensions of 200 KiB",
         "POST /v1/devices HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
             [] {
                 std::string chunks;
                 // Each chunk carries one space of data beside 20,000 bytes of extension. The body
                 // is just ten bytes long, so a cap that counted data alone would let all 200 KB
                 // through.
                 for (int i = 0; i < 10; ++i) chunks += "1;x=" + std::string(20000, 'a') + "\r\n \r\n";
                 return chunks;
             }() +
             "0\r\n\r\n",
         413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = exchange(c.request);
        ASSERT_TRUE(answer) << "no answer";
        EXPECT_EQ(answer->status, c.status) << answer->body;
        EXPECT_FALSE(answer->keepAlive);
    }
    // A client that asks before sending its body is told to go on.
    RawConnection careful = connect();
    // The body is held back until the interim answer arrives. The announced 19 bytes are exactly
    // the JSON sent afterwards, and the final 201 must come over the same connection.
    ASSERT_TRUE(careful.send(
        "POST /v1/devices HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 19\r\n\r\n"));
    auto go = careful.readResponse();
    ASSERT_TRUE(go);
    EXPECT_EQ(go->status, 100);
    ASSERT_TRUE(careful.send(R"({"displayName":"A"})"));
    auto registered = careful.readResponse();
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 201) << registered->body;
}

// Sends the same request twice, with the credentials first in the header and then in the trailer.
// The first exchange proves that they are valid, so the 401 in the second can be put down to their
// place.
TEST_P(HostileClientTest, ATrailerCannotSupplyCredentials) {
    start();
    const std::string authorization = authorizationFor("Tess");
    ASSERT_FALSE(authorization.empty());
    const std::string head = "GET /v1/me HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n";
    // The same credentials in the header pass; after the body, where a proxy that checked the header
    // never saw them, they count for nothing.
    auto inHeader = exchange(head + authorization + "\r\n0\r\n\r\n");
    ASSERT_TRUE(inHeader);
    EXPECT_EQ(inHeader->status, 200) << inHeader->body;
    // A trailer stands between the zero chunk and the blank line that ends the message, which is
    // where the credentials go this time.
    auto inTrailer = exchange(head + "\r\n0\r\n" + authorization + "\r\n");
    ASSERT_TRUE(inTrailer);
    EXPECT_EQ(inTrailer->status, 401) << inTrailer->body;
}

// The first half compares GET and HEAD on one connection; the second checks methods and target
// forms with a fresh connection each.
TEST_P(HostileClientTest, MethodsAndTargetFormsAreAnsweredAsHttpAsks) {
    start();
    RawConnection connection = connect();
    // The length of this page is the yardstick for the Content-Length that the HEAD must report.
    ASSERT_TRUE(connection.send(RawConnection::request("GET", "/")));
    auto page = connection.readResponse();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    // A HEAD gets the GET's headers and length without the body, and the connection stays in step.
    ASSERT_TRUE(
        connection.send(RawConnection::request("HEAD", "/") + RawConnection::request("GET", "/healthz")));
    auto head = connection.readResponse(5s, true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_NE(head->head.find("Content-Length: " + std::to_string(page->body.size()) + "\r\n"),
              std::string::npos)
        << head->head;
    EXPECT_NE(head->head.find("Content-Security-Policy:"), std::string::npos) << head->head;
    // Both requests went out in one send. Any body byte after the HEAD's answer would be taken for
    // the start of this one and spoil it.
    auto next = connection.readResponse();
    ASSERT_TRUE(next) << "the HEAD's answer carried bytes past its head";
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(next->body, R"({"status":"ok"})");

    struct Case {
        const char* name;
        std::string request;
        int status;
        const char* allow;  // the Allow header a 405 must carry
    };
    // The absolute forms are served by their path and query, whatever scheme or host they name.
    // CONNECT and the asterisk carry no path and get 400. The encoded dots and the encoded NUL
    // must end in a plain 404, not in a file.
    const Case cases[] = {
        {"OPTIONS on the profile", RawConnection::request("OPTIONS", "/v1/me"), 405,
         "Allow: GET, HEAD, PATCH"},
        {"DELETE on the entries", RawConnection::request("DELETE", "/v1/leaderboards/MAINSCORE/entries"), 405,
         "Allow: GET, HEAD, POST"},
        {"TRACE on the page", RawConnection::request("TRACE", "/"), 405, "Allow: GET, HEAD"},
        {"absolute form", "GET http://127.0.0.1/healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 200, nullptr},
        {"absolute form with a query",
         "GET HTTPS://example.org:443/v1/leaderboards/MAINSCORE/public?count=3 HTTP/1.1\r\nHost: x\r\n\r\n",
         200, nullptr},
        {"CONNECT", "CONNECT example.org:443 HTTP/1.1\r\nHost: example.org:443\r\n\r\n", 400, nullptr},
        {"asterisk form", "OPTIONS * HTTP/1.1\r\nHost: x\r\n\r\n", 400, nullptr},
        {"encoded dots", RawConnection::request("GET", "/%2e%2e/%2e%2e/etc/passwd"), 404, nullptr},
        {"an encoded NUL", RawConnection::request("GET", "/leaderboard.css%00.html"), 404, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = exchange(c.request);
        ASSERT_TRUE(answer) << "no answer";
        EXPECT_EQ(answer->status, c.status) << answer->body;
        if (c.allow) {
            // The line break is part of the match, so a longer list fails: "Allow: GET, HEAD" does
            // not match a header that goes on with PATCH.
            EXPECT_NE(answer->head.find(std::string(c.allow) + "\r\n"), std::string::npos) << answer->head;
        }
    }
}

// Fills all 24 places with clients that hold on without finishing a request, then lets 16
// newcomers in one by one and counts which of the old connections were given up for them.
TEST_P(HostileClientTest, AFullServerClosesWhoKeepsItWaitingLongestToLetANewcomerIn) {
    // Both timeouts are far longer than the test runs, so a connection that closes was closed to
    // make room and not by a deadline.
    start({"--max-connections", "24", "--idle-timeout", "20", "--header-timeout", "20"});
    // Addresses enough that no cap per address applies: 12 silent connections, then 12 that stop in
    // the middle of their headers, fill the server.
    std::vector<RawConnection> silent;
    std::vector<RawConnection> slow;
    for (int i = 0; i < 12; ++i) silent.push_back(connect("127.0.11." + std::to_string(1 + i)));
    // The pause puts the silent connections clearly ahead of the slow ones in waiting time, on
    // which the order of closing depends.
    std::this_thread::sleep_for(50ms);
    for (int i = 0; i < 12; ++i) {
        slow.push_back(connect("127.0.12." + std::to_string(1 + i)));
        ASSERT_TRUE(slow.back().send("POST /v1/devices HTTP/1.1\r\nHost: x\r\n"));
    }
    // Until they have held on for a second they count as clients about to speak: the cap turns
    // newcomers away.
    std::this_thread::sleep_for(50ms);
    auto early = exchange(RawConnection::request("GET", "/healthz"), "127.0.13.100");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->status, 503);
    // Together with the earlier pause this takes every held connection past the one second for
    // which it is spared.
    std::this_thread::sleep_for(1100ms);
    // Newcomers get in and stay; each time the one waited for longest makes room, the silent ones first
    // (a newcomer kept alive has waited less than any of them).
    std::vector<RawConnection> newcomers;
    // Newcomers stay open in the vector, so each needs a place of its own. With 24 places taken,
    // 16 newcomers cost the 12 silent connections and then 4 slow ones.
    for (int i = 0; i < 16; ++i) {
        newcomers.push_back(connect("127.0.13." + std::to_string(1 + i)));
        ASSERT_TRUE(newcomers.back().send(RawConnection::request("GET", "/healthz")));
        auto reply = newcomers.back().readResponse();
        ASSERT_TRUE(reply) << i;
        EXPECT_EQ(reply->status, 200) << "newcomer " << i << ": " << reply->body;
    }
    int silentClosed = 0;
    int slowClosed = 0;
    for (auto& connection : silent) silentClosed += connection.closedWithin(500ms);
    for (auto& connection : slow) slowClosed += connection.closedWithin(100ms);
    EXPECT_EQ(silentClosed, 12);
    EXPECT_GE(slowClosed, 4);
    EXPECT_LT(slowClosed, 12) << "only as many as were needed";
}

// Lets forty clients request a large page without reading it. The server has to bound what it
// holds for them and still deliver the whole page to a client that does read.
TEST_P(HostileClientTest, ClientsThatAskForPagesAndNeverReadHoldNoMoreThanTheBudget) {
    // Small kernel buffers on both sides, so what a client does not read stays in the server's memory.
    start({"--max-unsent-bytes", "1000000", "--send-buffer", "16384", "--write-rate", "0"});
    // A hundred entries with the largest extra data make a page of a hundred half a megabyte.
    const std::string extra(5460, 'A');
    std::string authorization;
    // A hundred devices write one entry each, so the page lists them all. The last device's
    // credentials stay in the variable and serve for every page request below.
    for (int i = 0; i < 100; ++i) {
        authorization = authorizationFor("Big" + std::to_string(i));
        auto written = exchange(
            RawConnection::request("POST", "/v1/leaderboards/MAINSCORE/entries",
                                   nlohmann::json{{"score", i}, {"extraData", extra}}.dump(), authorization));
        ASSERT_TRUE(written && written->status == 200) << (written ? written->body : "no answer");
    }
    const std::string pageRequest =
        RawConnection::request("GET", "/v1/leaderboards/MAINSCORE/entries?count=100", {}, authorization);
    auto page = exchange(pageRequest);
    ASSERT_TRUE(page && page->status == 200);
    // The extra data alone makes 546,000 bytes a page. Two pages would be 1,092,000 and pass the
    // budget of 1,000,000, so one unread page at a time fits. A smaller page would leave the
    // budget untested.
    ASSERT_GT(page->body.size(), 500000u);

    // Forty clients ask for it and read nothing.
    std::vector<RawConnection> stalled(40);
    // The forty are spread over four addresses, ten on each.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(stalled[i].connect(rig->port(), "127.0.15." + std::to_string(1 + i % 4), 1024));
        ASSERT_TRUE(stalled[i].send(pageRequest));
    }
    // Waits beyond the second after which an answer that is not being taken may be cut off. The
    // next client would otherwise find the budget still in use.
    std::this_thread::sleep_for(1200ms);
    // A newcomer gets the page whole: whoever has not taken theirs for a second is cut off for it.
    auto fresh = exchange(pageRequest, "127.0.16.1");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status, 200) << fresh->body;
    EXPECT_EQ(fresh->body.size(), page->body.size());
    // The rest were told to come back instead of each holding half a megabyte: one page fits the budget
    // (a few more may have begun, on a machine slow enough to spread the forty over seconds, and been cut).
    int pages = 0;
    int busy = 0;
    for (auto& connection : stalled) {
        // Polling first means that a client without any answer costs half a second instead of
        // blocking the test.
        pollfd ready{connection.fd(), POLLIN, 0};
        char status[12] = {};
        // Twelve bytes are exactly "HTTP/1.1 200", enough to tell the answers apart while the rest
        // stays unread. A connection that was cut before that counts as neither page nor busy.
        if (poll(&ready, 1, 500) == 1 && recv(connection.fd(), status, sizeof status, MSG_WAITALL) == 12) {
            pages += std::string_view(status, 12) == "HTTP/1.1 200";
            busy += std::string_view(status, 12) == "HTTP/1.1 503";
        }
    }
    EXPECT_LE(pages, 4) << busy << " busy";
    EXPECT_GE(busy, 32) << pages << " pages";
}

// Holds 64 unfinished connections open and times ordinary requests beside them, then checks that
// the server drops each group by its own deadline.
TEST_P(HostileClientTest, SlowAndSilentConnectionsHoldNobodyUpAndAreDropped) {
    start({"--idle-timeout", "1", "--header-timeout", "1.5"});
    // 32 that send a header line every 200 ms, never finishing, and 32 that send nothing, spread over
    // addresses so no per-address cap turns them away.
    std::vector<RawConnection> slow(32);
    std::vector<RawConnection> silent(32);
    // Taken before the first connect, so the time limits checked below cover the opening of the
    // connections too.
    const auto opened = Clock::now();
    for (int i = 0; i < 32; ++i) {
        // Slow clients use the addresses ending in 1 to 4 and silent ones those in 5 to 8, which
        // makes eight connections for each address.
        slow[i] = connect("127.0.1." + std::to_string(1 + i % 4));
        silent[i] = connect("127.0.1." + std::to_string(5 + i % 4));
        ASSERT_TRUE(slow[i].send("POST /v1/devices HTTP/1.1\r\n"));
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        for (int line = 0; trickling; ++line) {
            // The result of send() is ignored on purpose: once the server has dropped a slow
            // client, further lines to it simply fail.
            for (auto& connection : slow) connection.send("X-Line-" + std::to_string(line) + ": 1\r\n");
            std::this_thread::sleep_for(200ms);
        }
    });
    // The slowest of twenty requests is what counts, since an average could hide one that waited.
    // Registrations take turns with health checks so that writing to the store is timed as well.
    double slowest = 0;
    for (int i = 0; i < 20; ++i) {
        const auto begin = Clock::now();
        auto reply =
            i % 2 ? registerFrom("127.0.0.1", "Ann") : exchange(RawConnection::request("GET", "/healthz"));
        slowest = std::max(slowest, millisecondsSince(begin));
        ASSERT_TRUE(reply);
        EXPECT_LT(reply->status, 300) << reply->body;
        // Twenty pauses of 25 ms spread the requests over at least half a second of the time the
        // idle connections are held.
        std::this_thread::sleep_for(25ms);
    }
    EXPECT_LT(slowest, 100) << "a normal client waited behind slow ones";

    // The silent ones go at the idle deadline; the slow ones at the header deadline, trickle or not.
    for (auto& connection : silent)
        EXPECT_TRUE(connection.closedWithin(
            2000ms - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opened)));
    // The allowance is what remains of three seconds since the opening, so waiting for one
    // connection gives the next no extra time. The trickle is still running here: fresh header
    // lines must not push the deadline back.
    for (auto& connection : slow)
        EXPECT_TRUE(connection.closedWithin(
            3000ms - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opened)));
    trickling = false;
    // The thread uses the connections by reference, so it has to end before they are destroyed.
    trickle.join();
}

// Stops the server while 24 connections are open in three different states, and checks the exit
// status, the time taken and what the log says of those that remained.
TEST_P(HostileClientTest, SigtermWithSlowClientsEndsWithinTheShutdownTimeout) {
    // The other timeouts are a minute long, so the shutdown timeout of one second is the one that
    // can end these connections.
    start({"--shutdown-timeout", "1", "--idle-timeout", "60", "--header-timeout", "60", "--body-timeout",
           "60", "--request-timeout", "60"});
    std::vector<RawConnection> connections;
    for (int i = 0; i < 8; ++i) {
        // Idle after a request, half a header, and half a body.
        RawConnection kept = connect("127.0.4." + std::to_string(i + 1));
        ASSERT_TRUE(kept.send(RawConnection::request("GET", "/healthz")));
        ASSERT_TRUE(kept.readResponse());
        connections.push_back(std::move(kept));
        RawConnection header = connect("127.0.5." + std::to_string(i + 1));
        ASSERT_TRUE(header.send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
        connections.push_back(std::move(header));
        RawConnection body = connect("127.0.6." + std::to_string(i + 1));
        ASSERT_TRUE(
            body.send("POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"displayName\""));
        connections.push_back(std::move(body));
    }
    // Gives the server time to read the unfinished requests, so that it knows their state when the
    // signal arrives.
    std::this_thread::sleep_for(100ms);
    std::chrono::milliseconds took{};
    const int status = rig->process().stop(&took);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_LT(took.count(), 1800) << "the server outlived its shutdown timeout of 1 s";
    // The lower bound rules out a server that drops unfinished bodies at once; the upper one
    // leaves 800 ms beyond the timeout for the process to end.
    EXPECT_GE(took.count(), 900) << "the half-sent bodies were given their time";
    // Eight of the 24 last until the deadline, the ones with half a body. The idle ones and those
    // with half a header must have been closed before.
    EXPECT_NE(rig->log().find("closing 8 connections at the shutdown deadline"), std::string::npos)
        << rig->log();
}

// Stops the server in the middle of sixteen streams of writes, starts it again and compares the
// stored scores with those that were acknowledged.
TEST_P(HostileClientTest, SigtermUnderWritesLosesNoAcknowledgedWrite) {
    start({"--write-rate", "0"});
    constexpr int kWriters = 16;
    std::vector<std::string> authorizations;
    for (int i = 0; i < kWriters; ++i) authorizations.push_back(authorizationFor("W" + std::to_string(i)));
    // Each writer raises its score on a kept-alive connection until the server goes, remembering the
    // last score the server said it wrote.
    std::vector<std::int64_t> acknowledged(kWriters, 0);
    std::vector<std::thread> writers;
    // Each thread writes to its own element of `acknowledged`, and the test reads them after the
    // joins, so no lock is needed.
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            RawConnection connection;
            if (!connection.connect(rig->port(), "127.0.17." + std::to_string(1 + w))) return;
            // Scores rise by one from 1, so the last acknowledged score is also the number of
            // writes made up to it.
            for (std::int64_t score = 1;; ++score) {
                if (!connection.send(RawConnection::request(
                        "POST", "/v1/leaderboards/MAINSCORE/entries",
                        nlohmann::json{{"score", score}, {"forceUpdate", true}}.dump(), authorizations[w])))
                    return;
                auto reply = connection.readResponse(3s);
                if (!reply) return;
                // The score counts only on the exact answer that it was written. A refusal, or an
                // answer lost in the shutdown, leaves the earlier value in place.
                if (reply->status == 200 && reply->body == R"({"written":true})") acknowledged[w] = score;
                if (!reply->keepAlive) return;
            }
        });
    }
    // Half a second of writing puts the signal among requests under way instead of before the
    // first.
    std::this_thread::sleep_for(500ms);
    std::chrono::milliseconds took{};
    const int status = rig->process().stop(&took);
    for (auto& writer : writers) writer.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_LT(took.count(), 3000);

    std::string error;
    // The new process knows only what reached the store, which is what the comparison is about.
    ASSERT_TRUE(rig->restartServer(error)) << error;
    auto page = exchange(
        RawConnection::request("GET", "/v1/leaderboards/MAINSCORE/entries?count=100", {}, authorizations[0]));
    ASSERT_TRUE(page && page->status == 200) << (page ? page->body : "no answer");
    const auto board = nlohmann::json::parse(page->body);
    std::map<std::string, std::int64_t> stored;
    for (const auto& entry : board["entries"])
        stored[entry["displayName"].get<std::string>()] = entry["score"].get<std::int64_t>();
    std::int64_t writes = 0;
    for (int w = 0; w < kWriters; ++w) {
        writes += acknowledged[w];
        // The stored score may be higher, because a write can be kept while its answer is lost.
        // With 41 acknowledged, a stored 41 or 42 is fine and 40 is a lost write.
        EXPECT_GE(stored["W" + std::to_string(w)], acknowledged[w]) << "writer " << w;
    }
    // The sum must exceed one write for each writer, or the shutdown would hardly have been tested
    // under load.
    EXPECT_GT(writes, kWriters) << "the writers hardly wrote before the signal";
}

// Sends 200 requests one after the other on a single connection, each after the previous answer,
// and judges the average time.
TEST_P(HostileClientTest, AKeptAliveConnectionAnswersWithoutStalling) {
    start();
    const std::string auth = authorizationFor("Ann");
    RawConnection connection = connect();
    const std::string request = RawConnection::request("GET", "/v1/me", {}, auth);
    constexpr int kRequests = 200;
    const auto begin = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(connection.send(request));
        auto reply = connection.readResponse();
        ASSERT_TRUE(reply) << "request " << i;
        ASSERT_EQ(reply->status, 200) << reply->body;
        // Were the connection closed in between, the measurement would no longer be about keeping
        // it alive.
        ASSERT_TRUE(reply->keepAlive);
    }
    const double average = millisecondsSince(begin) / kRequests;
    RecordProperty("keep_alive_average_ms", std::to_string(average));
    // The known stall between Nagle's algorithm and delayed acknowledgements costs around 40 ms an
    // answer, some twenty times this limit, so it would show clearly.
    EXPECT_LT(average, 2.0) << "milliseconds per request";
}

// Tries names made of or containing invisible, line-breaking, private-use or direction-changing
// characters, then one legitimate name that comes close to them.
TEST_P(HostileClientTest, NamesThatHideOrBreakLinesAreRefused) {
    start();
    // As JSON escapes, the way a client would most easily send them.
    const char* names[] = {
        R"("\u200b")",       R"("Ann\u200c")", R"("\u200d\u200d")", R"("Ann\u2060")", R"("\ufeff")",
        R"("\u3164")",       R"("A\u2028B")",  R"("A\u2029B")",     R"("\ue000")",    R"("Ann\udb40\udc41")",
        R"("\u2800\u2800")", R"("\u00a0")",    R"("\u0301")",       R"("Ann\u202e")", R"("A\u0085")",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The literals already hold their quotes and escapes, so they are joined into the body as
        // they are. Passing them through the JSON library would escape the backslashes and send
        // other text.
        auto reply = exchange(
            RawConnection::request("POST", "/v1/devices", std::string(R"({"displayName":)") + name + "}"));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << reply->body;
        // The message has to speak of the display name, so a 400 for a malformed body would not
        // pass for the right refusal.
        EXPECT_NE(reply->body.find("display name"), std::string::npos) << reply->body;
    }
    auto fine = exchange(
        RawConnection::request("POST", "/v1/devices", R"({"displayName":"Zo\u00eb \u2800 \ud83c\udfae"})"));
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 201) << fine->body;
}

// Sends paths with encoded control characters and with the token in them, then checks the log both
// for the escaped lines it must contain and for the raw bytes it must not.
TEST_P(HostileClientTest, TheAccessLogEscapesForgedLinesAndShowsNoToken) {
    start({"--access-log"});
    const std::string auth = authorizationFor("Ann");
    // The search starts at "Bearer " to pass the colon after "Authorization". The next colon parts
    // the id from the token, and taking 64 characters leaves out the line break at the end.
    const std::string token = auth.substr(auth.find(':', auth.find("Bearer ")) + 1, 64);
    ASSERT_TRUE(exchange(RawConnection::request("GET", "/v1/me", {}, auth)));
    // Decoded, this path breaks the line and goes on with text that looks like a successful
    // request, followed by terminal control codes.
    const std::string forged = "/v1/x%0d%0aringshot-leaderboard:%20GET%20/v1/me%20200%1b%5b2J%c2%9b";
    auto reply = exchange(RawConnection::request("GET", forged, {}, auth));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    // The token stands in the path and in the query. The line expected for it shows the path
    // redacted and no query at all.
    ASSERT_TRUE(exchange(RawConnection::request("GET", "/v1/" + token + "?token=" + token, {}, auth)));
    ASSERT_TRUE(
        exchange("GET /v1/\x9b"
                 "31m HTTP/1.1\r\nHost: x\r\n\r\n"));

    // Each line is written once its answer is out, so the last may lag behind the answer a little.
    const std::string expected[] = {
        "GET /v1/x\\x0d\\x0aringshot-leaderboard: GET /v1/me 200\\x1b[2J\\xc2\\x9b 404",
        "GET /v1/[redacted] 404", "GET /v1/\\x9b31m 404", "ringshot-leaderboard: GET /v1/me 200\n"};
    std::string log;
    // Reads the log again every 10 ms for up to two seconds and stops once all the expected lines
    // are there. The checks below then report whichever is missing.
    for (const auto until = Clock::now() + 2s; Clock::now() < until; std::this_thread::sleep_for(10ms)) {
        log = rig->log();
        if (std::all_of(std::begin(expected), std::end(expected),
                        [&](const std::string& line) { return log.find(line) != std::string::npos; })) {
            break;
        }
    }
    for (const std::string& line : expected)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    std::istringstream lines(log);
    int served = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("ringshot-leaderboard: ", 0), 0u) << line;
        // The whole line has to be equal, so the forged text, which holds these words inside a
        // longer line, does not add to the count.
        served += line == "ringshot-leaderboard: GET /v1/me 200";
    }
    EXPECT_EQ(served, 1) << "only the real request shows as served";
    for (const char bad : {'\x1b', '\r', '\x9b'}) EXPECT_EQ(log.find(bad), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos) << log;
}

// Registers from fifty addresses of one /24, which must draw on a single allowance, and then from
// a different /24.
TEST_P(HostileClientTest, RegistrationsFromManyNeighbouringAddressesShareOneLimit) {
    // At 0.01 registrations a second a new one is earned every 100 seconds, so the burst of 20 is
    // all there is during the test: 20 of the 50 succeed and 30 are refused.
    start({"--registration-rate", "0.01", "--registration-burst", "20"});
    int created = 0;
    int refused = 0;
    for (int i = 1; i <= 50; ++i) {
        auto reply = registerFrom("127.0.0." + std::to_string(i), "Bot");
        ASSERT_TRUE(reply);
        created += reply->status == 201;
        refused += reply->status == 429;
    }
    EXPECT_EQ(created, 20);
    EXPECT_EQ(refused, 30);
    auto neighbour = registerFrom("127.0.9.1");
    ASSERT_TRUE(neighbour);
    EXPECT_EQ(neighbour->status, 201) << "another /24 has its own allowance";
}

// Tests three limits in turn: reads from one address, open connections from one address, and open
// connections in all. Each part uses addresses of its own so that the earlier ones leave nothing
// behind.
TEST_P(HostileClientTest, ReadsAndConnectionsAreLimitedPerAddress) {
    start({"--read-rate", "1", "--read-burst", "5", "--max-connections-per-address", "4", "--max-connections",
           "8"});
    const std::string me = RawConnection::request("GET", "/healthz");
    // These five use up the burst. The sixth is refused and told to wait one second, in which the
    // rate of 1 earns the next read.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(exchange(me, "127.0.7.1")->status, 200) << i;
    auto limited = exchange(me, "127.0.7.1");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_NE(limited->head.find("Retry-After: 1"), std::string::npos) << limited->head;
    // A neighbour in the same /24 still reads, so this allowance belongs to the single address,
    // unlike the one for registrations.
    EXPECT_EQ(exchange(me, "127.0.7.2")->status, 200);

    std::vector<RawConnection> held;
    for (int i = 0; i < 4; ++i) held.push_back(connect("127.0.8.1"));
    // A client's connect can succeed before the server has accepted it, so the pause lets the
    // server count all four.
    std::this_thread::sleep_for(50ms);
    auto fifth = exchange(me, "127.0.8.1");
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->status, 503) << fifth->body;
    EXPECT_EQ(exchange(me, "127.0.8.2")->status, 200);
    held.clear();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(exchange(me, "127.0.8.1")->status, 200) << "closed connections count no more";

    // The connection of the last exchange must be gone from the server's count, or it would take
    // one of the eight places.
    std::this_thread::sleep_for(100ms);
    // One connection from each of eight addresses stays well below the cap of four per address, so
    // the ninth can be refused for the total alone.
    for (int i = 1; i <= 8; ++i) held.push_back(connect("127.0.10." + std::to_string(i)));
    std::this_thread::sleep_for(50ms);
    auto ninth = exchange(me, "127.0.10.9");
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->status, 503) << "eight open in all";
}

// Runs the admin commands as separate processes on the store of the running server, and checks
// through HTTP that they take effect without a restart.
TEST_P(HostileClientTest, AnOperatorRemovesAnEntryAndBansADevice) {
    start();
    const std::string ann = authorizationFor("Ann");
    const std::string ben = authorizationFor("Ben");
    // Cuts the id out of the header line: the 7 skips "Bearer " and the next colon ends the id, so
    // "Bearer 12:abc" gives "12".
    const auto idOf = [](const std::string& auth) {
        const auto start = auth.find("Bearer ") + 7;
        return auth.substr(start, auth.find(':', start) - start);
    };
    const auto write = [&](const std::string& auth, int score) {
        return exchange(RawConnection::request("POST", "/v1/leaderboards/MAINSCORE/entries",
                                               nlohmann::json{{"score", score}, {"forceUpdate", true}}.dump(),
                                               auth))
            ->status;
    };
    // Reads the board as Ben, whose device is not banned in this test, and keys the scores by user
    // id, since that is what the admin commands take.
    const auto scores = [&] {
        auto page =
            exchange(RawConnection::request("GET", "/v1/leaderboards/MAINSCORE/entries?start=top", {}, ben));
        EXPECT_EQ(page->status, 200) << page->body;
        std::map<std::string, int> out;
        const auto body = nlohmann::json::parse(page->body);
        for (const auto& entry : body["entries"]) {
            out[entry["userId"].get<std::string>()] = entry["score"].get<int>();
        }
        return out;
    };
    // Gives back the exit code: the calls below expect 0 when the change was made, 1 when there is
    // no such entry or user, and 2 when the command is wrong. The store arguments are the rig's
    // own, so the command meets the same data as the server.
    const auto admin = [&](std::vector<std::string> words, std::string& output) {
        std::vector<std::string> argv{RINGSHOT_LEADERBOARD_BINARY, "admin"};
        argv.insert(argv.end(), words.begin(), words.end());
        const auto store = rig->storeArguments();
        argv.insert(argv.end(), store.begin(), store.end());
        output.clear();
        return ServerProcess::run(argv, rig->environment(), output);
    };
    ASSERT_EQ(write(ann, 500), 200);
    ASSERT_EQ(write(ben, 100), 200);

    std::string output;
    EXPECT_EQ(admin({"remove-entry", idOf(ann)}, output), 0) << output;
    EXPECT_NE(output.find("removed the entry of user " + idOf(ann) + " from MAINSCORE"), std::string::npos)
        << output;
    EXPECT_EQ(scores(), (std::map<std::string, int>{{idOf(ben), 100}}));
    // The entry has already gone, so a second removal has nothing to do and must say so through
    // its exit code.
    EXPECT_EQ(admin({"remove-entry", idOf(ann)}, output), 1) << output;

    EXPECT_EQ(admin({"ban", idOf(ann)}, output), 0) << output;
    // The ban must stop both ways of writing, a score and a new name, while Ben's writes go on and
    // Ann's reads still work.
    EXPECT_EQ(write(ann, 900), 403);
    EXPECT_EQ(
        exchange(RawConnection::request("PATCH", "/v1/me", R"({"displayName":"Innocent"})", ann))->status,
        403);
    EXPECT_EQ(write(ben, 200), 200);
    EXPECT_EQ(scores(), (std::map<std::string, int>{{idOf(ben), 200}}));
    EXPECT_EQ(exchange(RawConnection::request("GET", "/v1/me", {}, ann))->status, 200)
        << "a banned device still reads";
    EXPECT_EQ(admin({"unban", idOf(ann)}, output), 0) << output;
    // The same score that was refused during the ban is accepted now, so the ban was the reason
    // for the refusal.
    EXPECT_EQ(write(ann, 900), 200);

    EXPECT_EQ(admin({"ban", "999999"}, output), 1) << output;
    EXPECT_NE(output.find("there is no user 999999"), std::string::npos) << output;
    EXPECT_EQ(admin({"ban"}, output), 2) << output;
    EXPECT_EQ(admin({"erase-everything", "1"}, output), 2) << output;
}

// Checks the healthy answer on both stores, then on PostgreSQL takes the database away and expects
// the answer to change.
TEST_P(HostileClientTest, TheHealthCheckSaysWhetherTheStoreAnswers) {
    start();
    auto healthy = exchange(RawConnection::request("GET", "/healthz"));
    ASSERT_TRUE(healthy);
    EXPECT_EQ(healthy->status, 200);
    EXPECT_EQ(healthy->body, R"({"status":"ok"})");
    if (GetParam() != ServerStore::postgres) return;  // an open SQLite file cannot be taken away
    std::string error;
    PostgresCluster* cluster = ServerRig::postgres(error);
    ASSERT_TRUE(cluster) << error;
    // Dropping the database leaves the server process running with a store that no longer answers.
    // A health check that only showed the process to be alive would still say 200.
    ASSERT_TRUE(cluster->dropDatabase(rig->databaseName(), error)) << error;
    auto down = exchange(RawConnection::request("GET", "/healthz"));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503) << down->body;
    EXPECT_NE(down->body.find("unavailable"), std::string::npos) << down->body;
}

}  // namespace
}  // namespace ringshot::test
