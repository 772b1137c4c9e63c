/*
 * Exercises a typed key-value store backed by a database file, then the helpers that choose and
 * create its directory. Most store tests follow one path: change values through one
 * PreferencesStore, close it or kill its process, then open a second store on the same path and
 * compare all(). The fixture gives a test its own temporary directory, file path and Log, and the
 * log counts as a result too: a clean run leaves it empty, while a failure adds an exact number of
 * lines. Crash tests fork a child that writes and reports through a pipe, so the parent knows
 * which changes must have survived.
 */
#include "platform/PreferencesStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// A file that cannot be opened gives an empty string, because the stream iterator is then at its
// end from the start. The credential test relies on this when it appends a -wal file that may not
// exist.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are there for whoever opens the path next.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Files in `dir` whose name starts with `prefix` and is not a -wal/-shm companion.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Companions share the database's prefix, so counting them would break tests that expect
        // exactly one moved file.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(prefix) && !companion) found.push_back(entry.path().string());
    }
    return found;
}

void put(PreferencesStore& store, const std::string& key, const PrefValue& value) {
    // The setter follows the alternative the variant holds: an int32 goes to setInt, anything else
    // must be a string, or std::get throws.
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store.setInt(key, *number);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

/// Checks the typed getters as well as all(): a value must read back only as its own type.
void expectHolds(const PreferencesStore& store, const std::string& key, const PrefValue& value) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_TRUE(store.hasKey(key));
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        // 12345 and "fallback" are values that no case stores, so getting one back from the getter
        // of the other type proves that the getter refused to convert.
        EXPECT_EQ(store.getInt(key, 12345), *number);
        EXPECT_EQ(store.getString(key, "fallback"), "fallback");
    } else {
        EXPECT_EQ(store.getString(key, "fallback"), std::get<std::string>(value));
        EXPECT_EQ(store.getInt(key, 12345), 12345);
    }
}

// GoogleTest builds a new fixture object for each test, so no two tests share a directory, a log
// or a database file.
class PreferencesStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no store is opened on a
    // path made from an empty directory name.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "mkdtemp failed"; }

    TempDir dir;
    Log log;
    // Initialised from dir, so it has to stay declared below it.
    const std::string path = dir.file("prefs.db");
};

TEST_F(PreferencesStoreTest, ValuesRoundTripThroughTheFile) {
    // Covers the limits of int32, blanks, an empty value, an empty key and text that would break a
    // statement built by joining strings. The embedded NUL needs its explicit length of 3, since a
    // plain literal would end after "a".
    const std::map<std::string, PrefValue> cases = {
        {"zero", 0},
        {"one", 1},
        {"minusOne", -1},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"utf8", std::string("Şİğ ß Ñ")},
        {"blanks", std::string("  \t ")},
        {"empty", std::string()},
        {"embeddedNul", std::string("a\0b", 3)},
        {"long", std::string(200000, 'q')},
        {"ключ 🧩", std::string("key in UTF-8")},
        {"", std::string("empty key")},
        {"'); DROP TABLE preferences; --", std::string("'\"quotes\"'")},
    };
    {
        // The inner scope closes this store before the file is opened again, so the second round
        // of checks reads what was saved and not what this object remembers.
        PreferencesStore store(path, log);
        ASSERT_TRUE(store.persistent());
        for (const auto& [key, value] : cases)
            put(store, key, value);
        // Checking starts after the last put, so a key that overwrote another one would show up
        // here.
        for (const auto& [key, value] : cases)
            expectHolds(store, key, value);
    }
    PreferencesStore reopened(path, log);
    for (const auto& [key, value] : cases)
        expectHolds(reopened, key, value);
    // Comparing the whole map also catches extra keys, which the checks by key above would miss.
    EXPECT_EQ(reopened.all(), cases);
    EXPECT_TRUE(log.lines().empty());
}

