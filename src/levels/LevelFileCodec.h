#pragma once
// LevelFileCodec: a language's level file, from its packaged (or downloaded) text to the records
// of LevelData.h and back.
//
// The file is three pieces separated by "@@@": piece1 "@@@" piece2 "@@@" piece3. Pieces 1, 2
// and 3 joined without separators are the standard Base64 (see Base64.h) of a UTF-8 JSON text;
// whatever follows a third separator is ignored. The JSON is one object: island number in
// decimal -> array of level objects in level order. A level's "levelarea" is a JSON text of its
// own, kept as a string and parsed only when the level starts (parseGrid).
//
// Traps:
// - Reading checks the shape only (types, island names). A catalog that reads fine can still hold
//   levels that cannot be played: run LevelValidation::validateCatalog() before trusting a file.
// - A member missing from a level object, or written as null, keeps the default of LevelData.h;
//   an unknown member is ignored (never copied), because the server's files may carry more. A
//   member present with another type is refused. Numbers must be integers that fit int32; a
//   whole number written with a fraction or an exponent (1001.0, 1e3) is that integer, 1.5 is
//   refused.
// - A text nested deeper than jsondepth::kMaxDepth is refused as not JSON before any value of it
//   is built (JsonDepth.h).
// - Box names are ambiguous once a grid has 11 rows or columns: "110" is row 1 column 10 and row
//   11 column 0. A mapList entry is accepted when any reading of it names a box of the grid.
// - Errors name a JSON path, "$.3[2].kategori: expected a string"; paths inside a levelarea
//   start with "levelarea: ". No exception leaves this class.
//
// A start reads a file that is known to be good (LevelValidation passed it when it was stored,
// or when the game was built, and its fingerprint says it is still that file) as a
// LazyCatalog: its islands are found at once and read when asked for. Every other file is read
// whole and validated.
//
// Two readers share the work: CatalogFastReader reads the texts it is sure of in one pass, and
// CatalogDomReader (nlohmann) every other, so the records and every message are the DOM
// reader's. Both, and the writer, reach a record's fields through its member table
// (LevelData.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LazyCatalog.h"
#include "levels/LevelData.h"
#include "platform/Result.h"

namespace lettrail {

/// Reads, checks and writes level files; only static functions.
class LevelFileCodec {
public:
    LevelFileCodec() = delete;

    // --- reading ---------------------------------------------------------------------------------

    /// `text` cut at every "@@@", left to right, empty pieces kept: "" gives one empty piece,
    /// "a@@@@@@b" gives {"a", "", "b"}, "@@@@" gives {"", "@"}.
    static std::vector<std::string> splitPieces(std::string_view text);

    /// Pieces 1, 2 and 3 of `text` joined without separators (the Base64 of the file); a fourth
    /// piece and beyond are ignored. Fails with "the level text has N pieces; three are needed".
    static Result<std::string> joinPieces(std::string_view text);

    /// The UTF-8 JSON text that `joinedBase64` encodes. Fails on any Base64 fault (Base64.h) and
    /// on malformed UTF-8 in the decoded bytes, naming the byte offset in either.
    static Result<std::string> decodeText(std::string_view joinedBase64);

    /// The catalog in `jsonText`. Fails when the text is not JSON, the top level is not an
    /// object, a member name is not an island number (decimal from 1, no sign, no leading zero,
    /// fits int32), an island is not an array, a level is not an object or a level member has
    /// the wrong type. "{}" gives an empty catalog; levelarea texts are not looked into.
    static Result<LevelCatalog> parseCatalog(std::string_view jsonText);

    /// decodeText() then parseCatalog().
    static Result<LevelCatalog> decodeCatalog(std::string_view joinedBase64);

    /// The catalog a start plays on, from a decoded `jsonText`. When `trusted` (the text is one
    /// that passed this reading and validateCatalog() before, known by its fingerprint()), its
    /// islands are indexed and read when first asked for (LazyCatalog), or the text is read whole
    /// when its outer shape is unusual; otherwise it is read whole and validated, with
    /// parseCatalog()'s and validateCatalog()'s messages. A catalog without islands is refused:
    /// "the level file has no islands".
    static Result<LazyCatalog> readCatalog(std::string_view jsonText, bool trusted);

    /// What a level file is known by once it passed validateCatalog(): the rules it passed
    /// (LevelValidation::kRules) and a 64-bit hash of its joined pieces, "rules 2
    /// 0123456789abcdef". It tells a file changed by accident, not by intent: whoever can change
    /// the file can change a fingerprint kept beside it.
    static std::string fingerprint(std::string_view joinedBase64);

    /// The grid and words of a level's `levelarea` text. Shape faults as for parseCatalog(),
    /// prefixed "levelarea: "; a missing or null "theGrid" or "lettrails" gives an empty one
    /// (which validateLevel() refuses), a missing or null "soru" is "".
    static Result<TheGrid> parseGrid(std::string_view levelarea);

    // --- checking --------------------------------------------------------------------------------

    /// LevelValidation::checkShape(): the level's own rules without the board's size limits
    /// (kept for the level tools, which judge the size on a board of their choosing).
    static Status validateLevel(const LevelData& level);

    /// LevelValidation::validateCatalog() on the game's board.
    static Status validateCatalog(const LevelCatalog& catalog);

    /// The name of the box at `row`, `column` (0-based): "02", "110".
    static std::string boxName(std::size_t row, std::size_t column);

    /// The island a catalog member `name` stands for: a decimal from 1 without sign or leading
    /// zero that fits int32 ("7", "2147483647"); nullopt for any other name ("0", "07", "+7").
    static std::optional<std::int32_t> islandNumber(std::string_view name);

    // --- writing (tools and tests) ---------------------------------------------------------------

    /// The levelarea text of `grid`: {"theGrid":..., "lettrails":[{"realWord", "word", "mapList",
    /// "soru"}]}, compact, "soru" always written. Malformed UTF-8 in a field is written as U+FFFD.
    static std::string gridJson(const TheGrid& grid);

    /// The JSON text of `catalog`: islands ascending, level members in the order of LevelData,
    /// compact, UTF-8 unescaped. Malformed UTF-8 in a field is written as U+FFFD.
    static std::string catalogJson(const LevelCatalog& catalog);

    /// A whole level file for `jsonText`: its Base64 cut into three non-empty pieces of about
    /// equal size, joined with "@@@". Only "" gives empty pieces ("@@@@@@").
    static std::string encodeFile(std::string_view jsonText);
};

}  // namespace lettrail
