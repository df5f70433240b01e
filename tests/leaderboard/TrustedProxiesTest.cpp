#include <gtest/gtest.h>

#include "leaderboard/server/TrustedProxies.h"

namespace ringshot {
namespace {

TEST(TrustedProxies, TheClientIsTheFirstUntrustedHopFromTheRight) {
    std::string bad;
    const auto proxies = TrustedProxies::parse({"10.0.0.0/8", "192.0.2.7", "fd00::/8"}, bad);
    ASSERT_TRUE(proxies) << bad;
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"192.0.2.7", "198.51.100.1", "198.51.100.1"},
        {"192.0.2.7", "", "192.0.2.7"},                              // a proxy's own request
        {"198.51.100.9", "198.51.100.1", "198.51.100.9"},            // not a proxy: the header means nothing
        {"192.0.2.7", "203.0.113.5, 198.51.100.1", "198.51.100.1"},  // a claim before the client is ignored
        {"192.0.2.7", "198.51.100.1, 10.1.2.3", "198.51.100.1"},     // past a second trusted hop
        {"192.0.2.7", "198.51.100.1,10.1.2.3 , 10.9.9.9", "198.51.100.1"},
        {"192.0.2.7", "10.1.2.3, 10.9.9.9", "10.1.2.3"},   // all trusted: the farthest
        {"192.0.2.7", "198.51.100.1, junk", "192.0.2.7"},  // a malformed hop ends the walk
        {"192.0.2.7", "2001:db8::1", "2001:db8::1"},
        {"fd12::1", "[2001:db8::2]", "2001:db8::2"},
        {"::ffff:192.0.2.7", "198.51.100.1", "198.51.100.1"},  // IPv4-mapped peer
        {"192.0.2.8", "198.51.100.1", "192.0.2.8"},            // a /32 is one address
        {"11.0.0.1", "198.51.100.1", "11.0.0.1"},              // outside the /8
    };
    for (const Case& item : cases) {
        EXPECT_EQ(proxies->clientAddress(item.peer, item.forwardedFor), item.client)
            << item.peer << " / " << item.forwardedFor;
    }
}

TEST(TrustedProxies, OnlyAddressesAndNetworksAreAccepted) {
    for (const char* item :
         {"10.0.0.0/33", "fd00::/129", "10.0.0.0/", "10.0.0.0/x", "proxy.example", "", "10.0.0"}) {
        std::string bad;
        EXPECT_FALSE(TrustedProxies::parse({"127.0.0.1", item}, bad)) << item;
        EXPECT_EQ(bad, item);
    }
    std::string bad;
    const auto none = TrustedProxies::parse({}, bad);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(none->clientAddress("127.0.0.1", "198.51.100.1"), "127.0.0.1");
    const auto odd = TrustedProxies::parse({"10.128.0.0/9"}, bad);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->contains("10.200.0.1"));
    EXPECT_FALSE(odd->contains("10.100.0.1"));
}

}  // namespace
}  // namespace ringshot
