/*
 * Sets up, restarts and removes a private PostgreSQL server by running its own command-line tools,
 * and creates and drops databases on it through libpq. start() finds the tools, makes a folder,
 * initialises a cluster there and launches it; the folder, port, password and command prefix it
 * stores are what the other methods work with. Databases can therefore be created only after a
 * successful start(). The later pg_ctl calls reuse the stored prefix, so they run as the same user
 * that launched the server.
 */
#include "leaderboard/PostgresCluster.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "leaderboard/ServerProcess.h"
#include "leaderboard/wire/DeviceToken.h"

namespace ringshot::test {
namespace {

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. The
// socket is closed before returning, so the port is not reserved and another process may take it
// first; start() copes by trying again. Returns 0 if the bind or the lookup fails.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

std::optional<std::filesystem::path> PostgresCluster::findBinaries() {
    // Both tools must be there and executable, since start() runs the two from the same folder.
    const auto usable = [](const std::filesystem::path& folder) {
        return access((folder / "pg_ctl").c_str(), X_OK) == 0 &&
               access((folder / "initdb").c_str(), X_OK) == 0;
    };
    if (const char* path = std::getenv("PATH")) {
        std::stringstream parts(path);
        std::string folder;
        while (std::getline(parts, folder, ':')) {
            // canonical follows symbolic links, so when PATH holds only a link to pg_ctl the
            // result is the folder of the real program.
            if (!folder.empty() && usable(folder))
                return std::filesystem::canonical(std::filesystem::path(folder) / "pg_ctl").parent_path();
        }
    }
    std::vector<std::filesystem::path> versions;
    // With an error_code a missing folder yields an empty listing instead of an exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (usable(entry.path() / "bin")) versions.push_back(entry.path() / "bin");
    }
    if (versions.empty()) return std::nullopt;
    // Paths compare as text, so of the folders 15 and 16 the last one, 16, is chosen.
    std::sort(versions.begin(), versions.end());
    return versions.back();
}

// Does nothing when already running. A failure after the folder was made leaves folder_ set, so
// stop() or the destructor still removes what was created.
bool PostgresCluster::start(std::string& error) {
    if (running_) return true;
    auto binaries = findBinaries();
    if (!binaries) {
        error = "PostgreSQL's pg_ctl and initdb were not found (install the postgresql package)";
        return false;
    }
    binaries_ = *binaries;
    // Not $RINGSHOT_TEST_TMP (a root-only folder under tools/test): the server's user must reach it.
    const std::filesystem::path base =
        geteuid() == 0 ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path();
    // mkdtemp replaces the X characters in place, hence a modifiable string, and creates the
    // folder open to its owner only.
    std::string pattern = (base / "ringshot-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "mkdtemp failed";
        return false;
    }
    folder_ = pattern;
    // The password is later put into a connection string without quotes, so it must contain no
    // spaces or quote characters.
    password_ = DeviceToken::generate();
    { std::ofstream(folder_ / "password") << password_ << "\n"; }
    // The stream above is a temporary that closes at the end of its statement, so the password has
    // been written out before initdb reads the file.
    std::filesystem::permissions(folder_ / "password",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<std::string> prefix;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            error = "running as root and there is no user 'nobody' to run PostgreSQL as";
            return false;
        }
        // The folder must change hands so that "nobody" can create the data directory in it, and
        // the file too because only its owner may read it.
        if (chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
            chown((folder_ / "password").c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error = "cannot hand the cluster folder to 'nobody'";
            return false;
        }
        // The "--" ends runuser's own options, so that flags such as -D reach the PostgreSQL tool.
        prefix = {"/usr/sbin/runuser", "-u", "nobody", "--"};
        if (access(prefix[0].c_str(), X_OK) != 0) prefix[0] = "/sbin/runuser";
    }
    // Puts the user switch in front of a command; without root the prefix is empty and the command
    // stays as it is.
    const auto as = [&](std::vector<std::string> command) {
        command.insert(command.begin(), prefix.begin(), prefix.end());
        return command;
    };
    const std::string data = (folder_ / "data").string();
    std::string output;
    // The C locale keeps sorting independent of the host's settings, and --no-sync skips flushing
    // to disk, which a throw-away cluster does not need.
    if (ServerProcess::run(as({(binaries_ / "initdb").string(), "-D", data, "-U", "ringshot", "--pwfile",
                               (folder_ / "password").string(), "--auth=scram-sha-256", "-E", "UTF8",
                               "--locale=C", "--no-sync"}),
                           {}, output, folder_.string()) != 0) {
        error = "initdb failed: " + output;
        return false;
    }
    // Each attempt picks a new port, because the last one may have been taken between the probe
    // and the launch.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        {
            // PostgreSQL reads this file after postgresql.conf and the last setting of a name
            // wins, so the port appended by a second attempt overrides the first. The inner block
            // closes the file before pg_ctl starts the server.
            std::ofstream conf(folder_ / "data" / "postgresql.auto.conf", std::ios::app);
            conf << "listen_addresses = '127.0.0.1'\nport = " << port_ << "\nunix_socket_directories = '"
                 << folder_.string() << "'\nfsync = off\nsynchronous_commit = off\nmax_connections = 60\n";
        }
        output.clear();
        // With -w, pg_ctl waits up to 60 seconds for the server to be ready, so running_ turns
        // true only once it can be used.
        running_ = ServerProcess::run(as({(binaries_ / "pg_ctl").string(), "-D", data, "-l",
                                          (folder_ / "log").string(), "-w", "-t", "60", "start"}),
                                      {}, output, folder_.string()) == 0;
    }
    if (!running_) {
        // The server writes its startup errors to the log file rather than to pg_ctl's output, so
        // both go into the message.
        std::ifstream log(folder_ / "log");
        std::stringstream text;
        text << log.rdbuf();
        error = "pg_ctl start failed: " + output + text.str();
    }
    prefix_ = prefix;
    return running_;
}

