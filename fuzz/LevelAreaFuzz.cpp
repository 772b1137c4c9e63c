// A level's levelarea and the rules a level is validated by: read, checked on the board, and
// written back, the written text reading as the same grid.

#include "fuzz/FuzzInput.h"
#include "levels/LevelFileCodec.h"
#include "levels/LevelValidation.h"

using namespace lettrail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    const Result<TheGrid> grid = LevelFileCodec::parseGrid(text);
    LevelData level;
    level.id = 1;
    level.levelarea = std::string(text);
    level.kelimeCount = grid ? static_cast<std::int32_t>(grid.value().lettrails.size()) : 0;
    (void)LevelValidation::validateLevel(level);
    (void)LevelValidation::checkShape(level);
    LevelCatalog catalog;
    catalog[1].push_back(level);
    (void)LevelValidation::validateCatalog(catalog);
    if (grid) {
        const Result<TheGrid> again =
            LevelFileCodec::parseGrid(LevelFileCodec::gridJson(grid.value()));
        fuzz::check(again.ok(), "a written grid does not read");
        // Malformed UTF-8 is written as U+FFFD, so only a clean grid must come back the same.
        if (LevelFileCodec::gridJson(again.value()) != LevelFileCodec::gridJson(grid.value())) {
            fuzz::fail("a written grid reads back otherwise");
        }
    }
    if (size >= 2) {
        // Grid sizes around the limits and beyond, as a level's rows and columns give them.
        (void)LevelValidation::checkGridSize(static_cast<std::int8_t>(data[0]),
                                             static_cast<std::int8_t>(data[1]));
        (void)LevelValidation::namesBox(text.substr(2), data[0], data[1]);
    }
    return 0;
}