// The same rules must hold whether the store has a file or not, so they run on both.
TEST_F(PreferencesStoreTest, KeysHoldOneValueOfOneType) {
    // inMemory returns an owning pointer while the other store is a local, so the loop runs over
    // plain pointers to both. They outlive it.
    auto memory = PreferencesStore::inMemory(log);
    PreferencesStore file(path, log);
    for (PreferencesStore* store : {memory.get(), &file}) {
        // An empty path is what tells the store without a file apart in the failure trace.
        SCOPED_TRACE(store->path().empty() ? "in memory" : "on file");
        EXPECT_FALSE(store->hasKey("missing"));
        EXPECT_EQ(store->getInt("missing", 7), 7);
        EXPECT_EQ(store->getString("missing", "dflt"), "dflt");
        EXPECT_EQ(store->getInt("missing"), 0);
        EXPECT_EQ(store->getString("missing"), "");

        // A key has one slot whatever the type: after 5 and then "five", getInt must return its
        // fallback, and setting 6 must turn that round again.
        store->setInt("k", 5);
        store->setString("k", "five");
        expectHolds(*store, "k", std::string("five"));
        store->setInt("k", 6);
        expectHolds(*store, "k", 6);

        store->setString("gone", "soon");
        store->deleteKey("gone");
        // Deleting a key that does not exist has no effect and logs nothing, as the empty log at
        // the end confirms.
        store->deleteKey("never there");
        EXPECT_FALSE(store->hasKey("gone"));
        // The extra parentheses keep the comma in the map's type from splitting it into two macro
        // arguments.
        EXPECT_EQ((store->all()), (std::map<std::string, PrefValue>{{"k", 6}}));
    }
    EXPECT_FALSE(memory->persistent());
    EXPECT_TRUE(memory->path().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStoreTest, ReplacementsAndDeletionsPersist) {
    {
        PreferencesStore store(path, log);
        store.setInt("k", 5);
        store.setString("k", "five");
        store.setString("a", "b");
        store.setInt("c", 3);
        store.deleteKey("a");
    }
    {
        PreferencesStore store(path, log);
        EXPECT_EQ(store.all(), (std::map<std::string, PrefValue>{{"c", 3}, {"k", "five"}}));
        store.deleteAll();
        EXPECT_TRUE(store.all().empty());
        // Written after the wipe to show that deleteAll leaves a usable store, and that the wipe
        // does not swallow later changes when the file is reopened.
        store.setInt("after wipe", 1);
    }
    PreferencesStore store(path, log);
    EXPECT_EQ(store.all(), (std::map<std::string, PrefValue>{{"after wipe", 1}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStoreTest, BatchAppliesInOrderAndPersists) {
    {
        PreferencesStore store(path, log);
        store.setInt("stale", 1);
        PreferencesStore::Batch batch;
        // Operations apply in the order they were added: "a" is set to 1 and later to 2, so 2
        // stays. "stale" was saved before the batch, so its deletion has something to remove.
        batch.setInt("a", 1).setString("b", "x").deleteKey("stale").setInt("a", 2);
        EXPECT_TRUE(store.write(batch));
        EXPECT_EQ(store.all(), (std::map<std::string, PrefValue>{{"a", 2}, {"b", "x"}}));
    }
    PreferencesStore store(path, log);
    EXPECT_EQ(store.all(), (std::map<std::string, PrefValue>{{"a", 2}, {"b", "x"}}));
}

// A transaction (one game event) keeps its changes in memory and writes them at its end, all at
// once: another reader of the file sees none of them before, every one after.
TEST_F(PreferencesStoreTest, TransactionWritesItsChangesTogetherAtItsEnd) {
    PreferencesStore store(path, log);
    store.setInt("stale", 1);
    {
        PreferencesStore::Transaction outer(store);
        store.setInt("a", 1);
        {
            // Transactions nest. The end of the inner one must not write anything, because the
            // outer one is still open.
            PreferencesStore::Transaction inner(store);
            store.setString("b", "x");
            store.deleteKey("stale");
        }
        PreferencesStore::Batch batch;
        // A batch written inside a transaction joins it instead of reaching the file at once, and
        // it applies over the earlier changes: "a" goes from 1 to 2.
        store.write(batch.setInt("a", 2).setInt("c", 3));
        EXPECT_EQ(store.getInt("a"), 2) << "reads see the changes at once";
        EXPECT_TRUE(store.persistent()) << "waiting for the end is not failing";
        // A second store on the same file sees what has been written so far. It still finds
        // "stale", which the first store has already deleted in memory.
        PreferencesStore meanwhile(path, log);
        EXPECT_EQ(meanwhile.all(), (std::map<std::string, PrefValue>{{"stale", 1}}))
            << "nothing reaches the file before the outermost end";
    }
    const std::map<std::string, PrefValue> all{{"a", 2}, {"b", "x"}, {"c", 3}};
    EXPECT_EQ(store.all(), all);
    EXPECT_TRUE(store.persistent());
    PreferencesStore reopened(path, log);
    EXPECT_EQ(reopened.all(), all);
    EXPECT_TRUE(log.lines().empty());
}

// --- Checkpoints ---------------------------------------------------------------------------------

// A player who backs up or copies prefs.db alone, without the write-ahead log beside it.
std::map<std::string, PrefValue> copiedAlone(const std::string& path, const TempDir& to) {
    const std::string copy = to.file("prefs.db");
    // The test copies to the same name several times, so the previous copy has to be replaced.
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    // Opening the copy uses a log of its own, which keeps the fixture's log free for the check
    // that the store under test stayed silent.
    Log quiet;
    return PreferencesStore(copy, quiet).all();
}

TEST_F(PreferencesStoreTest, ACheckpointPutsEveryCommittedValueInTheFileItself) {
    TempDir elsewhere;
    PreferencesStore store(path, log);
    store.setInt("currentLevelNoTR", 4);
    store.setInt("diamonds", 330);
    // Returns even though no checkpoint was asked for. It also rules out one still running, which
    // could move values into the file while it is being copied.
    store.waitForCheckpoints();
    EXPECT_TRUE(copiedAlone(path, elsewhere).empty()) << "without a checkpoint all is in the log";

    // Only asks for the checkpoint. The wait after it is needed before copying, or the copy might
    // be taken too early.
    store.checkpoint();
    store.waitForCheckpoints();
    const std::map<std::string, PrefValue> first{{"currentLevelNoTR", 4}, {"diamonds", 330}};
    EXPECT_EQ(copiedAlone(path, elsewhere), first);

    // Asked for inside a transaction, it copies what the transaction wrote, after its end.
    {
        PreferencesStore::Transaction frame(store);
        store.setInt("currentLevelNoTR", 5);
        store.checkpoint();
        store.checkpoint();
        store.setInt("diamonds", 360);
    }
    store.waitForCheckpoints();
    // 360 was set after both checkpoint requests and is still expected in the copy, so the
    // requests have to take effect after the transaction ends and not where they were made.
    const std::map<std::string, PrefValue> second{{"currentLevelNoTR", 5}, {"diamonds", 360}};
    EXPECT_EQ(copiedAlone(path, elsewhere), second);
    EXPECT_TRUE(log.lines().empty());

    // Many requests in a row are as good as one, and the store closes with them under way.
    for (int i = 0; i < 50; ++i) {
        store.setInt("n", i);
        store.checkpoint();
    }
}

TEST_F(PreferencesStoreTest, ACheckpointWithoutAFileDoesNothing) {
    auto memory = PreferencesStore::inMemory(log);
    memory->setInt("a", 1);
    memory->checkpoint();
    // Must return at once rather than wait for work that a store without a file does not start.
    memory->waitForCheckpoints();
    EXPECT_EQ(memory->getInt("a"), 1);
    EXPECT_FALSE(memory->savingFails()) << "a store without a file never meant to write one";
    EXPECT_TRUE(log.lines().empty());
}

// --- Killed processes ----------------------------------------------------------------------------

/// A forked child that reports through a pipe. It is killed and reaped when the test is done
/// with it, even when an assertion returns early, so no child outlives the test.
class ChildProcess {
public:
    /// Runs `body(writeFd)` in the child, which never returns into the test framework.
    template <class Body>
    explicit ChildProcess(Body body) {
        int fds[2];
        // A failed pipe leaves both members at -1, so started() is false and the destructor has
        // nothing to kill or close.
        if (::pipe(fds) != 0) return;
        // When fork fails, pid_ is -1 and the parent's path below still runs. started() then
        // reports false because it asks for a positive pid.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // If the body returns, _exit ends the child without running exit handlers or the
            // destructors of objects that fork copied from the parent, such as the test fixture.
            body(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has just closed its own write end, so the child holds the last one and read()
        // can see the end of the pipe once the child dies. With it left open, that read would
        // block forever.
        fromChild_ = fds[0];
    }
    // Kills before closing. When the test has already called kill(), pid_ is -1 and the second
    // call does nothing.
    ~ChildProcess() {
        kill();
        if (fromChild_ >= 0) ::close(fromChild_);
    }
    // A copy would own the same process and descriptor and would reap and close them a second
    // time.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 && fromChild_ >= 0; }

    /// False at the end of the pipe (the child is gone and everything it wrote was read).
    bool read(void* out, std::size_t size) {
        auto* bytes = static_cast<char*>(out);
        std::size_t done = 0;
        while (done < size) {
            // A pipe may deliver fewer bytes than asked for, so the loop continues from where it
            // stopped. An error ends it like the end of the pipe does, and a partly read value
            // must not be used.
            const ssize_t n = ::read(fromChild_, bytes + done, size - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    /// SIGKILL, then waits for it; true when the child died of that signal.
    bool kill() {
        // Besides making a repeated call harmless, this keeps -1 away from ::kill, where it means
        // every process the caller may signal.
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
        // Once reaped, the pid may be reused by the system, so it is forgotten here and cannot be
        // signalled again.
        pid_ = -1;
        // A child that left through _exit has an exit status and no signal, so it gives false, and
        // the tests notice that it ended early.
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int fromChild_ = -1;
};

TEST_F(PreferencesStoreTest, ChangeSurvivesAKilledProcess) {
    ChildProcess child([&](int toParent) {
        Log childLog;
        PreferencesStore store(path, childLog);
        store.setInt("level", 42);
        store.setString("name", "Ñandú");
        // Reports 'f' when the store has fallen back to memory, so a failure to save shows up as
        // such and not as lost data later.
        const char done = store.persistent() ? 'w' : 'f';
        if (::write(toParent, &done, 1) != 1) ::_exit(1);
        // The child waits with its store still open. The destructor gets no chance to run, so only
        // what the setters themselves put on disk can survive the kill.
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(child.started());
    char report = 0;
    ASSERT_TRUE(child.read(&report, 1));
    EXPECT_EQ(report, 'w');
    EXPECT_TRUE(child.kill());

    // Opening has to recover the values from what the dead process left behind, without treating
    // that as damage: the log must stay empty.
    PreferencesStore store(path, log);
    EXPECT_EQ(store.getInt("level"), 42);
    EXPECT_EQ(store.getString("name"), "Ñandú");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStoreTest, BatchIsAllOrNothingWhenKilledHalfWay) {
    using Clock = std::chrono::steady_clock;
    constexpr int kKeys = 50;
    auto keyName = [](int i) { return "k" + std::to_string(i); };
    // Killing right after a report would mostly land between batches; waiting a share of the
    // time one batch takes lands the kill inside the next one, at a different point each round.
    const struct {
        // The parent reads reports up to this number before it goes on to the kill.
        std::int32_t generation;
        // Part of the last measured batch time to sleep before the kill. With batches of 2 ms, 0.3
        // waits 0.6 ms.
        double shareOfABatch;
    } rounds[] = {{3, 0.0}, {6, 0.3}, {9, 0.6}, {12, 0.9}};
    for (const auto& round : rounds) {
        SCOPED_TRACE("killed after generation " + std::to_string(round.generation));
        // A file for each round, so that generations saved by an earlier round cannot be mistaken
        // for this one's.
        const std::string file = dir.file("batch" + std::to_string(round.generation) + ".db");
        ChildProcess child([&](int toParent) {
            Log childLog;
            PreferencesStore store(file, childLog);
            // Has no end of its own: the child leaves through _exit or is killed. Each batch gives
            // all 50 keys the same number, so a half-applied batch would show as a mix of two.
            for (std::int32_t generation = 1;; ++generation) {
                PreferencesStore::Batch batch;
                for (int i = 0; i < kKeys; ++i)
                    batch.setInt(keyName(i), generation);
                store.write(batch);
                // Leaving closes the pipe, so the parent's read fails and the test stops instead
                // of waiting for more reports.
                if (!store.persistent()) ::_exit(2);
                // Sent after write() has returned, so a number the parent reads stands for a batch
                // that must survive.
                if (::write(toParent, &generation, sizeof generation) != sizeof generation) {
                    ::_exit(1);
                }
            }
        });
        ASSERT_TRUE(child.started());
        std::int32_t reported = 0;
        Clock::time_point previous = Clock::now();
        Clock::duration batchTime{};
        while (reported < round.generation) {
            ASSERT_TRUE(child.read(&reported, sizeof reported));
            const Clock::time_point now = Clock::now();
            // The time between the last two reports stands for the length of one batch. The first
            // interval also contains starting the child and opening the store, but later ones
            // overwrite it, as the rounds begin at 3.
            batchTime = now - previous;
            previous = now;
        }
        std::this_thread::sleep_for(batchTime * round.shareOfABatch);
        EXPECT_TRUE(child.kill());
        // Reports still in the pipe are batches that returned before the kill.
        for (std::int32_t later = 0; child.read(&later, sizeof later);)
            reported = later;

        PreferencesStore store(file, log);
        const std::int32_t first = store.getInt(keyName(0), -1);
        EXPECT_GE(first, reported) << "a batch that returned was lost";
        // The kill can land after a batch was saved and before its report was sent. With 6 as the
        // last report, the file may hold 6 or 7.
        EXPECT_LE(first, reported + 1);
        // The keys must agree with the first one. The fallback of -1 makes a missing key fail as
        // well.
        for (int i = 1; i < kKeys; ++i)
            EXPECT_EQ(store.getInt(keyName(i), -1), first) << i;
    }
    EXPECT_TRUE(log.lines().empty());
}

// --- Failures ------------------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, UnopenablePathRunsOnMemoryWithOneLogLine) {
    // A regular file as the parent fails for root too, unlike a directory without permissions.
    writeFile(dir.file("plainfile"), "x");
    const std::string unopenable = dir.file("plainfile/prefs.db");
    // Construction must succeed even though the file cannot be opened, leaving a store that works
    // in memory.
    PreferencesStore store(unopenable, log);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(unopenable), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("in memory"), std::string::npos) << log.lines()[0];

    store.setInt("volume", 8);
    store.setString("lang", "tr");
    PreferencesStore::Batch batch;
    store.write(batch.setInt("a", 1).setInt("b", 2));
    store.deleteKey("a");
    EXPECT_EQ(store.all(),
              (std::map<std::string, PrefValue>{{"b", 2}, {"lang", "tr"}, {"volume", 8}}));
    // Still the line from opening: the writes since then did not reach a file either, but they
    // must not repeat the message.
    EXPECT_EQ(log.lines().size(), 1u);
}

/// A real database whose first table page is overwritten: the header is fine, the tree is not.
std::string damagedDatabase(const std::string& scratch) {
    {
        Log scratchLog;
        PreferencesStore store(scratch, scratchLog);
        PreferencesStore::Batch batch;
        // Enough entries to spread the table over several pages. The overwrite below is skipped if
        // the file is smaller than 12288 bytes, and the damaged case would then test a sound
        // database.
        for (int i = 0; i < 400; ++i)
            batch.setString("key" + std::to_string(i), "value");
        store.write(batch);
    }
    std::string bytes = readFile(scratch);
    // Bytes 4096 to 12287 are replaced and the first 4096 stay as they were, so the damage is
    // found in the content and not in the file header.
    if (bytes.size() >= 3 * 4096) std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
    return bytes;
}

TEST_F(PreferencesStoreTest, CorruptFileIsMovedAsideAndAFreshOneStarted) {
    std::string garbage;
    for (int i = 0; i < 2000; ++i)
        garbage += "not a database " + std::to_string(i) + "\n";
    // Two ways to be corrupt: text that is no database at all, and a file with a good header and
    // broken pages behind it.
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"garbage.db", garbage},
        {"damaged.db", damagedDatabase(dir.file("scratch.db"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Drops lines left from the previous case, so that the count below belongs to this one.
        log.takeNew();
        const std::string file = dir.file(c.file);
        writeFile(file, c.bytes);
        {
            PreferencesStore store(file, log);
            // Moving the bad file away frees its path, so the store is backed by a file again and
            // does not fall back to memory.
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.all().empty());
            store.setInt("fresh", 1);
        }
        const std::vector<std::string> moved = log.takeNew();
        ASSERT_EQ(moved.size(), 1u);
        const auto aside = filesStartingWith(dir.path(), std::string(c.file) + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), c.bytes) << "the damaged file must be kept as it was";
        EXPECT_NE(moved[0].find(aside[0]), std::string::npos) << moved[0];
        EXPECT_EQ(moved[0].find('\n'), std::string::npos) << "one line, not several";

        // No second move may happen: the new file opens as an ordinary database and adds no line.
        PreferencesStore reopened(file, log);
        EXPECT_EQ(reopened.getInt("fresh"), 1);
        EXPECT_TRUE(log.takeNew().empty());
    }
}

TEST_F(PreferencesStoreTest, FullDiskKeepsValuesInMemoryAndCatchesUpLater) {
    PreferencesStore store(path, log);
    store.setInt("before", 1);
    // Caps the size of the file to stand in for a full disk. At 4096 bytes a page, 8 pages are 32
    // KB, far less than the 300 KB that the loop below would write.
    ASSERT_TRUE(store.limitPagesForTests(8).ok());

    const std::string big(3000, 'b');
    int failedAt = -1;
    for (int i = 0; i < 100 && failedAt < 0; ++i) {
        store.setString("big" + std::to_string(i), big + std::to_string(i));
        // Keeps the index of the first value that did not reach the file, which is checked in
        // memory further down.
        if (!store.persistent()) failedAt = i;
    }
    ASSERT_GE(failedAt, 0) << "the page cap never filled the file";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("full"), std::string::npos) << log.lines()[0];

    // Later writes keep failing quietly, and memory stays the truth for the session.
    store.setString("big again", big);
    PreferencesStore::Batch batch;
    store.write(batch.setInt("x", 1).setInt("y", 2));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store.getString("big" + std::to_string(failedAt)), big + std::to_string(failedAt));
    EXPECT_EQ(store.getInt("y"), 2);

    // Once there is room, the next write carries every change the file missed.
    ASSERT_TRUE(store.limitPagesForTests(100000).ok());
    // An ordinary write is what triggers the catching up. Raising the cap does not write the
    // missed changes by itself.
    store.setInt("after", 3);
    EXPECT_TRUE(store.persistent());
    // The second line comes with the recovery, so the log shows both when saving stopped and when
    // it resumed.
    EXPECT_EQ(log.lines().size(), 2u);
    // Taken from memory, so it includes the values set while the file was full. The reopened store
    // must hold exactly these.
    const auto expected = store.all();
    PreferencesStore reopened(path, log);
    EXPECT_EQ(reopened.all(), expected);
}

TEST_F(PreferencesStoreTest, CredentialKeysAreRefusedAndNeverReachTheFile) {
    PreferencesStore store(path, log);
    // An ordinary value that has to turn up in the raw bytes later. Without it, reading the wrong
    // file would pass as proof that no secret was stored.
    store.setString("volume", "loud");
    for (const std::string_view key : {"password", "accessToken", "refreshToken"}) {
        const std::string secret = "s3cr3t-Şifre-" + std::string(key);
        const std::string secretNumber = "918273645";
        PreferencesStore::Batch batch;
        // The harmless entry comes first, so it would already be stored if the batch were applied
        // step by step and refused only at the second entry.
        batch.setInt("sibling", 1).setString(key, secret);
        // The lambdas capture by reference, which holds because they run within the same pass of
        // the loop that owns the key, the secret and the batch.
        const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
            {"setString", [&] { store.setString(key, secret); }},
            {"setInt", [&] { store.setInt(key, std::stoi(secretNumber)); }},
            {"batch", [&] { EXPECT_FALSE(store.write(batch)); }},
        };
        for (const auto& [how, attempt] : attempts) {
            SCOPED_TRACE(std::string(key) + " by " + how);
            log.takeNew();
            attempt();
            EXPECT_FALSE(store.hasKey(key));
            EXPECT_FALSE(store.hasKey("sibling")) << "a refused batch must store nothing";
            const auto lines = log.takeNew();
            ASSERT_EQ(lines.size(), 1u);
            // The message has to name the key so that the mistake can be found, but must not
            // repeat the value, be it text or number.
            EXPECT_NE(lines[0].find(key), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find(secret), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find(secretNumber), std::string::npos) << lines[0];
        }
        // Recent changes may still be in the write-ahead log, so both files are searched.
        const std::string raw = readFile(path) + readFile(path + "-wal");
        EXPECT_NE(raw.find("loud"), std::string::npos) << "the raw read does not see the file";
        EXPECT_EQ(raw.find(secret), std::string::npos);
    }
}

TEST_F(PreferencesStoreTest, OversizedEntryIsRefusedAndDoesNotBlockTheFile) {
    PreferencesStore store(path, log);
    const std::string atLimit(PreferencesStore::kMaxEntryBytes - 1, 'a');  // plus the key "k"
    store.setString("k", atLimit);
    EXPECT_EQ(store.getString("k"), atLimit);
    EXPECT_TRUE(log.lines().empty());

    // Key and value count together: above, 1 byte of key and the limit minus 1 fit exactly, while
    // here the 2 bytes of "k2" put the entry 2 over.
    const std::string tooBig(PreferencesStore::kMaxEntryBytes, 'b');
    PreferencesStore::Batch batch;
    batch.setInt("sibling", 1).setString("k2", tooBig);
    store.setString("k2", tooBig);
    EXPECT_FALSE(store.write(batch)) << "the caller learns that nothing was stored";
    EXPECT_FALSE(store.hasKey("k2"));
    EXPECT_FALSE(store.hasKey("sibling"));
    // One line for the refused setString and one for the refused batch.
    EXPECT_EQ(log.lines().size(), 2u);

    store.setInt("after", 1);
    EXPECT_TRUE(store.persistent());
    // Read through a second store, which shows that the entry of exactly the limit reached the
    // file and was not just kept in memory.
    EXPECT_EQ(PreferencesStore(path, log).getString("k"), atLimit);
}

// --- DataDirectory -------------------------------------------------------------------------------

TEST(DataDirectoryTest, ResolvesOverrideThenXdgThenHome) {
    // An empty string counts as not set, just like nullptr. A relative XDG path is passed over in
    // favour of the home directory, and a trailing slash must not end up doubled in the result.
    const struct {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: no directory can be found
    } cases[] = {
        {"/chosen", "/xdg", "/home/p", "/chosen"},
        {"", "/xdg", "/home/p", "/xdg/lettrail"},
        {"", "/xdg/", "/home/p", "/xdg/lettrail"},
        {"", "", "/home/p", "/home/p/.local/share/lettrail"},
        {"", nullptr, "/home/p/", "/home/p/.local/share/lettrail"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/lettrail"},
        {"", nullptr, "", nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("xdg=") + (c.xdg ? c.xdg : "(unset)") +
                     " home=" + (c.home ? c.home : "(unset)"));
        // The three values are passed in as arguments, so the cases do not have to change the
        // environment of the test process.
        const Result<std::string> dir = DataDirectory::resolve(c.overrideDir, c.xdg, c.home);
        if (c.expected == nullptr) {
            EXPECT_FALSE(dir.ok());
        } else {
            ASSERT_TRUE(dir.ok()) << dir.error().message;
            EXPECT_EQ(dir.value(), c.expected);
        }
    }
}

TEST(DataDirectoryTest, CreatesMissingParentsWithMode0700) {
    TempDir dir;
    // "a" is created beforehand with 0755, using chmod because the mode given to mkdir is reduced
    // by the umask. "b" and "lettrail" are left for create() to make.
    const std::string nested = dir.file("a/b/lettrail");
    ::mkdir(dir.file("a").c_str(), 0755);
    ::chmod(dir.file("a").c_str(), 0755);
    const mode_t oldMask = ::umask(0277);  // would give 0500 if the mode were left to the umask
    const Status created = DataDirectory::create(nested);
    // A directory that already exists is a success, also when written with a trailing slash.
    const Status again = DataDirectory::create(nested + "/");
    ::umask(oldMask);
    // The umask belongs to the whole process, so it is put back before this first assertion, which
    // may leave the test early.
    ASSERT_TRUE(created.ok()) << created.error().message;
    EXPECT_TRUE(again.ok()) << again.error().message;
    auto modeOf = [](const std::string& p) {
        struct stat st {};
        // The mask drops the file type and keeps the permission and special bits. A failed stat
        // gives 07777, which matches none of the expected modes.
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777u;
    };
    EXPECT_EQ(modeOf(dir.file("a")), 0755u) << "an existing directory keeps its mode";
    EXPECT_EQ(modeOf(dir.file("a/b")), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);

    writeFile(dir.file("file"), "x");
    // A regular file is refused both as the directory itself and as a parent of it.
    EXPECT_FALSE(DataDirectory::create(dir.file("file")).ok());
    EXPECT_FALSE(DataDirectory::create(dir.file("file/below")).ok());
}

TEST(DataDirectoryTest, CorruptNameIsNeverTaken) {
    TempDir dir;
    const std::string file = dir.file("prefs.db");
    const std::string first = DataDirectory::corruptName(file);
    EXPECT_TRUE(first.starts_with(file + ".corrupt-")) << first;
    // corruptName only proposes a name, so the test creates that file itself. The second call must
    // then avoid it.
    writeFile(first, "taken");
    const std::string second = DataDirectory::corruptName(file);
    EXPECT_NE(second, first);
    EXPECT_FALSE(fs::exists(second));
}

}  // namespace
}  // namespace lettrail
