#pragma once
// A made-up language's content for the generator's tests: islands of 7 categories whose words
// are runs of letters that no two share a stem (each begins with its own three letters), with
// lengths around what the curve asks of each island, tiers as the islands play them (islands
// 1-5 tier 1, 6-14 tiers 1-2, then 1-3) and every third category clued. Real lists change as
// they are written; these stay put, so the tests see the generator, not the lists.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DifficultyCurve.h"
#include "common/LanguageContent.h"

namespace lettrail::test {

inline LanguageContent syntheticContent(int islands, int levels, int wordsPerCategory = 24) {
    // Letters of both the Turkish and the German alphabet, so one content serves either.
    static const std::string kLetters = "ABCDEFGHIJKLMNOPRSTUVYZ";
    const auto letter = [](std::size_t i) { return kLetters[i % kLetters.size()]; };
    LanguageContent content;
    const DifficultyCurve curve(islands, levels);
    std::uint64_t state = 12345;
    std::size_t serial = 0;
    for (int island = 1; island <= islands; ++island) {
        int cells = 0, words = 0;
        for (int level = 0; level < levels; ++level) {
            const LevelShape shape = curve.shape(island, level);
            cells += shape.rows * shape.columns;
            words += shape.words;
        }
        const int mean10 = std::max(35, cells * 10 / std::max(words, 1));  // letters * 10
        MapIsland map;
        map.number = island;
        map.name = "Ada" + std::to_string(island);
        for (int c = 0; c < 7; ++c) {
            WordCategory category;
            category.slug = "i" + std::to_string(island) + "c" + std::to_string(c);
            category.name = "Kategori " + std::to_string(island) + "-" + std::to_string(c);
            for (int k = 0; k < wordsPerCategory; ++k) {
                // Four words each of 3 and 4 letters for the rows of the start, the rest spread
                // by up to two letters around the island's mean.
                static const int kSpread[] = {0, -10, 10, 0, -20, 20, 0, 10, -10, 0};
                int length = k < 4 ? 3 : k < 8 ? 4 : (mean10 + kSpread[k % 10] + 5) / 10;
                length = std::clamp(length, 3, 8);
                std::string word = {letter(serial), letter(serial / kLetters.size()),
                                    letter(serial / kLetters.size() / kLetters.size())};
                ++serial;
                while (static_cast<int>(word.size()) < length) {
                    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                    word += letter(static_cast<std::size_t>(state >> 33));
                }
                const int tier = island <= 5 ? 1 : island < 15 ? 1 + k % 2 : 1 + k % 3;
                category.words.push_back(CategoryWord{word, c % 3 == 0 ? "Bir ipucu" : "",
                                                      static_cast<std::size_t>(k + 2), tier});
            }
            map.slugs.push_back(category.slug);
            map.categories.push_back(content.categories.size());
            content.categories.push_back(std::move(category));
        }
        content.islands.push_back(std::move(map));
    }
    return content;
}

}  // namespace lettrail::test
