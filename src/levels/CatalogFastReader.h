#pragma once
// CatalogFastReader: the level file's JSON read in one pass straight into the records, without
// a DOM. nlohmann builds a DOM of the whole file (about 0.9 MB of JSON, 750 levels) before a
// single record is filled, which made reading a language's file take ten times what a fast
// parser needs; every level's grid is read once more when a file is validated and again when
// the level starts.
//
// This reader only ever says "these are the records" or "not mine to judge" (nullopt): it takes
// a text only when it is sure CatalogDomReader would accept it and give the same records, and
// leaves everything else to that reader and its messages: any fault, a null member, a number
// with a fraction or an exponent, a repeated island, a byte order mark, values nested more than
// 64 deep. The differential test (tests/core/CatalogReadersTest.cpp) holds it to this.

#include <optional>
#include <string_view>
#include <vector>

#include "levels/LevelData.h"

namespace lettrail {

class CatalogFastReader {
public:
    CatalogFastReader() = delete;

    /// The catalog in `jsonText`, or nullopt when CatalogDomReader must judge the text.
    static std::optional<LevelCatalog> readCatalog(std::string_view jsonText);

    /// The levels of one island's array text ("[{...}, ...]", as it stands in a catalog), or
    /// nullopt when CatalogDomReader must judge the text.
    static std::optional<std::vector<LevelData>> readIsland(std::string_view arrayText);

    /// The grid of a `levelarea` text, or nullopt when CatalogDomReader must judge the text.
    static std::optional<TheGrid> readGrid(std::string_view levelarea);
};

}  // namespace lettrail
