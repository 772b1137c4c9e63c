/*
 * Turns JSON text into level records in two stages: parseJson() builds the whole DOM, then the
 * readValue() overloads walk it and fill the records in place. The overload is chosen by the type
 * of the target, so vectors and records recurse down to integers and strings. The first fault ends
 * the walk; on the way back up each level puts its own step in front of the path, and the public
 * functions add the root and the message. Records filled before a fault are dropped with the
 * failed result.
 */
#include "levels/CatalogDomReader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/LevelFileCodec.h"
#include "platform/JsonDepth.h"

namespace lettrail {

namespace {

// Ordered, so that the first fault reported is the first one in the file.
using Json = nlohmann::ordered_json;

// What is wrong with one value, without its path: the path is only built once a fault is found,
// because the happy path runs over every member of every level.
using Fault = std::optional<std::string>;

std::string subscript(std::size_t i) {
    return "[" + std::to_string(i) + "]";
}

// One reading per type a record's member may have; `where` gets the path below `value` of a
// fault ("[2].mapList[1]"), left untouched when there is none.
Fault readValue(const Json& value, std::int32_t& into, std::string& where);
Fault readValue(const Json& value, std::string& into, std::string& where);
// The two templates call each other (a record may hold a vector of records), so all the overloads
// have to be declared before the first body.
template <class T>
Fault readValue(const Json& value, std::vector<T>& into, std::string& where);
template <LevelRecord Record>
Fault readValue(const Json& value, Record& into, std::string& where);

Fault readValue(const Json& value, std::string& into, std::string&) {
    if (!value.is_string()) return "expected a string";
    into = value.get_ref<const std::string&>();
    return std::nullopt;
}

// Takes the three forms in which the DOM holds a number and range-checks each before narrowing, so
// nothing wraps: 2147483647 is read, 2147483648 is refused.
Fault readValue(const Json& value, std::int32_t& into, std::string&) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // nlohmann keeps a non-negative integer as unsigned, so that case comes first.
    if (value.is_number_unsigned()) {
        // is_number_integer() is true for unsigned values as well. Read as int64,
        // 18446744073709551615 would become -1 and pass the range test of the next branch.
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
    // Some writers print every number with a fraction ("id": 1001.0); a whole one is that integer.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Infinity equals its own trunc(), so it needs the separate test; 1001.5 fails because
        // trunc() gives 1001.
        if (!std::isfinite(number) || std::trunc(number) != number) return "expected an integer";
        // The range test must precede the cast, since converting an out-of-range double to an
        // integer is undefined. Both limits are exact as doubles.
        if (number < static_cast<double>(lowest) || number > static_cast<double>(highest)) {
            // Below 1e18 the value fits int64 and prints without a fraction: 3000000000.0 is
            // reported as "3000000000", not "3000000000.000000".
            return (std::fabs(number) < 1e18 ? std::to_string(static_cast<std::int64_t>(number))
                                             : std::to_string(number)) +
                   " does not fit a 32-bit integer";
        }
        into = static_cast<std::int32_t>(number);
        return std::nullopt;
    }
    // Booleans end here too, and so does a null inside an array: only a null record member is
    // skipped.
    return "expected an integer";
}

template <class T>
Fault readValue(const Json& value, std::vector<T>& into, std::string& where) {
    if (!value.is_array()) return "expected an array";
    into.clear();
    into.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string inner;
        // The element is added with its defaults and then filled in place. If the third element
        // reports ".kategori", the path becomes "[2].kategori".
        if (Fault fault = readValue(value[i], into.emplace_back(), inner)) {
            where = subscript(i) + inner;
            return fault;
        }
    }
    return std::nullopt;
}

