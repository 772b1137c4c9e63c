/*
 * Runs CredentialStore against real files in a fresh temporary directory and checks three things:
 * which values survive a reopen, which permission bits the file ends up with, and what gets into
 * the log. A test may first plant bytes with writeFile, then constructs a store on the path,
 * changes values and looks at the directory, the log or a second store. The fixture's log is
 * shared by all stores of a test, so an expected line count covers every store opened so far
 * unless takeNew has been called in between.
 */
#include "platform/CredentialStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any existing file. The stream is a temporary, so it is flushed and closed at the end of
// its statement, before chmod runs. The chmod is what makes the mode exact, since the umask can
// strip bits when a file is created.
void writeFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), mode);
}

// Only the permission bits are kept, without the file type that st_mode also carries. If stat
// fails the result is 07777, which can't equal the 0600 the tests expect, so a missing file fails
// the check.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order. Sorting also fixes the positions the corrupt-file
    // test relies on: "credentials.json" is a prefix of "credentials.json.corrupt-..." and so
    // comes first.
    std::sort(names.begin(), names.end());
    return names;
}

/// The log redacts registered secrets to "***", so a leaked value shows up as that marker as
/// well as verbatim (for a value that was never registered).
void expectNoValueIn(const Log& log, const std::vector<std::string>& values) {
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("***"), std::string::npos) << line;
        for (const std::string& value : values) {
            EXPECT_EQ(line.find(value), std::string::npos) << line;
        }
    }
}

class CredentialStoreTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test goes on to build paths
    // from an empty directory name.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "mkdtemp failed"; }

    TempDir dir;
    Log log;
    // Must stay below dir: members are initialised in declaration order, and this initialiser
    // calls dir.file().
    const std::string path = dir.file("credentials.json");
};

TEST_F(CredentialStoreTest, ValuesRoundTripAcrossReopen) {
    // The quote, backslash and newline have to be escaped in JSON, and the non-ASCII letters take
    // several bytes each, so a writer or reader that mishandles either changes the value.
    const std::string password = "pa\"ss\\word\n Şifre ß";
    {
        CredentialStore store(path, log);
        EXPECT_FALSE(store.has("password"));
        EXPECT_EQ(store.get("password", "none"), "none");
        store.set("password", password);
        store.set("accessToken", "access-1");
        store.set("refreshToken", "refresh-1");
        store.set("accessToken", "access-2");
        EXPECT_TRUE(store.persistent());
    }
    {
        // Each block destroys its store before the next one opens the same file, so these values
        // can only have come from disk. accessToken was set twice, and the later value must win.
        CredentialStore store(path, log);
        EXPECT_EQ(store.get("password"), password);
        EXPECT_EQ(store.get("accessToken"), "access-2");
        EXPECT_EQ(store.get("refreshToken"), "refresh-1");
        store.erase("refreshToken");
    }
    {
        CredentialStore store(path, log);
        EXPECT_FALSE(store.has("refreshToken"));
        EXPECT_TRUE(store.has("password"));
        store.clear();
    }
    CredentialStore store(path, log);
    EXPECT_FALSE(store.has("password"));
    EXPECT_FALSE(store.has("accessToken"));
    EXPECT_TRUE(log.lines().empty());
    // The list must match exactly, so clear() has to leave the emptied file in place as well as no
    // stray temporary one.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"credentials.json"})
        << "no temporary file may be left behind";
}

