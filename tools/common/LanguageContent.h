#pragma once
// LanguageContent: one language's word lists and island map, read and tied together
// (ContentCheck::read), as the generator and the checks take them.

#include <vector>

#include "common/IslandMap.h"
#include "common/WordList.h"

namespace lettrail {

/// A language's category files and islands.map.
struct LanguageContent {
    std::vector<WordCategory> categories;
    std::vector<MapIsland> islands;  ///< islands[i] is island i + 1
};

}  // namespace lettrail
