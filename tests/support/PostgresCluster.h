#pragma once
// PostgresCluster: a throwaway PostgreSQL cluster for the tests, made by initdb in a fresh folder
// and served by postgres on a Unix socket in that folder only (no TCP port), with trust for the
// user "lettrail". Started at the first use in a test process and stopped when the process ends;
// each test takes a fresh database of it. initdb and postgres refuse to run as root, so a root
// test runs them as the "postgres" user, which owns the folder. Without the server binaries
// (Debian's postgresql package, which scripts/setup installs) installed() is false and the tests
// say so when they skip.

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace lettrail::test {

class PostgresCluster {
public:
    /// The cluster of this test process, started at the first call.
    static PostgresCluster& shared() {
        static PostgresCluster cluster;
        return cluster;
    }

    /// Whether initdb and postgres are on this machine.
    bool installed() const { return !bin_.empty(); }
    /// Whether the cluster runs; otherwise why() says why not.
    bool running() const { return running_; }
    const std::string& why() const { return why_; }
    /// The cluster's folder (its data files are under "data").
    const std::string& dir() const { return dir_; }

    /// A new empty database: its name (uri() gives its --database), "" with `error` on failure.
    std::string newDatabase(std::string& error) {
        const std::string name = "t" + std::to_string(++databases_);
        if (!execute("postgres", "CREATE DATABASE " + name, error)) return "";
        return name;
    }
    /// The URI of database `name`.
    std::string uri(const std::string& name) const {
        return "postgresql://lettrail@/" + name + "?host=" + dir_ + "&port=" + kPort;
    }
    /// Runs one statement without parameters (test setup and inspection only).
    bool execute(const std::string& database, const std::string& sql, std::string& error) {
        Connection conn(PQconnectdb(uri(database).c_str()));
        Result r(PQstatus(conn.get()) == CONNECTION_OK ? PQexec(conn.get(), sql.c_str()) : nullptr);
        const bool ok = r && (PQresultStatus(r.get()) == PGRES_COMMAND_OK ||
                              PQresultStatus(r.get()) == PGRES_TUPLES_OK);
        if (!ok) error = PQerrorMessage(conn.get());
        return ok;
    }
    /// The first column of every row `sql` gives in `database`, one a line (test inspection
    /// only); "" on failure.
    std::string query(const std::string& database, const std::string& sql) {
        Connection conn(PQconnectdb(uri(database).c_str()));
        Result r(PQstatus(conn.get()) == CONNECTION_OK ? PQexec(conn.get(), sql.c_str()) : nullptr);
        std::string text;
        for (int i = 0; r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && i < PQntuples(r.get());
             ++i) {
            text += std::string(PQgetvalue(r.get(), i, 0)) + "\n";
        }
        return text;
    }

    ~PostgresCluster() {
        if (postgres_ > 0) {
            ::kill(postgres_, SIGINT);  // fast shutdown: ends the sessions, no checkpoint wait
            int status = 0;
            bool reaped = false;
            for (int i = 0; i < 500 && !reaped; ++i) {
                reaped = ::waitpid(postgres_, &status, WNOHANG) == postgres_;
                if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Killed only while it is still ours: a reaped process's number may be another's.
            if (!reaped) {
                ::kill(postgres_, SIGKILL);
                ::waitpid(postgres_, &status, 0);
            }
        }
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

private:
    static constexpr const char* kPort = "5432";  // only names the socket file
    struct ConnectionCloser {
        void operator()(PGconn* c) const { PQfinish(c); }
    };
    struct ResultClearer {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
    using Result = std::unique_ptr<PGresult, ResultClearer>;

    PostgresCluster() {
        // The newest installed major version ("15" beats "9.6").
        std::error_code ec;
        double newest = 0;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const std::string bin = version.path().string() + "/bin";
            const double number = std::atof(version.path().filename().c_str());
            if (::access((bin + "/initdb").c_str(), X_OK) == 0 &&
                ::access((bin + "/postgres").c_str(), X_OK) == 0 && number > newest) {
                newest = number;
                bin_ = bin;
            }
        }
        if (bin_.empty()) {
            why_ =
                "PostgreSQL server binaries not installed (no /usr/lib/postgresql/*/bin/initdb;"
                " scripts/setup installs the postgresql package)";
            return;
        }
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) {
                why_ = "running as root and there is no \"postgres\" user to run initdb as";
                return;
            }
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
        }
        std::filesystem::path base = std::filesystem::temp_directory_path();
        struct stat info {};
        // The cluster's user has to reach its folder: a private temporary folder of root's
        // would not do.
        if (uid_ != static_cast<uid_t>(-1) &&
            (::stat(base.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)) {
            base = "/tmp";
        }
        std::string pattern = (base / "lettrail-pg-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) dir_ = made;
        if (dir_.empty() || (uid_ != static_cast<uid_t>(-1) && ::chown(dir_.c_str(), uid_, gid_))) {
            why_ = "cannot make a folder for the cluster";
            return;
        }
        const std::string data = dir_ + "/data";
        if (run({bin_ + "/initdb", "-D", data, "-U", "lettrail", "-A", "trust", "-E", "UTF8",
                 "--no-sync", "--no-instructions"},
                dir_ + "/initdb.log", true) != 0) {
            why_ = "initdb failed: " + read(dir_ + "/initdb.log");
            return;
        }
        postgres_ =
            run({bin_ + "/postgres", "-D", data, "-k", dir_, "-p", kPort, "-c",
                 "listen_addresses=", "-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
                 "full_page_writes=off", "-c", "shared_buffers=16MB", "-c", "max_connections=40"},
                dir_ + "/postgres.log", false);
        for (int i = 0; i < 3000 && postgres_ > 0; ++i) {
            if (PQping(uri("postgres").c_str()) == PQPING_OK) {
                running_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        why_ = "postgres did not start: " + read(dir_ + "/postgres.log");
    }

    // Starts `args` as the cluster's user with output to `log`; waits and gives the exit status
    // when `wait`, else gives the process id.
    int run(const std::vector<std::string>& args, const std::string& log, bool wait) {
        // Made before the fork: the child of a threaded process may not allocate.
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (uid_ != static_cast<uid_t>(-1) &&
                (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)) {
                ::_exit(126);
            }
            // Set after the change of user, which clears it; a crashed test takes its cluster
            // along (immediate shutdown).
            ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
            if (::getppid() != parent) ::_exit(1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (pid < 0 || !wait) return pid;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string bin_, dir_, why_;
    uid_t uid_ = static_cast<uid_t>(-1);
    gid_t gid_ = static_cast<gid_t>(-1);
    pid_t postgres_ = -1;
    bool running_ = false;
    int databases_ = 0;
};

}  // namespace lettrail::test
