#pragma once
// BenchAssets: the packaged files the benchmarks work on, read once per benchmark from the
// folder the build packaged, so every figure is about the files the game ships.

#include <optional>
#include <string>
#include <string_view>

#include "levels/LevelData.h"
#include "levels/LevelFileCodec.h"
#include "platform/AssetStore.h"

namespace lettrail::bench {

/// The packaged level file of `lang` ("TR", "EN", "ES", "DE") as it is on disk; nullopt when it
/// cannot be read.
inline std::optional<std::string> packagedLevelFile(std::string_view lang) {
    AssetStore assets(AssetStore::defaultPackagedDir());
    auto text = assets.read("data" + std::string(lang) + ".json");
    if (!text) return std::nullopt;
    return std::move(text).value();
}

/// The packaged catalog of `lang`, decoded; nullopt when the file is missing or faulty.
inline std::optional<LevelCatalog> packagedCatalog(std::string_view lang) {
    auto file = packagedLevelFile(lang);
    if (!file) return std::nullopt;
    auto joined = LevelFileCodec::joinPieces(*file);
    if (!joined) return std::nullopt;
    auto catalog = LevelFileCodec::decodeCatalog(joined.value());
    if (!catalog) return std::nullopt;
    return std::move(catalog).value();
}

}  // namespace lettrail::bench
