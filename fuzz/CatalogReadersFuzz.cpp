// The catalog readers against one another: the DOM reader is the reference; the fast reader may
// leave a text to it but must give its records when it takes one; the codec decides every text
// as the DOM reader does; the lazy index of a text the DOM reader accepts reads its records.
// The same for one island's array and for a levelarea.

#include <optional>

#include "fuzz/FuzzInput.h"
#include "levels/CatalogDomReader.h"
#include "levels/CatalogFastReader.h"
#include "levels/LazyCatalog.h"
#include "levels/LevelFileCodec.h"

using namespace lettrail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);

    const Result<LevelCatalog> dom = CatalogDomReader::readCatalog(text);
    const std::optional<LevelCatalog> fast = CatalogFastReader::readCatalog(text);
    if (fast) {
        fuzz::check(dom.ok(), "the fast reader read a catalog the DOM reader refuses");
        fuzz::check(*fast == dom.value(), "the readers give other catalog records");
    }
    const Result<LevelCatalog> codec = LevelFileCodec::parseCatalog(text);
    fuzz::check(codec.ok() == dom.ok(), "the codec and the DOM reader decide a catalog apart");
    if (codec) {
        fuzz::check(codec.value() == dom.value(), "the codec gives other catalog records");
    } else {
        fuzz::check(codec.error().message == dom.error().message,
                    "the codec refuses a catalog with another message");
    }
    if (dom) {
        if (const std::optional<LazyCatalog> lazy = LazyCatalog::index(text)) {
            fuzz::check(lazy->size() == dom.value().size(), "the lazy index has other islands");
            for (const auto& [island, levels] : dom.value()) {
                const std::vector<LevelData>* read = lazy->levels(island);
                fuzz::check(read && *read == levels, "an indexed island reads other records");
            }
        }
    }

    const Result<std::vector<LevelData>> domIsland = CatalogDomReader::readIsland(text, "1");
    if (const auto fastIsland = CatalogFastReader::readIsland(text)) {
        fuzz::check(domIsland.ok(), "the fast reader read an island the DOM reader refuses");
        fuzz::check(*fastIsland == domIsland.value(), "the readers give other island records");
    }

    const Result<TheGrid> domGrid = CatalogDomReader::readGrid(text);
    if (const auto fastGrid = CatalogFastReader::readGrid(text)) {
        fuzz::check(domGrid.ok(), "the fast reader read a levelarea the DOM reader refuses");
        fuzz::check(*fastGrid == domGrid.value(), "the readers give other grids");
    }
    const Result<TheGrid> codecGrid = LevelFileCodec::parseGrid(text);
    fuzz::check(codecGrid.ok() == domGrid.ok(), "the codec and the DOM reader decide a grid apart");
    return 0;
}
