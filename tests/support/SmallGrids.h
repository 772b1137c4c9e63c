#pragma once
// SmallGrids: the 3 x 3 boards the level-tool tests reason about, each with the orders it allows.

#include <cstdint>

#include "levels/LevelData.h"
#include "levels/LevelFileCodec.h"

namespace lettrail::test {

// S U N      Every order the board allows finishes it, but not every list order: TOP can be
// A T P      traced only once ARC has burst and let T fall beside O, and ARC before SUN pulls S
// R C O      and U apart until TOP has burst as well.
inline TheGrid sunGrid() {
    TheGrid grid;
    grid.theGrid = {{"S", "U", "N"}, {"A", "T", "P"}, {"R", "C", "O"}};
    grid.lettrails = {{"SUN", "SUN", {"00", "01", "02"}, ""},
                      {"ARC", "ARC", {"10", "20", "21"}, "Part of a circle"},
                      {"TOP", "TOP", {"11", "22", "12"}, ""}};
    return grid;
}

// S U N      Solvable in list order, but TOP traced first sinks C under R's row and N under
// R C P      U's: neither ARC nor SUN can be traced again.
// A T O
inline TheGrid trapGrid() {
    TheGrid grid;
    grid.theGrid = {{"S", "U", "N"}, {"R", "C", "P"}, {"A", "T", "O"}};
    grid.lettrails = {{"SUN", "SUN", {"00", "01", "02"}, ""},
                      {"ARC", "ARC", {"20", "10", "11"}, ""},
                      {"TOP", "TOP", {"21", "22", "12"}, ""}};
    return grid;
}

// The first Turkish level as it once shipped: GÜBRE before ÇAPA leaves no way on.
inline TheGrid capaGrid() {
    TheGrid grid;
    grid.theGrid = {{"A", "P", "A"}, {"R", "B", "Ç"}, {"E", "Ü", "G"}};
    grid.lettrails = {{"ÇAPA", "ÇAPA", {"12", "02", "01", "00"}, ""},
                      {"GÜBRE", "GÜBRE", {"22", "21", "11", "10", "20"}, ""}};
    return grid;
}

/// A level record of `grid` with the counts it implies, in English.
inline LevelData levelOf(const TheGrid& grid, std::int32_t id = 1001) {
    LevelData level;
    level.id = id;
    level.kategori = "Test";
    level.row = static_cast<std::int32_t>(grid.theGrid.size());
    level.column = static_cast<std::int32_t>(grid.theGrid[0].size());
    level.kelimeCount = static_cast<std::int32_t>(grid.lettrails.size());
    level.levelarea = LevelFileCodec::gridJson(grid);
    level.language = "EN";
    return level;
}

}  // namespace lettrail::test