TEST_F(CredentialStoreTest, FileModeIsExactly0600WhateverTheUmask) {
    // Mask 0000 strips nothing, while 0277 takes even the owner's write bit: a file created with
    // 0600 under it would come out as 0400. The mode therefore can't depend on the creation call
    // alone.
    for (const mode_t mask : {0000, 0022, 0277}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        // Makes each pass start by creating the file; on the first pass there is nothing to
        // remove, which is not an error.
        fs::remove(path);
        // The umask belongs to the whole process, so the old one is put back after the block, or
        // later tests would inherit it.
        const mode_t oldMask = ::umask(mask);
        {
            CredentialStore store(path, log);
            store.set("accessToken", "created");
            EXPECT_EQ(modeOf(path), 0600u) << "after create";
            store.set("accessToken", "replaced");
            EXPECT_EQ(modeOf(path), 0600u) << "after set";
        }
        ::umask(oldMask);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CredentialStoreTest, LooseModeIsTightened) {
    writeFile(path, R"({"password": "loose-secret"})", 0644);
    CredentialStore store(path, log);
    // Checked before any set(), so opening the store is enough to tighten the mode. The loose
    // file's values are still loaded, and the single log line names the old mode.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(store.get("password"), "loose-secret");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("0644"), std::string::npos) << log.lines()[0];
    expectNoValueIn(log, {"loose-secret"});
}

TEST_F(CredentialStoreTest, CorruptFileIsMovedAside) {
    // Four ways to be unusable: broken JSON, an empty file, valid JSON that is not an object, and
    // an object holding a non-string value. In the last one accessToken is well formed, yet the
    // whole file is rejected.
    const std::string cases[] = {
        "{\"password\": \"unterminated",
        "",
        R"(["password", "secret-in-array"])",
        R"({"password": 5, "accessToken": "secret-beside-a-number"})",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE("file: " + bytes);
        // Starts each case in an empty directory, so the two names counted below are the new file
        // and this case's moved one. Taking the log's new lines does the same for the line count.
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        log.takeNew();
        writeFile(path, bytes, 0600);
        {
            CredentialStore store(path, log);
            EXPECT_FALSE(store.has("password"));
            EXPECT_FALSE(store.has("accessToken"));
            store.set("password", "fresh");
            EXPECT_TRUE(store.persistent());
        }
        const auto lines = log.takeNew();
        ASSERT_EQ(lines.size(), 1u);
        const auto names = namesIn(dir.path());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "credentials.json");
        EXPECT_TRUE(names[1].starts_with("credentials.json.corrupt-")) << names[1];
        EXPECT_EQ(readFile(dir.file(names[1])), bytes) << "moved, not rewritten";
        EXPECT_NE(lines[0].find(names[1]), std::string::npos) << lines[0];
        // Opening once more proves that the replacement file was really written and can be read
        // back.
        EXPECT_EQ(CredentialStore(path, log).get("password"), "fresh");
    }
    expectNoValueIn(log, {"secret-in-array", "secret-beside-a-number"});
}

TEST_F(CredentialStoreTest, UnknownKeysAreRefused) {
    CredentialStore store(path, log);
    store.set("username", "player-one");
    store.erase("nickname");
    EXPECT_FALSE(store.has("username"));
    EXPECT_EQ(store.get("username", "none"), "none");
    // One line for the refused set and one for the refused erase. The has() and get() calls with
    // an unknown key ran before this count and added none.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"username\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("\"nickname\""), std::string::npos) << log.lines()[1];
    EXPECT_FALSE(fs::exists(path));
    expectNoValueIn(log, {"player-one"});
}

TEST_F(CredentialStoreTest, UnwritableFileKeepsValuesInMemoryWithOneLine) {
    // A regular file stands where the path needs a directory, so opening anything beneath it fails
    // even for root, whom permission bits would not stop.
    writeFile(dir.file("plainfile"), "x", 0600);
    CredentialStore store(dir.file("plainfile/credentials.json"), log);
    store.set("password", "mem-password");
    store.set("accessToken", "mem-access");
    store.erase("accessToken");
    store.set("refreshToken", "mem-refresh");
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.get("password"), "mem-password");
    EXPECT_EQ(store.get("refreshToken"), "mem-refresh");
    EXPECT_FALSE(store.has("accessToken"));
    // Four changes could not be saved, but only one line is logged for all of them.
    EXPECT_EQ(log.lines().size(), 1u);
    expectNoValueIn(log, {"mem-password", "mem-access", "mem-refresh"});
}

TEST_F(CredentialStoreTest, EveryValueSeenStaysSecretInTheLog) {
    writeFile(path, R"({"refreshToken": "loaded-token"})", 0600);
    CredentialStore store(path, log);
    store.set("password", "first-password");
    store.set("password", "second-password");
    store.erase("password");
    // Covers a value read from the file, one replaced by a later set() and one erased. Redaction
    // has to outlast the value's stay in the store, because old values may still turn up in
    // messages.
    for (const char* value : {"loaded-token", "first-password", "second-password"}) {
        log.write(std::string("probe ") + value);
        EXPECT_EQ(log.lines().back(), "probe ***") << value << " is not registered";
    }
}

TEST_F(CredentialStoreTest, InMemoryStoreNeverTouchesAFile) {
    auto store = CredentialStore::inMemory(log);
    store->set("accessToken", "memory-token");
    EXPECT_EQ(store->get("accessToken"), "memory-token");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->path().empty());
    EXPECT_TRUE(namesIn(dir.path()).empty());
    // Has to come before the probe below, which adds a line of its own.
    EXPECT_TRUE(log.lines().empty());
    log.write("probe memory-token");
    EXPECT_EQ(log.lines().back(), "probe ***");
}

}  // namespace
}  // namespace lettrail
