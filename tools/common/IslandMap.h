#pragma once
// IslandMap: content/<LANG>/islands.map, which says what each island of a language is called
// and which of its categories it plays (format in content/README.md):
//
//     # comment
//     1 | Mutfak | meyveler, sebzeler, kahvalti, mutfak-esyalari, icecekler, tatlilar, baharatlar
//
// It ties the map to the category files read beside it: every slug names a file, every file is
// on exactly one island, so a list cannot be written and then never played.
//
// Every fault is refused with "file:line: message" (a fault of the whole file names the file
// only). Reading never throws.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Languages.h"
#include "common/WordList.h"
#include "platform/Result.h"

namespace lettrail {

/// One island of the map.
struct MapIsland {
    int number = 0;                       ///< from 1, in file order
    std::string name;                     ///< its theme, shown as "<name> Island" in the language
    std::vector<std::string> slugs;       ///< its categories, as written
    std::vector<std::size_t> categories;  ///< the same, as indices into the categories given
    std::size_t line = 0;                 ///< where it stands in the file, from 1
};

class IslandMap {
public:
    IslandMap() = delete;

    static constexpr const char* kFileName = "islands.map";
    static constexpr std::size_t kMinCategories = 7;
    static constexpr std::size_t kMaxCategories = 9;
    static constexpr std::size_t kMaxNameLetters = 12;  ///< blanks count: it is a map label
    static constexpr std::size_t kMaxNameWords = 2;
    static constexpr int kEverydayIslands = 5;  ///< islands 1..5 play tier 1 only
    static constexpr int kRareFromIsland = 15;  ///< tier 3 from here on

    /// The rarest tier island `island` plays: 1 on islands 1-5, 2 on 6-14, 3 from 15 on.
    static int highestTier(int island);

    /// The islands in `text`, the contents of `fileName`, against the language's `categories`.
    /// Refuses: a line not of three fields "number | name | slugs", an island missing, repeated
    /// or out of the order 1..N, an empty name or one of more than 12 letters or two words,
    /// fewer than 7 or more than 9 categories, an unknown slug, a category on two islands (or
    /// twice on one), a category on no island, no island at all, malformed UTF-8.
    static Result<std::vector<MapIsland>> parse(std::string_view text, const std::string& fileName,
                                                const std::vector<WordCategory>& categories);

    /// `contentDir`/<code>/islands.map, parsed against `categories`; refuses a missing or
    /// unreadable file and any parse() fault.
    static Result<std::vector<MapIsland>> readLanguage(const std::filesystem::path& contentDir,
                                                       const languages::Language& language,
                                                       const std::vector<WordCategory>& categories);
};

}  // namespace lettrail
