// The cost of reading a language's packaged level file (about 1.2 MB) at every start: the
// file's text to the catalog a start plays on (pieces joined, fingerprint against the one the
// build recorded, Base64 and UTF-8 check in one pass, islands indexed, the first island read),
// set against two floors measured in the same run: simdjson's DOM parse of the same decoded JSON
// (what a fast general parser needs for the JSON step alone) and a memcpy of the file (what any
// pass over the bytes needs). bench/run turns the medians into the ratios it reports. Beside
// it, the start of a file the build did not record (read whole and validated), and the steps.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchAssets.h"
#include "levels/Base64.h"
#include "levels/LazyCatalog.h"
#include "levels/LevelFileCodec.h"
#include "levels/LevelValidation.h"
#include "platform/Utf8.h"
#include "progress/PackagedLevelFiles.h"

namespace lettrail {
namespace {

/// The decoded JSON text of a packaged file; empty (and the benchmark skipped) on a fault.
std::string decodedJson(const std::string& file) {
    auto joined = LevelFileCodec::joinPieces(file);
    if (!joined) return {};
    auto text = LevelFileCodec::decodeText(joined.value());
    return text ? std::move(text).value() : std::string();
}

// What PermData::load does with a packaged file at a start, up to the records of the island a
// first start shows.
void BM_LevelFileLoad(benchmark::State& state, const char* lang) {
    const auto file = bench::packagedLevelFile(lang);
    if (!file) {
        state.SkipWithError("the packaged level file cannot be read");
        return;
    }
    const std::string_view recorded =
        packagedLevelFingerprint("data" + std::string(lang) + ".json");
    for (auto _ : state) {
        auto joined = LevelFileCodec::joinPieces(*file);
        auto json = LevelFileCodec::decodeText(joined.value());
        const bool trusted = recorded == LevelFileCodec::fingerprint(joined.value());
        if (!json || !trusted) {
            state.SkipWithError("the packaged file is not the one the build recorded");
            return;
        }
        auto catalog = LevelFileCodec::readCatalog(json.value(), true);
        if (!catalog || !catalog.value().levels(1)) {
            state.SkipWithError("the packaged file has no first island");
            return;
        }
        benchmark::DoNotOptimize(catalog.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file->size()));
}

// The same file when its fingerprint is not the recorded one (changed after the build): read
// whole and validated, as every start read a packaged file before.
void BM_LevelFileLoadChecked(benchmark::State& state, const char* lang) {
    const auto file = bench::packagedLevelFile(lang);
    if (!file) {
        state.SkipWithError("the packaged level file cannot be read");
        return;
    }
    for (auto _ : state) {
        auto joined = LevelFileCodec::joinPieces(*file);
        auto json = LevelFileCodec::decodeText(joined.value());
        auto catalog = LevelFileCodec::readCatalog(json.value(), false);
        if (!catalog) {
            state.SkipWithError(catalog.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(catalog.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file->size()));
}

// The same numbers for a pass that does less: what simdjson does is parse, check and index,
// then hand out views; the records the game keeps are not built, so this is a floor for the
// JSON step, not a drop-in. Every member of every level is read, so nothing is skipped lazily.
void BM_SimdjsonParse(benchmark::State& state, const char* lang) {
    const auto file = bench::packagedLevelFile(lang);
    const std::string json = file ? decodedJson(*file) : std::string();
    if (json.empty()) {
        state.SkipWithError("the packaged level file cannot be decoded");
        return;
    }
    const simdjson::padded_string padded(json);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::object root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the text");
            return;
        }
        std::uint64_t touched = 0;
        for (auto island : root) {
            for (simdjson::dom::element level : island.value.get_array()) {
                for (auto member : level.get_object()) {
                    std::int64_t number = 0;
                    std::string_view text;
                    if (member.value.get_int64().get(number) == simdjson::SUCCESS) {
                        touched += static_cast<std::uint64_t>(number);
                    } else if (member.value.get_string().get(text) == simdjson::SUCCESS) {
                        touched += text.size();
                    }
                    touched += member.key.size();
                }
            }
        }
        benchmark::DoNotOptimize(touched);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_Memcpy(benchmark::State& state, const char* lang) {
    const auto file = bench::packagedLevelFile(lang);
    if (!file) {
        state.SkipWithError("the packaged level file cannot be read");
        return;
    }
    std::vector<char> copy(file->size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file->data(), file->size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file->size()));
}

// The Turkish file's pieces joined (the text the decode steps start from); failed when the
// packaged file cannot be read or joined.
Result<std::string> joinedTurkish() {
    const auto file = bench::packagedLevelFile("TR");
    return file ? LevelFileCodec::joinPieces(*file) : Result<std::string>::failure("no file");
}

// The steps of a load one by one, on the Turkish file, to show which one the time goes to.
void BM_LevelFileDecode(benchmark::State& state) {
    const auto joined = joinedTurkish();
    if (!joined) {
        state.SkipWithError("the packaged level file cannot be read");
        return;
    }
    for (auto _ : state) {
        auto text = LevelFileCodec::decodeText(joined.value());
        benchmark::DoNotOptimize(text.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * joined.value().size()));
}

void BM_LevelFileFingerprint(benchmark::State& state) {
    const auto joined = joinedTurkish();
    if (!joined) {
        state.SkipWithError("the packaged level file cannot be read");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelFileCodec::fingerprint(joined.value()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * joined.value().size()));
}

void BM_LevelFileIndex(benchmark::State& state) {
    const auto file = bench::packagedLevelFile("TR");
    const std::string json = file ? decodedJson(*file) : std::string();
    if (json.empty()) {
        state.SkipWithError("the packaged level file cannot be decoded");
        return;
    }
    for (auto _ : state) {
        auto catalog = LazyCatalog::index(json);
        benchmark::DoNotOptimize(catalog);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_LevelFileBase64(benchmark::State& state) {
    const auto joined = joinedTurkish();
    if (!joined) {
        state.SkipWithError("the packaged level file cannot be read");
        return;
    }
    for (auto _ : state) {
        auto bytes = base64::decode(joined.value());
        benchmark::DoNotOptimize(bytes.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * joined.value().size()));
}

void BM_LevelFileUtf8Check(benchmark::State& state) {
    const auto file = bench::packagedLevelFile("TR");
    const std::string json = file ? decodedJson(*file) : std::string();
    if (json.empty()) {
        state.SkipWithError("the packaged level file cannot be decoded");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(utf8::firstInvalidByte(json));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_LevelFileParseCatalog(benchmark::State& state) {
    const auto file = bench::packagedLevelFile("TR");
    const std::string json = file ? decodedJson(*file) : std::string();
    if (json.empty()) {
        state.SkipWithError("the packaged level file cannot be decoded");
        return;
    }
    for (auto _ : state) {
        auto catalog = LevelFileCodec::parseCatalog(json);
        benchmark::DoNotOptimize(catalog.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_LevelFileValidate(benchmark::State& state) {
    const auto catalog = bench::packagedCatalog("TR");
    if (!catalog) {
        state.SkipWithError("the packaged level file cannot be decoded");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelValidation::validateCatalog(*catalog));
    }
}

// Per language, the load and its two yardsticks one after the other, so that the ratios
// bench/run takes are of figures measured moments apart.
const bool kPerLanguage = [] {
    using Measure = void (*)(benchmark::State&, const char*);
    const std::pair<const char*, Measure> suites[] = {
        {"BM_LevelFileLoad", BM_LevelFileLoad},
        {"BM_SimdjsonParse", BM_SimdjsonParse},
        {"BM_Memcpy", BM_Memcpy},
        {"BM_LevelFileLoadChecked", BM_LevelFileLoadChecked}};
    for (const char* lang : {"TR", "EN", "ES", "DE"}) {
        for (const auto& [name, measure] : suites) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + lang).c_str(), measure, lang)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    return true;
}();

BENCHMARK(BM_LevelFileDecode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFileFingerprint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFileIndex)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFileBase64)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFileUtf8Check)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFileParseCatalog)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFileValidate)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lettrail