// The outer loop follows the JSON members, not the record's fields, which keeps faults in file
// order. A name that matches no field leaves `found` false and `fault` empty, so it is passed
// over.
template <LevelRecord Record>
Fault readValue(const Json& value, Record& into, std::string& where) {
    if (!value.is_object()) return "expected an object";
    into = Record{};
    for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) {
        // A member written as null reads as one left out: its default.
        if (member.is_null()) continue;
        bool found = false;
        Fault fault;
        Record::forEachMember(
            into, [&, &name = name, &member = member](std::string_view field, auto& target) {
                // The visitor cannot stop the walk over the fields, so after a match the remaining
                // calls return at once and the fault is checked after the walk.
                if (found || name != field) return;
                found = true;
                std::string inner;
                fault = readValue(member, target, inner);
                if (fault) where = "." + name + inner;
            });
        if (fault) return fault;
    }
    return std::nullopt;
}

// The depth is tested on the raw text, before the parser runs. Parser exceptions become failures
// here, an empty text's included.
Result<Json> parseJson(std::string_view text) {
    if (auto deep = jsondepth::tooDeep(text)) return Result<Json>::failure("not JSON: " + *deep);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return Result<Json>::failure(std::string("not JSON: ") + e.what());
    }
}

}  // namespace

Result<LevelCatalog> CatalogDomReader::readCatalog(std::string_view jsonText) {
    // parseJson() handles its own parse errors; this block catches what is thrown later, such as a
    // failed allocation while the records are filled.
    try {
        Result<Json> parsed = parseJson(jsonText);
        if (!parsed)
            return Result<LevelCatalog>::failure("the level text is " + parsed.error().message);
        const Json& root = parsed.value();
        if (!root.is_object()) return Result<LevelCatalog>::failure("$: expected an object");

        LevelCatalog catalog;
        for (const auto& [name, levels] : root.get_ref<const Json::object_t&>()) {
            const auto island = LevelFileCodec::islandNumber(name);
            if (!island) {
                return Result<LevelCatalog>::failure(
                    "$: member name \"" + name +
                    "\" is not an island number (a decimal from 1 without sign or leading zero)");
            }
            std::string where;
            // Unlike a record's member, an island written as null is not skipped: "3": null gives
            // "$.3: expected an array". An empty array gives an island with no levels.
            if (Fault fault = readValue(levels, catalog[*island], where)) {
                return Result<LevelCatalog>::failure("$." + name + where + ": " + *fault);
            }
        }
        return catalog;
    } catch (const std::exception& e) {
        return Result<LevelCatalog>::failure(std::string("reading the level text failed: ") +
                                             e.what());
    }
}

Result<std::vector<LevelData>> CatalogDomReader::readIsland(std::string_view arrayText,
                                                            std::string_view name) {
    using Levels = Result<std::vector<LevelData>>;
    try {
        Result<Json> parsed = parseJson(arrayText);
        if (!parsed) return Levels::failure("the level text is " + parsed.error().message);
        std::vector<LevelData> levels;
        std::string where;
        // `name` serves only to build the path and is not checked as an island number here.
        if (Fault fault = readValue(parsed.value(), levels, where)) {
            return Levels::failure("$." + std::string(name) + where + ": " + *fault);
        }
        return levels;
    } catch (const std::exception& e) {
        return Levels::failure(std::string("reading the level text failed: ") + e.what());
    }
}

Result<TheGrid> CatalogDomReader::readGrid(std::string_view levelarea) {
    try {
        Result<Json> parsed = parseJson(levelarea);
        if (!parsed) return Result<TheGrid>::failure("levelarea: " + parsed.error().message);
        TheGrid grid;
        std::string where;
        if (Fault fault = readValue(parsed.value(), grid, where)) {
            // A fault in the root value leaves `where` empty, so an array in place of the grid
            // reads "levelarea: $: expected an object".
            return Result<TheGrid>::failure("levelarea: $" + where + ": " + *fault);
        }
        return grid;
    } catch (const std::exception& e) {
        return Result<TheGrid>::failure(std::string("levelarea: reading failed: ") + e.what());
    }
}

}  // namespace lettrail
