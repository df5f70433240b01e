// The online backend against servers started here that answer badly, hugely, slowly or not at all: each
// request fails within its limits and its memory, quitting never waits for one, a refused identity is
// registered again once, and the player's name goes to the server only when it changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "leaderboard/wire/WireFormat.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/FakeHttpServer.h"
#include "platform/store/HttpStoreBackend.h"
#include "platform/store/StoreService.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

using Clock = std::chrono::steady_clock;
using Connection = FakeHttpServer::Connection;
using Request = FakeHttpServer::Request;

constexpr std::uint64_t kKeptUser = 7;
const std::string kKeptToken(64, 'a');

// A device of the fake server: its own data folder, and an identity kept from an earlier run unless the
// test wants a device that has never registered.
struct Device {
    // The identity is saved before the backend is created, so it is on disk however early the
    // backend reads it. The checks are EXPECT because gtest's ASSERT macros cannot be used in a
    // constructor.
    explicit Device(const FakeHttpServer& server, HttpClient::Limits limits = {}, bool registered = true) {
        std::string error;
        // The server's address is also the key under which the identity is kept, so saving and
        // looking up must use the same string.
        url = server.url();
        if (registered) {
            EXPECT_TRUE(credentials().save(url, {kKeptUser, kKeptToken}, error)) << error;
        }
        HttpStoreBackend::Options options;
        options.url = url;
        options.credentialsFile = folder.path() / DeviceCredentials::kFileName;
        options.displayName = "Ann";
        options.limits = limits;
        backend = HttpStoreBackend::create(options, error);
        EXPECT_TRUE(backend) << error;
    }
    // A new store object on the same file, so a test reads what the backend left on disk.
    DeviceCredentials credentials() const {
        return DeviceCredentials(folder.path() / DeviceCredentials::kFileName);
    }
    // Asks for ten entries and blocks until the backend has an answer or an error, which lets the
    // tests time and measure the call.
    StoreMessage<LeaderboardEntryList> page() {
        return backend->entries(
            LeaderboardPageRequest{kBoard, 10, LeaderboardStartAt::centeredOnViewerOrTop, {}});
    }

    // Declared before the backend, so it is destroyed after it and the folder outlives whatever
    // uses it.
    ScratchFolder folder{"http-device"};
    std::string url;
    std::unique_ptr<HttpStoreBackend> backend;
};

// The second number in statm is the resident size in pages, hence the multiplication. If the file
// cannot be read, the result is 0.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0;
    std::size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The most this process held in memory while the call ran, above what it held before.
