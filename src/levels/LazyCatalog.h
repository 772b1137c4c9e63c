#pragma once
// LazyCatalog: a language's catalog whose islands are read from the level file's JSON when they
// are first asked for. A start shows one island; reading every island into records is most of
// what a load costs, so a file that is already known to be good (LevelFileCodec::readCatalog) is
// only indexed at the start: where each island's array stands in the text, found by a scan that
// tracks strings and brackets and reads nothing else.
//
// Traps:
// - index() does not check what stands inside an island's array. Only a text that passed
//   LevelFileCodec's reading and LevelValidation whole may be indexed: its islands then read
//   exactly as they did then. Should one still not read, it reads as an island without levels.
// - Reading is const and caches: levels() hands out a pointer that stays valid as long as this
//   catalog or a copy of it. Copies share the islands and what is read of them (the text they
//   come from is the same and never changes), so a catalog kept across scene loads is copied
//   into each new scene for nothing. Main thread only, as everything of the catalog.
// - Each island keeps its own piece of the text until it is read, and the whole text is freed
//   with the load: kept whole as long as the scene, a block of nearly a megabyte made anew at
//   every scene load, it left the allocator holding more (BM_LevelsInARow, bench/README.md).
// - An outer shape the scan is not sure of (a repeated or escaped island name, a byte order mark,
//   an island that is no array) is not indexed: index() says nullopt, and the text is read whole.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelData.h"

namespace lettrail {

class LazyCatalog {
public:
    LazyCatalog() = default;
    /// A catalog whose every island is read already (a file read whole, a test's records).
    /// Implicit, so that records stand wherever a catalog is expected.
    LazyCatalog(LevelCatalog islands);
    // Copied, never moved: a copy costs a count, and a moved-from catalog would have no islands.
    LazyCatalog(const LazyCatalog&) = default;
    LazyCatalog& operator=(const LazyCatalog&) = default;

    /// The islands of the JSON text of a trusted level file, indexed and not read; nullopt when
    /// the text's outer shape is not one the scan is sure of (then read it whole).
    static std::optional<LazyCatalog> index(std::string_view jsonText);

    /// How many islands there are.
    std::size_t size() const { return islands_->size(); }
    bool empty() const { return islands_->empty(); }
    bool contains(std::int32_t island) const { return islands_->count(island) != 0; }

    /// The levels of `island` in order, read at the first call; nullptr when there is no such
    /// island.
    const std::vector<LevelData>* levels(std::int32_t island) const;

    /// The island numbers, ascending.
    std::vector<std::int32_t> islandNumbers() const;

    /// Every island, read.
    LevelCatalog all() const;

    /// How many islands have been read into records so far.
    std::size_t islandsRead() const;

private:
    struct Island {
        mutable std::string text;  // the island's array, "[" to "]", until it is read
        mutable std::optional<std::vector<LevelData>> levels;
    };

    using Islands = std::map<std::int32_t, Island>;
    std::shared_ptr<Islands> islands_ = std::make_shared<Islands>();
};

}  // namespace lettrail
