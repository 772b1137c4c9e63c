#pragma once
// The records of a level file: one language's catalog of islands and levels. Field names and
// order are the level file's own; a member missing from the file leaves its field at the
// default given here.
//
// Box names: every box of a level is named by its grid position when it is created, the 0-based
// row index followed by the 0-based column index in decimal, without separator ("02", "110").
// mapList entries use these names; a box keeps its name after it has fallen.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lettrail {

/// One hidden word of a level.
struct Lettrails {
    std::string realWord;  ///< the answer the selected letters must spell exactly
    std::string word;      ///< the letters in mapList order: box mapList[i] holds letter i
    std::vector<std::string> mapList;  ///< box names in tracing order
    std::string soru;                  ///< clue; may be empty or blank

    friend bool operator==(const Lettrails&, const Lettrails&) = default;
};

/// The decoded `levelarea` of a level.
struct TheGrid {
    std::vector<std::vector<std::string>> theGrid;  ///< [row][column]; row 0 is the top row
    std::vector<Lettrails> lettrails;               ///< the words, in the order hints take them

    friend bool operator==(const TheGrid&, const TheGrid&) = default;
};

/// One level of the catalog.
struct LevelData {
    std::int32_t id = 0;
    std::string kategori;
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int32_t kelimeCount = 0;
    std::string levelarea;  ///< JSON text of a TheGrid, parsed only when the level starts
    std::string language;

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

/// Island number (from 1) -> its levels in order; the position is the level index.
using LevelCatalog = std::map<std::int32_t, std::vector<LevelData>>;

}  // namespace lettrail