template <class Call>
std::size_t peakGrowth(Call&& call) {
    // The figure covers the whole process, so the fake server's own buffers count as growth too.
    const std::size_t before = residentBytes();
    std::atomic<bool> done{false};
    std::atomic<std::size_t> peak{before};
    std::thread sampler([&] {
        while (!done) {
            // Reading and then storing is enough here, as only this thread writes the peak until
            // it has been joined. A spike shorter than the 2 ms between samples can be missed.
            peak = std::max(peak.load(), residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    call();
    done = true;
    sampler.join();
    // One more sample after the join catches memory still held at the end of a call too quick for
    // the sampler.
    peak = std::max(peak.load(), residentBytes());
    return peak > before ? peak - before : 0;
}

// Ends only when a write fails, that is when the client hangs up or the server stops; the client's
// own limits have to end the exchange.
void streamForever(Connection& connection, const std::string& head, const std::string& piece) {
    if (!connection.write(head)) return;
    while (connection.write(piece)) {
    }
}

TEST(HttpStoreBackend, HostileAnswersFailTheRequestInBoundedMemory) {
    // Stands in as the redirect's target. It would answer properly, so an empty request list at
    // the end shows that the client never went there.
    FakeHttpServer elsewhere(
        [](Connection& c, const Request&) { c.write(FakeHttpServer::answer(200, "{}")); });
    // 64 KiB is 0x10000 bytes, which is why the chunked answer below announces each piece as
    // "10000": chunk sizes are written in hexadecimal.
    const std::string chunk(64 * 1024, 'x');
    struct Case {
        const char* name;
        FakeHttpServer::Handler handler;
        const char* why;  // what the error says; empty: any error
    };
    const Case cases[] = {
        {"a 1 GiB answer",
         [&](Connection& c, const Request&) {
             streamForever(
                 c, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1073741824\r\n\r\n",
                 chunk);
         },
         "the answer is larger than 1 MiB"},
        {"an endless answer of unknown length",
         [&](Connection& c, const Request&) {
             // No total is ever announced, so the limit has to be enforced on the bytes as they
             // arrive and not on a declared length.
             streamForever(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                           "10000\r\n" + chunk + "\r\n");
         },
         "the answer is larger than 1 MiB"},
        {"endless headers",
         [&](Connection& c, const Request&) {
             // Each line is 1012 bytes, so the 65th takes the headers past 64 KiB. The blank line
             // that would end them never comes.
             streamForever(c, "HTTP/1.1 200 OK\r\n", "X-Filler: " + chunk.substr(0, 1000) + "\r\n");
         },
         "headers are larger than 64 KiB"},
        {"garbage",
         [](Connection& c, const Request&) { c.write(std::string("\x01\x02 not http at all\r\n\r\n", 23)); },
         ""},
        {"a page of the wrong shape",
         [](Connection& c, const Request&) {
             // Valid JSON whose fields have the wrong types, so it gets through parsing and must
             // fail when the page is decoded.
             c.write(FakeHttpServer::answer(200, R"({"entries":"many","total":"x"})"));
         },
         "answer does not read"},
        {"an answer that is no JSON",
         [](Connection& c, const Request&) { c.write(FakeHttpServer::answer(200, "<html>hello</html>")); },
         "answer does not read"},
        {"a redirect to another server",
         [&](Connection& c, const Request&) {
             c.write(FakeHttpServer::answer(
                 302, "", "Location: " + elsewhere.url() + "/v1/leaderboards/MAINSCORE/entries\r\n"));
         },
         "HTTP 302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and device for each case, so the request count below belongs to this case
        // alone. The server is declared first and so outlives the device that talks to it.
        FakeHttpServer server(c.handler);
        Device device(server);
        StoreMessage<LeaderboardEntryList> page;
        const std::size_t growth = peakGrowth([&] { page = device.page(); });
        EXPECT_TRUE(page.isError);
        // An empty text is found in any message, so the garbage case passes with whatever error it
        // gets.
        EXPECT_NE(page.error.message.find(c.why), std::string::npos) << page.error.message;
        // Well above the 1 MiB an answer may have, as the server's side is measured too, yet far
        // below the 1 GiB that a client keeping everything would hold.
        EXPECT_LT(growth, 50u * 1024 * 1024);
        // Exactly one request: a failed answer must not be asked for again.
        EXPECT_EQ(server.requests().size(), 1u);
    }
    EXPECT_TRUE(elsewhere.requests().empty()) << "the redirect was followed";
}

TEST(HttpStoreBackend, ASlowServerFailsTheRequestWithinItsDeadline) {
    struct Case {
        const char* name;
        FakeHttpServer::Handler handler;
        HttpClient::Limits limits;
        // Bounds in seconds. The lower one shows that the request ran into its time limit and did
        // not fail early for some other reason.
        double atLeast;
        double atMost;
    };
    // Each set of limits puts one of the two at 30 seconds, beyond the upper bounds below, so a
    // case passes only if the other limit ends the request.
    HttpClient::Limits shortDeadline;
    shortDeadline.requestTimeout = std::chrono::milliseconds(1500);
    shortDeadline.lowSpeedTime = std::chrono::seconds(30);
    HttpClient::Limits lowSpeed;
    lowSpeed.requestTimeout = std::chrono::seconds(30);
    lowSpeed.lowSpeedTime = std::chrono::seconds(1);
    const Case cases[] = {
        {"headers a byte at a time",
         [](Connection& c, const Request&) {
             // The answer is 97 bytes long, so at 100 ms a byte it would take almost ten seconds,
             // far past the 1.5 second deadline, although data keeps arriving.
             const std::string head = FakeHttpServer::answer(200, "{}");
             for (char byte : head)
                 if (!c.write(std::string(1, byte)) || !c.pause(100)) return;
         },
         shortDeadline, 1.4, 3.0},
        {"headers, then nothing",
         [](Connection& c, const Request&) {
             // Promises 100 bytes of body and sends none, so the client is left waiting on a
             // connection that stays open.
             if (c.write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) c.pause(60000);
         },
         lowSpeed, 0.9, 3.5},
        {"no answer at all", [](Connection& c, const Request&) { c.pause(60000); }, lowSpeed, 0.9, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving the loop body destroys the server, which cuts the handlers' 60 second pauses
        // short.
        FakeHttpServer server(c.handler);
        Device device(server, c.limits);
        const auto start = Clock::now();
        const auto page = device.page();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_TRUE(page.isError);
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
    }
}

TEST(HttpStoreBackend, QuittingDuringATricklingRequestTakesUnderASecond) {
    FakeHttpServer server([](Connection& c, const Request&) {
        // The last header is never finished: the loop below adds a letter to it every 100 ms, so
        // the client never gets a complete head and the connection never falls silent.
        const std::string head = "HTTP/1.1 200 OK\r\nX-Slowly: ";
        for (char byte : head)
            if (!c.write(std::string(1, byte)) || !c.pause(100)) return;
        while (c.write("y") && c.pause(100)) {
        }
    });
    Device device(server);  // the usual limits: the request alone would take seconds to fail
    // A shutdown wait longer than the request's own limits: only the cancel can make quitting quick.
    auto service = std::make_unique<StoreService>(std::move(device.backend), std::chrono::seconds(10));
    bool completed = false;
    service->getEntries(kBoard, 10, LeaderboardFilterType::none, LeaderboardStartAt::top)
        ->onComplete([&](const StoreMessage<LeaderboardEntryList>&) { completed = true; });
    // Quitting earlier could drop the request before it was sent, and the test would then say
    // nothing about one in progress.
    ASSERT_TRUE(server.awaitRequests(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the trickle
    // A wait of zero only asks whether the work is finished; false proves that the request is
    // still running when the clock starts.
    ASSERT_FALSE(service->waitForCompletion(std::chrono::milliseconds(0)))
        << "the request ended before the quit";
    const auto start = Clock::now();
    // Destroying the service is the quit being timed.
    service.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    // The callback must not have run: a request cut off by quitting is dropped without reporting
    // to its caller.
    EXPECT_FALSE(completed);
}

TEST(HttpStoreBackend, ARefusedIdentityIsRegisteredAgainOncePerRunWithOneLogLine) {
    struct Case {
        const char* name;
        bool registrationAccepted;
        const char* line;
        // The user id expected in the credentials file afterwards: the old 7 when registering
        // fails, the new 8 when it succeeds.
        std::uint64_t keptAfter;
    };
    const Case cases[] = {
        {"a server that refuses everything", false, "registering again failed", kKeptUser},
        {"a server that registers but accepts no one", true, "registered again as user 8", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&](Connection& connection, const Request& request) {
            // Only a registration can succeed here. Everything else gets 401, even with the new
            // identity, which would tempt a client without a limit to register over and over.
            if (request.path == "/v1/devices" && c.registrationAccepted) {
                connection.write(FakeHttpServer::answer(
                    201, WireFormat::encodeRegistration({8, "Ann"}, std::string(64, 'b'))));
                return;
            }
            connection.write(
                FakeHttpServer::answer(401, WireFormat::encodeError("device credentials were not accepted")));
        });
        Device device(server);
        // Four calls in a row are refused. Together they may cause a single registration, so the
        // attempt has to be remembered across different kinds of request and whether or not it
        // succeeded.
        EXPECT_TRUE(device.backend->loggedInUser().isError);
        EXPECT_TRUE(device.page().isError);
        EXPECT_TRUE(device.backend->writeEntry(kBoard, 5, {}, true).isError);
        EXPECT_TRUE(device.backend->loggedInUser().isError);
        EXPECT_EQ(server.count("POST", "/v1/devices"), 1);
        const auto notes = device.backend->takeNotes();
        // ASSERT, because the next line reads the first note and must not run on an empty list.
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(c.line), std::string::npos) << notes[0];
        std::string error;
        // Read from disk: a failed registration must leave the old identity in place, not erase
        // it.
        EXPECT_EQ(device.credentials().load(device.url, error)->userId, c.keptAfter);
    }
}

TEST(HttpStoreBackend, TheNameGoesWithTheRegistrationAndThenOnlyWhenItChanges) {
    FakeHttpServer server([](Connection& c, const Request& request) {
        // Registration and renaming carry the name in the same form, so one decoder serves both;
        // the result is used only in the two branches where the request has such a body.
        auto name = WireFormat::decodeRegisterRequest(request.body);
        if (request.method == "POST" && request.path == "/v1/devices") {
            c.write(FakeHttpServer::answer(201,
                                           WireFormat::encodeRegistration({8, *name}, std::string(64, 'b'))));
        } else if (request.method == "PATCH" && request.path == "/v1/me") {
            c.write(FakeHttpServer::answer(200, WireFormat::encodeProfile({8, *name})));
        } else {
            // A request to any other path gets an error, so an unexpected call shows up as a
            // failure.
            c.write(FakeHttpServer::answer(404, WireFormat::encodeError("no such resource")));
        }
    });
    // Starts without a kept identity, so the first call that needs one has to register.
    Device device(server, {}, false);

    // The name given here, not the "Ann" from the options, must be the one registered, and no
    // separate rename may follow: one request does both.
    auto first = device.backend->updateDisplayName("ZED");
    ASSERT_FALSE(first.isError) << first.error.message;
    EXPECT_EQ(first.data, (StoreUser{8, "ZED"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/v1/devices");
    EXPECT_EQ(*WireFormat::decodeRegisterRequest(server.requests()[0].body), "ZED");

    // The server has already confirmed this name, so the call succeeds without sending anything.
    EXPECT_FALSE(device.backend->updateDisplayName("ZED").isError);
    EXPECT_EQ(server.requests().size(), 1u) << "an unchanged name was sent again";

    auto renamed = device.backend->updateDisplayName("ACE");
    ASSERT_FALSE(renamed.isError) << renamed.error.message;
    EXPECT_EQ(renamed.data.displayName, "ACE");
    // Checked with ASSERT because the lines below take the last request to be the rename.
    ASSERT_EQ(server.count("PATCH", "/v1/me"), 1);
    EXPECT_EQ(*WireFormat::decodeRegisterRequest(server.requests().back().body), "ACE");
    // The rename must carry the identity received a moment ago, user 8.
    EXPECT_NE(server.requests().back().head.find("Bearer 8:"), std::string::npos);

    // One name is empty and the other 40 characters long. Both must be turned down on the device,
    // so the count stays at two: the registration and the one rename.
    for (const std::string& refused : {std::string(), std::string(40, 'x')}) {
        EXPECT_TRUE(device.backend->updateDisplayName(refused).isError);
    }
    EXPECT_EQ(server.requests().size(), 2u) << "a name the rules refuse was sent";
}

}  // namespace
}  // namespace ringshot::test
