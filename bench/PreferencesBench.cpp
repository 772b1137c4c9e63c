// The cost of a durable preference change: each set commits a WAL transaction with
// synchronous=FULL, so the figure is dominated by one fsync of the file system the temporary
// directory lives on (set TMPDIR to measure another disk; a tmpfs gives a meaningless figure).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"

namespace lettrail {
namespace {

void BM_PreferencesSetInt(benchmark::State& state) {
    BenchDir dir;
    Log log;
    PreferencesStore store(dir.path() + "/prefs.db", log);
    if (!store.persistent()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    // A store of realistic size, so the B-tree is not a single page.
    PreferencesStore::Batch seed;
    for (int i = 0; i < 100; ++i)
        seed.setInt("setting" + std::to_string(i), i);
    store.write(seed);

    // The store skips a set that changes nothing, so every iteration writes a new value.
    std::int32_t value = 0;
    for (auto _ : state)
        store.setInt("level", ++value);
    if (!store.persistent()) state.SkipWithError("a write failed");
}
// Real time: the cost is waiting for the disk, which CPU time does not count.
BENCHMARK(BM_PreferencesSetInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void BM_PreferencesBatch10(benchmark::State& state) {
    BenchDir dir;
    Log log;
    PreferencesStore store(dir.path() + "/prefs.db", log);
    if (!store.persistent()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        PreferencesStore::Batch batch;
        ++value;
        for (int i = 0; i < 10; ++i)
            batch.setInt("key" + std::to_string(i), value);
        store.write(batch);
    }
    if (!store.persistent()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_PreferencesBatch10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// One game event's preference writes, as the engine makes them: the keys a found word changes
// (the level's progress, its found words, the diamonds, the time of the change) set inside one
// PreferencesStore::Transaction, so they reach the file in one commit. The store is seeded to a
// player's size first.
void seedPlayer(PreferencesStore& store) {
    PreferencesStore::Batch seed;
    for (int i = 0; i < 100; ++i)
        seed.setInt("setting" + std::to_string(i), i);
    store.write(seed);
}
void gameEventKeys(PreferencesStore& store, std::int32_t n) {
    store.setInt("currentLevelProgressTR", n);
    store.setString("foundWordsTR", "KEDI,KOPEK,KUS," + std::to_string(n));
    store.setInt("diamond", 250 + n);
    store.setString("lastChange", "2026-12-24T03:00:" + std::to_string(n % 60));
}
void gameEvent(PreferencesStore& store, std::int32_t n) {
    PreferencesStore::Transaction event(store);
    gameEventKeys(store, n);
}

// Bytes one event appends to the store's write-ahead log: what an fdatasync of "the same size"
// writes (BM_Fdatasync).
std::int64_t walBytesPerEvent() {
    static const std::int64_t bytes = [] {
        BenchDir dir;
        Log log;
        PreferencesStore store(dir.path() + "/prefs.db", log);
        seedPlayer(store);
        gameEvent(store, 1);
        struct stat before {};
        struct stat after {};
        const std::string wal = dir.path() + "/prefs.db-wal";
        ::stat(wal.c_str(), &before);
        constexpr int kEvents = 10;
        for (int i = 2; i < 2 + kEvents; ++i)
            gameEvent(store, i);
        ::stat(wal.c_str(), &after);
        const std::int64_t grown = (after.st_size - before.st_size) / kEvents;
        return grown > 0 ? grown : std::int64_t{4096 + 24};
    }();
    return bytes;
}

void BM_PreferencesGameEvent(benchmark::State& state) {
    BenchDir dir;
    Log log;
    PreferencesStore store(dir.path() + "/prefs.db", log);
    if (!store.persistent()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    seedPlayer(store);
    std::int32_t n = 0;
    for (auto _ : state)
        gameEvent(store, ++n);
    if (!store.persistent()) state.SkipWithError("a write failed");
    state.counters["wal_bytes"] = static_cast<double>(walBytesPerEvent());
}
BENCHMARK(BM_PreferencesGameEvent)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The same four keys set one by one outside a transaction: one commit and one sync each, as a
// game event cost before the engine grouped its writes.
void BM_PreferencesGameEventUngrouped(benchmark::State& state) {
    BenchDir dir;
    Log log;
    PreferencesStore store(dir.path() + "/prefs.db", log);
    seedPlayer(store);
    std::int32_t n = 0;
    for (auto _ : state)
        gameEventKeys(store, ++n);
    if (!store.persistent()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_PreferencesGameEventUngrouped)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The yardstick: appending as many bytes as one event adds to the log, to a file on the same
// disk, and fdatasync-ing it: the least a durable write of that size can cost there.
void BM_Fdatasync(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.path() + "/sync.bin";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot make a file to sync");
        return;
    }
    const std::vector<char> block(static_cast<std::size_t>(walBytesPerEvent()), 'x');
    bool failed = false;
    for (auto _ : state) {
        failed |= ::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size());
        failed |= ::fdatasync(fd) != 0;
    }
    ::close(fd);
    if (failed) state.SkipWithError("a write or sync failed");
    state.counters["bytes"] = static_cast<double>(block.size());
}
BENCHMARK(BM_Fdatasync)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
}  // namespace lettrail
