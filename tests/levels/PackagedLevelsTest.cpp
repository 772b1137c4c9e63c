// The packaged level files in assets/ are what the game falls back to when nothing else loads,
// so each must decode, be valid and fill the whole map.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "levels/LevelData.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {
namespace {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Box name -> the letter the box holds when the level starts. A name that two boxes share (only
// possible from 11 rows or columns on) maps to "?", which no word spells.
std::map<std::string, std::string> lettersByBox(const TheGrid& grid) {
    std::map<std::string, std::string> cells;
    for (std::size_t r = 0; r < grid.theGrid.size(); ++r) {
        for (std::size_t c = 0; c < grid.theGrid[r].size(); ++c) {
            const std::string name = LevelFileCodec::boxName(r, c);
            cells[name] = cells.count(name) ? "?" : grid.theGrid[r][c];
        }
    }
    return cells;
}

TEST(PackagedLevels, EachLanguageDecodesValidAndFillsTheMap) {
    for (const std::string language : {"TR", "EN", "ES", "DE"}) {
        SCOPED_TRACE(language);
        const auto file = readFile(std::string(LETTRAIL_ASSET_DIR) + "/data" + language + ".json");
        ASSERT_TRUE(file.has_value());
        const auto joined = LevelFileCodec::joinPieces(*file);
        ASSERT_TRUE(joined.ok()) << joined.error().message;
        const auto catalog = LevelFileCodec::decodeCatalog(joined.value());
        ASSERT_TRUE(catalog.ok()) << catalog.error().message;
        const Status valid = LevelFileCodec::validateCatalog(catalog.value());
        ASSERT_TRUE(valid.ok()) << valid.error().message;

        ASSERT_EQ(catalog.value().size(), 25u);
        std::set<std::int32_t> ids;
        for (const auto& [island, levels] : catalog.value()) {
            ASSERT_EQ(levels.size(), 30u) << "island " << island;
            for (const LevelData& level : levels) {
                SCOPED_TRACE("id " + std::to_string(level.id));
                EXPECT_EQ(level.language, language);
                EXPECT_TRUE(ids.insert(level.id).second) << "id used twice";
                // Tracing a word's boxes at the start spells it, so no level is lost from the
                // first move.
                const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
                const auto cells = lettersByBox(grid);
                for (const Lettrails& word : grid.lettrails) {
                    std::string traced;
                    for (const std::string& box : word.mapList) {
                        traced += cells.count(box) ? cells.at(box) : "?";
                    }
                    EXPECT_EQ(traced, word.word);
                    EXPECT_EQ(word.word, word.realWord);
                }
            }
        }
    }
}

}  // namespace
}  // namespace lettrail
