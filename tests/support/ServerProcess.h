#pragma once
// ServerProcess: a real lettrail-server started by the test on 127.0.0.1 and a free port, with its
// level files, store, accounts and config in a fresh folder; stopped (SIGTERM, then waited for)
// when the test ends. CI has no services: every test that needs a server starts its own.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace lettrail::test {

class ServerProcess {
public:
    /// Starts the server on `config` (written to its config file first), with `extraArgs` after
    /// the usual ones ("--database", URI for example). Check port() > 0.
    explicit ServerProcess(const nlohmann::json& config = nlohmann::json::object(),
                           const std::vector<std::string>& extraArgs = {}) {
        setConfig(config);
        // The server starts only with every language's level file; the test then takes them
        // away again, so that it serves what the test publishes and nothing else.
        for (const char* name : kLevelFiles)
            dir_.write(std::string("files/") + name, "{}");
        const std::string exe = LETTRAIL_SERVER_EXE;
        const std::string files = dir_.file("files"), store = dir_.file("store.db"),
                          conf = dir_.file("config.json"), portFile = dir_.file("port"),
                          log = dir_.file("server.log");
        std::vector<const char*> argv = {exe.c_str(),  "--files",     files.c_str(),
                                         "--store",    store.c_str(), "--config",
                                         conf.c_str(), "--port-file", portFile.c_str()};
        for (const std::string& a : extraArgs)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test that crashes (a sanitizer's abort runs no destructor) takes its server along.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(1);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open((log + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) ::dup2(out, 1);
            if (err >= 0) ::dup2(err, 2);
            ::execv(exe.c_str(), const_cast<char**>(argv.data()));
            ::_exit(127);
        }
        for (int i = 0; i < 1000 && pid_ > 0 && port_ <= 0; ++i) {
            std::ifstream in(portFile);
            if (in >> port_) break;
            // A server that refused to start (a database it cannot prepare) is not waited for.
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (const char* name : kLevelFiles)
            unpublish(name);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // The server waits for connections a client keeps alive; a test need not.
        int status = 0;
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Ends the server with SIGKILL at once, as a crash or a power cut would; the folder stays
    /// until this object goes.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    /// Sends SIGTERM and waits up to `within` for the server to exit; its exit status, or -1
    /// when it was still running then (it is killed).
    int terminate(std::chrono::milliseconds within = std::chrono::seconds(15)) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + within;
        while (::waitpid(pid_, &status, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() > until) {
                kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int port() const { return port_; }
    /// The exit status of a server that refused to start (128 + the signal that ended it); -1
    /// while it runs or once it listened.
    int exitStatus() const { return exitStatus_; }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Rewrites the config, as an operator should, whole under another name and then moved into
    /// place; once the server runs, waits (up to 5 s) until it has read the new file and logged
    /// the outcome, taken into force or refused.
    void setConfig(const nlohmann::json& config) { setConfigText(config.dump()); }
    /// The same with any text, a faulty one for example.
    void setConfigText(const std::string& text) {
        const std::size_t before = configLines();
        dir_.write("config.json.part", text);
        std::rename(dir_.file("config.json.part").c_str(), dir_.file("config.json").c_str());
        if (port_ > 0) waitForConfigLines(before + 1);
    }
    /// Sends SIGHUP (read the config again) and waits until the server has logged the outcome.
    void hangUp() {
        const std::size_t before = configLines();
        if (pid_ > 0) ::kill(pid_, SIGHUP);
        waitForConfigLines(before + 1);
    }
    /// How many lines about reading its config the server has logged so far.
    std::size_t configLines() const {
        const std::string all = log();
        std::size_t n = 0;
        for (std::size_t at = all.find("Z config: "); at != std::string::npos;
             at = all.find("Z config: ", at + 1))
            ++n;
        for (std::size_t at = all.find("Z error config: "); at != std::string::npos;
             at = all.find("Z error config: ", at + 1))
            ++n;
        return n;
    }
    /// Publishes (or replaces) a served file, "dataTRNEW.json" for example.
    void publish(const std::string& name, const std::string& bytes) {
        dir_.write("files/" + name, bytes);
    }
    /// Takes a served file away.
    void unpublish(const std::string& name) { std::remove(dir_.file("files/" + name).c_str()); }
    /// Where the reports are when the server is given no --database: the accounts' file.
    std::string storePath() const { return accountsPath(); }
    /// The SQLite accounts file the server uses when it is given no --database.
    std::string accountsPath() const { return dir_.file("accounts.db"); }
    /// What the server has written to its standard output and error so far.
    std::string log() const { return read("server.log") + read("server.log.err"); }
    /// What it has written to its standard error (the faults) alone.
    std::string errors() const { return read("server.log.err"); }

private:
    void waitForConfigLines(std::size_t count) const {
        for (int i = 0; i < 500 && configLines() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_.file(name));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static constexpr const char* kLevelFiles[] = {"dataTRNEW.json", "dataENNEW.json",
                                                  "dataESNEW.json", "dataDENEW.json"};
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    int exitStatus_ = -1;
};

}  // namespace lettrail::test
