// The cost of a durable preference change: each set commits a WAL transaction with
// synchronous=FULL, so the figure is dominated by one fsync of the file system the temporary
// directory lives on (set TMPDIR to measure another disk; a tmpfs gives a meaningless figure).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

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

}  // namespace
}  // namespace lettrail
