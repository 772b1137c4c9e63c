// The bodies of the server's account requests (register, login, update), the first byte
// choosing the request, against a SQLite store of the run's own. Every answer is a JSON object
// whose "httpStatus" is the HTTP status, and no log line carries the body's password.

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AccountApi.h"
#include "AccountStore.h"
#include "ServerConfig.h"
#include "fuzz/FuzzInput.h"

using namespace lettrail;
using server::AccountApi;

namespace {

struct Store {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("lettrail-fuzz-server-" + std::to_string(::getpid()));
    server::ServerConfig config;
    Store() {
        std::filesystem::create_directories(dir);
        // The cheapest hash, so a registration costs microseconds rather than a fuzz run's time.
        config.passwordOpsLimit = 1;
        config.passwordMemLimitKiB = 8;
        // Every registration reaches the store, not the limit of one client.
        config.registrationsPerClient = 1'000'000'000;
        // The server brings its tables to its schema when it starts, before it answers anything.
        std::string error;
        const auto accounts = server::AccountStore::open(database(), error);
        if (!accounts || !accounts->migrate(error)) fuzz::fail(error.c_str());
    }
    std::string database() const { return (dir / "accounts.db").string(); }
    AccountApi accounts{database()};
    ~Store() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Store store;
    if (size == 0) return 0;
    const AccountApi::Action actions[] = {AccountApi::Action::NewPlayer, AccountApi::Action::Login,
                                          AccountApi::Action::Update};
    const AccountApi::Action action = actions[data[0] % 3];
    const std::string body(fuzz::textOf(data + 1, size - 1));
    std::string password;
    const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_object() && request.contains("password") && request["password"].is_string()) {
        password = request["password"].get<std::string>();
    }
    const server::AccountAnswer answer = store.accounts.handle(
        action, body, store.config, "127.0.0.1", 1614974400, [&](const std::string& line) {
            if (password.size() >= 4 && line.find(password) != std::string::npos) {
                std::fprintf(stderr, "log line: %s\n", line.c_str());
                fuzz::fail("a log line carries the password");
            }
        });
    const nlohmann::json j = nlohmann::json::parse(answer.body, nullptr, false);
    fuzz::check(j.is_object(), "an answer is no JSON object");
    fuzz::check(j.contains("httpStatus") && j["httpStatus"] == answer.status,
                "an answer's httpStatus is not its HTTP status");
    return 0;
}
