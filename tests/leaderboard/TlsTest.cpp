/*
 * Runs the leaderboard server as a separate process with a self-signed certificate and tests its
 * TLS port from the outside. Two kinds of client are used: a full store client that verifies the
 * certificate and host name, and raw connections that try single protocol versions, partial
 * handshakes or plain HTTP. The certificate files must exist before the server starts, since their
 * paths go on its command line. The server is given port 0, so the system picks a free one and
 * clients ask for it after the start.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerProcess.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/HttpStoreBackend.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
bool writeCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x509 = X509_new();
    bool ok = pkey && x509;
    if (ok) {
        // The field counts from zero, so 2 means X.509 version 3, the version that allows the
        // extensions added below.
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        // Valid from a minute ago, so a small clock difference does not make the certificate look
        // not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(x509), -60);
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, pkey);
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, and the key signs its own certificate, which is
        // what makes it self-signed.
        X509_set_issuer_name(x509, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
        // The alternative name is what a client compares with the address it dialled, and an IP
        // address needs an IP entry there. CA:TRUE lets the same file serve as the authority the
        // client is given.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // X509_add_ext stores a copy, so the extension is freed on every pass. Freeing null
            // does nothing, which covers a failed conversion.
            ok = ok && extension && X509_add_ext(x509, extension, -1) == 1;
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers all the fields and extensions set before
        // it.
        ok = ok && X509_sign(x509, pkey, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* file = std::fopen(certificate.c_str(), "w");
        ok = file && PEM_write_X509(file, x509) == 1;
        if (file) std::fclose(file);
        file = std::fopen(key.c_str(), "w");
        // Written without a cipher or passphrase, so the server can load the key without asking
        // anyone.
        ok = ok && file && PEM_write_PrivateKey(file, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (file) std::fclose(file);
    }
    // Both calls accept null, so this also cleans up after a failed allocation. The certificate
    // holds its own reference to the key, and the order does not matter.
    X509_free(x509);
    EVP_PKEY_free(pkey);
    return ok;
}

// Builds a client with its own credentials folder, so each device starts unregistered. An empty
// authority leaves it without the private certificate to trust.
std::unique_ptr<StoreService> device(const std::filesystem::path& folder, int port,
                                     const std::string& authority, const std::string& host = "127.0.0.1") {
    HttpStoreBackend::Options options;
    options.url = "https://" + host + ":" + std::to_string(port);
    options.credentialsFile = folder / DeviceCredentials::kFileName;
    options.displayName = "Ann";
    options.caCertificateFile = authority;
    std::string error;
    auto backend = HttpStoreBackend::create(options, error);
    EXPECT_TRUE(backend) << error;
    return std::make_unique<StoreService>(std::move(backend));
}

TEST(LeaderboardTls, ServesHttpsThatTheClientChecksAgainstItsAuthority) {
    ScratchFolder folder;
    const auto certificate = folder.path() / "server.pem";
    const auto key = folder.path() / "server.key";
    ASSERT_TRUE(writeCertificate(certificate, key));
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.start(
        {RINGSHOT_LEADERBOARD_BINARY, "--port", "0", "--sqlite", (folder.path() / "db.sqlite").string(),
         "--tls-cert", certificate.string(), "--tls-key", key.string()},
        {}, error))
        << error;

    auto trusting = device(folder.path() / "trusting", server.port(), certificate.string());
    // A completed write shows the whole path working: handshake, certificate check, registration
    // and the request itself.
    auto written = await(*trusting, trusting->writeEntry("MAINSCORE", 77, {}, true));
    ASSERT_FALSE(written.isError) << written.error.message;
    EXPECT_TRUE(written.data);

    // Without the private authority the certificate is not trusted, and nothing is sent.
    const auto strangerFolder = folder.path() / "stranger";
    auto stranger = device(strangerFolder, server.port(), "");
    auto refused = await(*stranger, stranger->getLoggedInUser());
    EXPECT_TRUE(refused.isError);
    // The credentials file comes with registration, so its absence shows that the client gave up
    // before that.
    EXPECT_FALSE(std::filesystem::exists(strangerFolder / DeviceCredentials::kFileName))
        << "the device registered with a server it could not verify";

    // A trusted certificate for another name: the host check refuses it.
    const auto misnamedFolder = folder.path() / "misnamed";
    // "localhost" reaches the same server, and the authority is the right one, but the certificate
    // names only 127.0.0.1.
    auto misnamed = device(misnamedFolder, server.port(), certificate.string(), "localhost");
    auto wrongHost = await(*misnamed, misnamed->getLoggedInUser());
    EXPECT_TRUE(wrongHost.isError);
    EXPECT_FALSE(std::filesystem::exists(misnamedFolder / DeviceCredentials::kFileName))
        << "the device registered with a server of another name";
}

// Whether a TLS handshake limited to the given protocol versions completes on the connection.
bool handshake(RawConnection& connection, int minVersion, int maxVersion) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // Let the client offer old versions at all, so it is the server that refuses them.
    SSL_CTX_set_security_level(context, 0);
    SSL_CTX_set_min_proto_version(context, minVersion);
    SSL_CTX_set_max_proto_version(context, maxVersion);
    SSL* ssl = SSL_new(context);
    // SSL_set_fd does not take over the socket, so SSL_free below leaves it open for the
    // connection object to close.
    SSL_set_fd(ssl, connection.fd());
    // An OpenSSL client context does not verify the peer by default, so the self-signed
    // certificate cannot fail this; the result depends on the protocol exchange.
    const bool done = SSL_connect(ssl) == 1;
    SSL_free(ssl);
    SSL_CTX_free(context);
    return done;
}

// A server over SQLite with a fresh self-signed certificate, and more options.
void startTlsServer(const ScratchFolder& folder, ServerProcess& server,
                    const std::vector<std::string>& extra) {
    // The assertions leave only this function. A test body has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE, while in SetUp a fatal failure already keeps the body from running.
    ASSERT_TRUE(writeCertificate(folder.path() / "server.pem", folder.path() / "server.key"));
    std::vector<std::string> argv{RINGSHOT_LEADERBOARD_BINARY,
                                  "--port",
                                  "0",
                                  "--sqlite",
                                  (folder.path() / "db.sqlite").string(),
                                  "--tls-cert",
                                  (folder.path() / "server.pem").string(),
                                  "--tls-key",
                                  (folder.path() / "server.key").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::string error;
    ASSERT_TRUE(server.start(argv, {}, error)) << error;
}

class LeaderboardTlsServer : public ::testing::Test {
protected:
    void SetUp() override { startTlsServer(folder, server, {"--header-timeout", "1"}); }
    // Declared before the server, so it is destroyed after it and the database and key files
    // outlast the process object.
    ScratchFolder folder;
    ServerProcess server;
};

TEST_F(LeaderboardTlsServer, OffersTls12And13Only) {
    const struct {
        const char* name;
        int version;
        bool accepted;
    } cases[] = {{"TLS 1.0", TLS1_VERSION, false},
                 {"TLS 1.1", TLS1_1_VERSION, false},
                 {"TLS 1.2", TLS1_2_VERSION, true},
                 {"TLS 1.3", TLS1_3_VERSION, true}};
    for (const auto& c : cases) {
        // A refused handshake ends the connection, so each version needs a new one. Minimum and
        // maximum are the same version, which leaves the server no other to settle on.
        RawConnection connection;
        ASSERT_TRUE(connection.connect(server.port()));
        EXPECT_EQ(handshake(connection, c.version, c.version), c.accepted) << c.name;
    }
    RawConnection plain;
    ASSERT_TRUE(plain.connect(server.port()));
    ASSERT_TRUE(plain.send(RawConnection::request("GET", "/healthz")));
    EXPECT_FALSE(plain.readResponse(std::chrono::milliseconds(2000))) << "plain HTTP on the TLS port";
}

TEST_F(LeaderboardTlsServer, SlowHandshakesHoldNobodyUpAndAreDropped) {
    using namespace std::chrono_literals;
    // Sixteen handshakes that send one byte of a ClientHello every 300 ms.
    std::vector<RawConnection> slow(16);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(slow[i].connect(server.port(), "127.0.1." + std::to_string(1 + i % 4)));
    const auto opened = std::chrono::steady_clock::now();
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        const char hello[] = "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03";
        // Eleven bytes at 300 ms last about 3.3 s, beyond the 2.5 s checked below, so no
        // connection falls silent first. Each gap is shorter than the one-second header timeout: a
        // limit that restarted with every byte would not end these handshakes.
        for (std::size_t at = 0; trickling && at < sizeof hello - 1; ++at) {
            for (auto& connection : slow) connection.send(std::string_view(hello + at, 1));
            std::this_thread::sleep_for(300ms);
        }
    });
    const auto begin = std::chrono::steady_clock::now();
    auto trusting =
        device(folder.path() / "trusting", server.port(), (folder.path() / "server.pem").string());
    auto written = await(*trusting, trusting->writeEntry("MAINSCORE", 77, {}, true));
    // From the thread's start to the join only EXPECT is used. An ASSERT would return early and
    // destroy a thread still joinable, which terminates the program.
    EXPECT_FALSE(written.isError) << written.error.message;
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s)
        << "a normal device waited behind slow handshakes";
    // All sixteen share one deadline, 2.5 s after the last connect. If the device took 400 ms, the
    // first wait gets about 2100 ms and later ones only what is left.
    for (auto& connection : slow) {
        EXPECT_TRUE(connection.closedWithin(std::chrono::duration_cast<std::chrono::milliseconds>(
            opened + 2500ms - std::chrono::steady_clock::now())));
    }
    // Cleared before the join so the thread stops at its next check. It uses the connections by
    // reference and must end before they are destroyed.
    trickling = false;
    trickle.join();
}

// With a trusted proxy, the proxy alone may speak plain HTTP; everyone else still needs TLS.
TEST(LeaderboardTls, PlainHttpOnlyFromTheTrustedProxyAndTlsFromEveryoneElse) {
    ScratchFolder folder;
    ServerProcess server;
    ASSERT_NO_FATAL_FAILURE(startTlsServer(folder, server, {"--trusted-proxy", "127.0.0.1"}));
    RawConnection proxy;
    ASSERT_TRUE(proxy.connect(server.port(), "127.0.0.1"));
    ASSERT_TRUE(
        proxy.send(RawConnection::request("GET", "/healthz", {}, "X-Forwarded-For: 198.51.100.1\r\n")));
    auto answer = proxy.readResponse();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    RawConnection plain;
    ASSERT_TRUE(plain.connect(server.port(), "127.0.0.2"));
    ASSERT_TRUE(plain.send(RawConnection::request("GET", "/healthz")));
    EXPECT_FALSE(plain.readResponse(std::chrono::milliseconds(2000))) << "plain HTTP from a client";

    RawConnection secure;
    // Same source address as the plain request that got no answer, so the protocol alone makes the
    // difference.
    ASSERT_TRUE(secure.connect(server.port(), "127.0.0.2"));
    EXPECT_TRUE(handshake(secure, TLS1_2_VERSION, TLS1_3_VERSION));
}

}  // namespace
}  // namespace ringshot::test
