#include "core/LevelFileCodec.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Base64.h"
#include "platform/Utf8.h"

namespace lettrail {

namespace {

// Ordered, so that the first fault reported is the first one in the file and so that written
// members keep the order they were added in.
using Json = nlohmann::ordered_json;

constexpr std::string_view kSeparator = "@@@";

// What is wrong with one value, without its path: the path is only built once a fault is found,
// because the happy path runs over every member of every level at each start.
using Fault = std::optional<std::string>;

Fault readString(const Json& value, std::string& into) {
    if (!value.is_string()) return "expected a string";
    into = value.get_ref<const std::string&>();
    return std::nullopt;
}

Fault readInt32(const Json& value, std::int32_t& into) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // nlohmann keeps a non-negative integer as unsigned, so that case comes first.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) {
            return std::to_string(number) + " does not fit a 32-bit integer";
        }
        into = static_cast<std::int32_t>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) {
            return std::to_string(number) + " does not fit a 32-bit integer";
        }
        into = static_cast<std::int32_t>(number);
        return std::nullopt;
    }
    return "expected an integer";
}

std::string subscript(std::size_t i) {
    return "[" + std::to_string(i) + "]";
}

Fault readStringArray(const Json& value, std::vector<std::string>& into, std::string& where) {
    if (!value.is_array()) return "expected an array";
    into.clear();
    into.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string& item = into.emplace_back();
        if (Fault fault = readString(value[i], item)) {
            where = subscript(i);
            return fault;
        }
    }
    return std::nullopt;
}

// A positive decimal without sign or leading zero that fits int32, as island names must be.
std::optional<std::int32_t> islandNumber(std::string_view name) {
    if (name.empty() || name.size() > 10 || name[0] == '0') return std::nullopt;
    std::int64_t number = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

// A grid index as written in a box name: decimal, "0" or without leading zero.
std::optional<std::size_t> boxIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    std::size_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

bool namesBox(std::string_view name, std::size_t rows, std::size_t columns) {
    for (std::size_t cut = 1; cut < name.size(); ++cut) {
        const auto row = boxIndex(name.substr(0, cut));
        const auto column = boxIndex(name.substr(cut));
        if (row && column && *row < rows && *column < columns) return true;
    }
    return false;
}

Result<Json> parseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return Result<Json>::failure(std::string("not JSON: ") + e.what());
    }
}

std::string dumpJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Fault readLevel(const Json& json, LevelData& level, std::string& where) {
    if (!json.is_object()) return "expected an object";
    for (const auto& [name, value] : json.get_ref<const Json::object_t&>()) {
        Fault fault;
        if (name == "id") {
            fault = readInt32(value, level.id);
        } else if (name == "kategori") {
            fault = readString(value, level.kategori);
        } else if (name == "row") {
            fault = readInt32(value, level.row);
        } else if (name == "column") {
            fault = readInt32(value, level.column);
        } else if (name == "kelimeCount") {
            fault = readInt32(value, level.kelimeCount);
        } else if (name == "levelarea") {
            fault = readString(value, level.levelarea);
        } else if (name == "language") {
            fault = readString(value, level.language);
        }
        if (fault) {
            where = "." + name;
            return fault;
        }
    }
    return std::nullopt;
}

Fault readWord(const Json& json, Lettrails& word, std::string& where) {
    if (!json.is_object()) return "expected an object";
    for (const auto& [name, value] : json.get_ref<const Json::object_t&>()) {
        Fault fault;
        std::string inner;
        if (name == "realWord") {
            fault = readString(value, word.realWord);
        } else if (name == "word") {
            fault = readString(value, word.word);
        } else if (name == "mapList") {
            fault = readStringArray(value, word.mapList, inner);
        } else if (name == "soru") {
            fault = readString(value, word.soru);
        }
        if (fault) {
            where = "." + name + inner;
            return fault;
        }
    }
    return std::nullopt;
}

