// lettrail-sim killed with SIGKILL at random moments while it plays on a store on disk: it
// finishes the last levels of a set and collects the step with a rewarded video
// (tests/scenarios/rewarded-video.sim), with the store printed after every frame. After each kill
// the store passes SQLite's quick check and holds a state the game had reached: the position and
// the balance of one printed store, never a mix of two, never a balance below one shown as paid.
//
// The quick size runs in the test suite; LETTRAIL_KILLS=N runs N kills (the long size, by hand).

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;
using Kept =
    std::tuple<long long, long long, long long, long long>;  // diamonds, island, level, index

// The scenario with every wait spelled out as frames, the store printed after each.
std::string scenario() {
    std::ifstream in(std::string(LETTRAIL_TEST_DIR) + "/scenarios/rewarded-video.sim");
    std::string script, line;
    while (std::getline(in, line)) {
        if (line.rfind("wait ", 0) == 0) {
            const int frames = static_cast<int>(std::stod(line.substr(5)) * 60 + 0.5);
            for (int i = 0; i < frames; ++i)
                script += "frames 1\nprefs\n";
        } else if (!line.empty() && line[0] != '#') {
            script += line + "\nprefs\n";
        }
    }
    return script;
}

long long valueOf(const json& store, const char* key, long long fallback) {
    return store.contains(key) && store[key].is_number_integer() ? store[key].get<long long>()
                                                                 : fallback;
}

Kept keptOf(const json& store) {
    return {valueOf(store, "diamonds", 0), valueOf(store, "currentIslandNoEN", 1),
            valueOf(store, "currentLevelNoEN", 1), valueOf(store, "currentLevelIndexEN", 0)};
}

// The store on disk, after a quick check; `check` gets what SQLite said.
json storeOnDisk(const std::string& path, std::string& check) {
    sqlite3* db = nullptr;
    json store = json::object();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check = "cannot open";
        sqlite3_close(db);
        return store;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    check = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                                          : "no answer";
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "SELECT key, int_value FROM preferences WHERE int_value IS NOT NULL",
                           -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            store[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                sqlite3_column_int64(s, 1);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return store;
}

pid_t startSim(const std::string& script, const std::string& dataDir, const std::string& out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string exe = LETTRAIL_SIM_EXE;
        ::freopen(out.c_str(), "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(exe.c_str(), exe.c_str(), "--script", script.c_str(), "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(KillHarness, AKilledGameLeavesAStateItHadReached) {
    test::TempDir dir;
    const std::string script = dir.write("kill.sim", scenario());

    // The run to its end: every state the store was printed in, and how long it takes.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    const std::string reference = dir.file("reference.out");
    ::waitpid(startSim(script, dir.file("reference"), reference), &status, 0);
    const auto length = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::set<Kept> reached = {keptOf(json::object())};
    long long paid = 0;
    {
        std::ifstream in(reference);
        for (std::string line; std::getline(in, line);) {
            const json store = json::parse(line, nullptr, false);
            if (store.is_object() && store.contains("currentLevelNoEN")) {
                reached.insert(keptOf(store));
                paid = std::max(paid, valueOf(store, "diamonds", 0));
            }
        }
    }
    ASSERT_GT(reached.size(), 3u) << "the scenario moved the player on";
    ASSERT_GT(paid, 0) << "and paid the step";

    const char* asked = std::getenv("LETTRAIL_KILLS");
    const int kills = asked ? std::atoi(asked) : 6;
    std::mt19937 random(29);
    int checked = 0;
    std::set<Kept> seen;
    const auto total = std::chrono::duration_cast<std::chrono::microseconds>(length).count();
    for (int k = 0; k < kills; ++k) {
        const long long at = std::uniform_int_distribution<long long>(0, total)(random);
        SCOPED_TRACE("killed after " + std::to_string(at / 1000) + " ms of " +
                     std::to_string(total / 1000));
        const std::string data = dir.file("run" + std::to_string(k));
        const pid_t pid = startSim(script, data, dir.file("run.out"));
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        if (!std::ifstream(data + "/prefs.db")) continue;  // killed before the store was made
        std::string check;
        const json store = storeOnDisk(data + "/prefs.db", check);
        EXPECT_EQ(check, "ok");
        EXPECT_TRUE(reached.count(keptOf(store)) == 1) << "a state never reached: " << store.dump();
        ++checked;
        seen.insert(keptOf(store));
    }
    std::printf("kill harness: %d kills, %d stores checked, %zu of the %zu states reached seen\n",
                kills, checked, seen.size(), reached.size());
}

}  // namespace
}  // namespace lettrail
