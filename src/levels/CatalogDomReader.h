#pragma once
// CatalogDomReader: the level file's JSON read through nlohmann's DOM, the reference reading of
// the format. LevelFileCodec hands it every text the fast reader (CatalogFastReader.h) leaves
// alone, so its messages are the ones a faulty file is reported with; the differential test
// holds the fast reader to its records.
//
// The rules are those of LevelFileCodec.h: the shape only is checked, a member missing or null
// keeps its default, an unknown member is ignored, a member of another type is refused, numbers
// are integers that fit int32 (1001.0 and 1e3 are whole and read), a text nested deeper than
// jsondepth::kMaxDepth is refused before any value of it is built. A member given twice counts
// with its last value, as nlohmann keeps it. No exception leaves this class.

#include <string_view>
#include <vector>

#include "levels/LevelData.h"
#include "platform/Result.h"

namespace lettrail {

class CatalogDomReader {
public:
    CatalogDomReader() = delete;

    /// The catalog in `jsonText`, or the first fault in file order with its JSON path:
    /// "the level text is not JSON: ...", "$.3[2].kategori: expected a string".
    static Result<LevelCatalog> readCatalog(std::string_view jsonText);

    /// The levels of one island's array text, as readCatalog() reads the value of the member
    /// `name`; faults carry the path readCatalog() would give them ("$.3[2].kategori: ...").
    static Result<std::vector<LevelData>> readIsland(std::string_view arrayText,
                                                     std::string_view name);

    /// The grid and words of a `levelarea` text, or its first fault prefixed "levelarea: ".
    static Result<TheGrid> readGrid(std::string_view levelarea);
};

}  // namespace lettrail