Fault readGrid(const Json& json, TheGrid& grid, std::string& where) {
    if (!json.is_object()) return "expected an object";
    for (const auto& [name, value] : json.get_ref<const Json::object_t&>()) {
        if (name == "theGrid") {
            if (!value.is_array()) {
                where = ".theGrid";
                return "expected an array";
            }
            grid.theGrid.clear();
            grid.theGrid.reserve(value.size());
            for (std::size_t r = 0; r < value.size(); ++r) {
                std::string inner;
                if (Fault fault = readStringArray(value[r], grid.theGrid.emplace_back(), inner)) {
                    where = ".theGrid" + subscript(r) + inner;
                    return fault;
                }
            }
        } else if (name == "lettrails") {
            if (!value.is_array()) {
                where = ".lettrails";
                return "expected an array";
            }
            grid.lettrails.clear();
            grid.lettrails.reserve(value.size());
            for (std::size_t w = 0; w < value.size(); ++w) {
                std::string inner;
                if (Fault fault = readWord(value[w], grid.lettrails.emplace_back(), inner)) {
                    where = ".lettrails" + subscript(w) + inner;
                    return fault;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> LevelFileCodec::splitPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(kSeparator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + kSeparator.size();
    }
}

Result<std::string> LevelFileCodec::joinPieces(std::string_view text) {
    // Only the first three pieces matter, so the rest of a long text is never copied.
    std::string joined;
    joined.reserve(text.size());
    std::size_t start = 0;
    for (int piece = 1; piece <= 3; ++piece) {
        const std::size_t at = text.find(kSeparator, start);
        if (at == std::string_view::npos && piece < 3) {
            return Result<std::string>::failure("the level text has " + std::to_string(piece) +
                                                " pieces; three are needed");
        }
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        joined += text.substr(start, end - start);
        start = end + kSeparator.size();
    }
    return joined;
}

Result<std::string> LevelFileCodec::decodeText(std::string_view joinedBase64) {
    Result<std::string> bytes = base64::decode(joinedBase64);
    if (!bytes) return bytes;
    if (const auto bad = utf8::firstInvalidByte(bytes.value())) {
        return Result<std::string>::failure(
            "the decoded level text is not UTF-8: malformed sequence at byte offset " +
            std::to_string(*bad));
    }
    return bytes;
}

Result<LevelCatalog> LevelFileCodec::parseCatalog(std::string_view jsonText) {
    try {
        Result<Json> parsed = parseJson(jsonText);
        if (!parsed)
            return Result<LevelCatalog>::failure("the level text is " + parsed.error().message);
        const Json& root = parsed.value();
        if (!root.is_object()) return Result<LevelCatalog>::failure("$: expected an object");

        LevelCatalog catalog;
        for (const auto& [name, levels] : root.get_ref<const Json::object_t&>()) {
            const auto island = islandNumber(name);
            if (!island) {
                return Result<LevelCatalog>::failure(
                    "$: member name \"" + name +
                    "\" is not an island number (a decimal from 1 without sign or leading zero)");
            }
            if (!levels.is_array()) {
                return Result<LevelCatalog>::failure("$." + name + ": expected an array");
            }
            std::vector<LevelData>& into = catalog[*island];
            into.reserve(levels.size());
            for (std::size_t i = 0; i < levels.size(); ++i) {
                std::string where;
                if (Fault fault = readLevel(levels[i], into.emplace_back(), where)) {
                    return Result<LevelCatalog>::failure("$." + name + subscript(i) + where + ": " +
                                                         *fault);
                }
            }
        }
        return catalog;
    } catch (const std::exception& e) {
        return Result<LevelCatalog>::failure(std::string("reading the level text failed: ") +
                                             e.what());
    }
}

Result<LevelCatalog> LevelFileCodec::decodeCatalog(std::string_view joinedBase64) {
    Result<std::string> text = decodeText(joinedBase64);
    if (!text) return Result<LevelCatalog>::failure(text.error().message);
    return parseCatalog(text.value());
}

Result<TheGrid> LevelFileCodec::parseGrid(std::string_view levelarea) {
    try {
        Result<Json> parsed = parseJson(levelarea);
        if (!parsed) return Result<TheGrid>::failure("levelarea: " + parsed.error().message);
        TheGrid grid;
        std::string where;
        if (Fault fault = readGrid(parsed.value(), grid, where)) {
            return Result<TheGrid>::failure("levelarea: $" + where + ": " + *fault);
        }
        return grid;
    } catch (const std::exception& e) {
        return Result<TheGrid>::failure(std::string("levelarea: reading failed: ") + e.what());
    }
}

Status LevelFileCodec::validateLevel(const LevelData& level) {
    Result<TheGrid> parsed = parseGrid(level.levelarea);
    if (!parsed) return Status::failure(parsed.error().message);
    const TheGrid& grid = parsed.value();

    const auto& rows = grid.theGrid;
    if (rows.empty()) return Status::failure("the grid has no rows");
    const std::size_t columns = rows[0].size();
    if (columns == 0) return Status::failure("row 0 has no cells");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() != columns) {
            return Status::failure("row " + std::to_string(r) + " has " +
                                   std::to_string(rows[r].size()) + " cells, row 0 has " +
                                   std::to_string(columns));
        }
    }

    if (grid.lettrails.empty()) return Status::failure("the level has no words");
    for (std::size_t w = 0; w < grid.lettrails.size(); ++w) {
        for (const std::string& box : grid.lettrails[w].mapList) {
            if (!namesBox(box, rows.size(), columns)) {
                return Status::failure("mapList entry \"" + box + "\" of word " +
                                       std::to_string(w) + " names no box of the " +
                                       std::to_string(rows.size()) + "x" + std::to_string(columns) +
                                       " grid");
            }
        }
    }

    if (level.kelimeCount < 0 ||
        static_cast<std::size_t>(level.kelimeCount) != grid.lettrails.size()) {
        return Status::failure("kelimeCount " + std::to_string(level.kelimeCount) + " but " +
                               std::to_string(grid.lettrails.size()) + " words");
    }
    return success();
}

Status LevelFileCodec::validateCatalog(const LevelCatalog& catalog) {
    if (catalog.empty()) return Status::failure("the catalog has no islands");
    std::int64_t expected = 1;
    for (const auto& [island, levels] : catalog) {
        if (island != expected) {
            if (expected == 1) {
                return Status::failure("the first island is " + std::to_string(island) +
                                       "; islands are numbered from 1");
            }
            return Status::failure("island " + std::to_string(expected) + " is missing: island " +
                                   std::to_string(expected - 1) + " is followed by island " +
                                   std::to_string(island));
        }
        if (levels.empty()) {
            return Status::failure("island " + std::to_string(island) + " has no levels");
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            Status valid = validateLevel(levels[i]);
            if (!valid) {
                return Status::failure("island " + std::to_string(island) + ", level " +
                                       std::to_string(i) + " (id " + std::to_string(levels[i].id) +
                                       "): " + valid.error().message);
            }
        }
        ++expected;
    }
    return success();
}

std::string LevelFileCodec::boxName(std::size_t row, std::size_t column) {
    return std::to_string(row) + std::to_string(column);
}

std::string LevelFileCodec::gridJson(const TheGrid& grid) {
    Json words = Json::array();
    for (const Lettrails& word : grid.lettrails) {
        Json entry = Json::object();
        entry["realWord"] = word.realWord;
        entry["word"] = word.word;
        entry["mapList"] = word.mapList;
        entry["soru"] = word.soru;
        words.push_back(std::move(entry));
    }
    Json root = Json::object();
    root["theGrid"] = grid.theGrid;
    root["lettrails"] = std::move(words);
    return dumpJson(root);
}

std::string LevelFileCodec::catalogJson(const LevelCatalog& catalog) {
    Json root = Json::object();
    for (const auto& [island, levels] : catalog) {
        Json list = Json::array();
        for (const LevelData& level : levels) {
            Json entry = Json::object();
            entry["id"] = level.id;
            entry["kategori"] = level.kategori;
            entry["row"] = level.row;
            entry["column"] = level.column;
            entry["kelimeCount"] = level.kelimeCount;
            entry["levelarea"] = level.levelarea;
            entry["language"] = level.language;
            list.push_back(std::move(entry));
        }
        root[std::to_string(island)] = std::move(list);
    }
    return dumpJson(root);
}

std::string LevelFileCodec::encodeFile(std::string_view jsonText) {
    const std::string packed = base64::encode(jsonText);
    const std::size_t first = packed.size() / 3;
    const std::size_t second = packed.size() * 2 / 3;
    std::string file;
    file.reserve(packed.size() + 2 * kSeparator.size());
    file += std::string_view(packed).substr(0, first);
    file += kSeparator;
    file += std::string_view(packed).substr(first, second - first);
    file += kSeparator;
    file += std::string_view(packed).substr(second);
    return file;
}

}  // namespace lettrail