// The server is stopped before its folder is deleted. The folder is handled apart from running_ so
// that a failed start() is cleaned up too, and a second call finds nothing left to do.
void PostgresCluster::stop() {
    if (running_) {
        std::vector<std::string> command = prefix_;
        for (const std::string& part :
             {(binaries_ / "pg_ctl").string(), std::string("-D"), (folder_ / "data").string(),
              std::string("-m"), std::string("fast"), std::string("-w"), std::string("stop")})
            command.push_back(part);
        std::string output;
        ServerProcess::run(command, {}, output, folder_.string());
        running_ = false;
    }
    if (!folder_.empty()) {
        // stop() also runs from the destructor, where an exception would end the process, so
        // removal errors go into an error_code.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

// The port survives because it is stored in the cluster's configuration file. After a failure
// running_ stays true, so stop() still tries to shut the server down.
bool PostgresCluster::restart(std::string& error) {
    if (!running_) {
        error = "the cluster is not running";
        return false;
    }
    std::vector<std::string> command = prefix_;
    for (const std::string& part :
         {(binaries_ / "pg_ctl").string(), std::string("-D"), (folder_ / "data").string(), std::string("-l"),
          (folder_ / "log").string(), std::string("-m"), std::string("fast"), std::string("-w"),
          std::string("-t"), std::string("60"), std::string("restart")})
        command.push_back(part);
    std::string output;
    if (ServerProcess::run(command, {}, output, folder_.string()) != 0) {
        error = "pg_ctl restart failed: " + output;
        return false;
    }
    return true;
}

// Connects to the "postgres" database because a database cannot be dropped from a connection to
// itself. The statement must be a single command, as CREATE and DROP DATABASE are refused inside a
// transaction, and must contain "%s".
bool PostgresCluster::onDatabase(const char* statement, const std::string& name, std::string& error) {
    const std::string admin = "host=127.0.0.1 port=" + std::to_string(port_) +
                              " user=ringshot connect_timeout=10 dbname=postgres password=" + password_;
    PGconn* connection = PQconnectdb(admin.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message is copied before PQfinish frees it; a connection that failed has to be
        // finished as well.
        error = PQerrorMessage(connection);
        PQfinish(connection);
        return false;
    }
    // The name comes from the test itself; quoted as an identifier all the same.
    char* quoted = PQescapeIdentifier(connection, name.c_str(), name.size());
    std::string sql = statement;
    // For the name t1 this gives CREATE DATABASE "t1"; the quotes are part of the escaped text.
    sql.replace(sql.find("%s"), 2, quoted);
    PQfreemem(quoted);
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) error = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    return ok;
}

// Returns an empty string on failure. The name goes into the connection string unquoted, so it
// must contain no spaces.
std::string PostgresCluster::createDatabase(const std::string& name, std::string& error) {
    if (!onDatabase("CREATE DATABASE %s", name, error)) return {};
    return "host=127.0.0.1 port=" + std::to_string(port_) +
           " user=ringshot connect_timeout=10 dbname=" + name;
}

// There is no IF EXISTS, so dropping an unknown database returns false with the server's message.
bool PostgresCluster::dropDatabase(const std::string& name, std::string& error) {
    return onDatabase("DROP DATABASE %s WITH (FORCE)", name, error);
}

}  // namespace ringshot::test
