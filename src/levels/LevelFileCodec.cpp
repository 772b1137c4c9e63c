/*
 * Turns the text of a level file into catalog records and back. For reading, joinPieces strips the
 * separators, decodeText undoes the base64 and checks for UTF-8, and the JSON goes to
 * CatalogFastReader first and to CatalogDomReader when that one declines. Writing runs the other
 * way: toJson builds ordered JSON from the records' member tables, and encodeFile packs the dumped
 * text and cuts it in three. The functions share no state, and failures while reading come back as
 * a Result with a message.
 */
#include "levels/LevelFileCodec.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "levels/Base64.h"
#include "levels/CatalogDomReader.h"
#include "levels/CatalogFastReader.h"
#include "levels/LevelValidation.h"

namespace lettrail {

namespace {

// Ordered, so that written members keep the order they were added in.
using Json = nlohmann::ordered_json;

// The base64 alphabet has no "@", so the separator cannot turn up inside a piece.
constexpr std::string_view kSeparator = "@@@";

// One writing per type a record's member may have, the counterparts of the readings of
// CatalogDomReader and CatalogFastReader.
Json toJson(std::int32_t value) {
    return value;
}

Json toJson(const std::string& value) {
    return value;
}

// Declared ahead because records hold vectors and vectors hold records: the vector overload below
// must already see this one.
template <LevelRecord Record>
Json toJson(const Record& record);

// Calls itself for nested vectors, as for the rows of theGrid.
template <class T>
Json toJson(const std::vector<T>& items) {
    Json list = Json::array();
    for (const T& item : items) {
        list.push_back(toJson(item));
    }
    return list;
}

template <LevelRecord Record>
Json toJson(const Record& record) {
    Json object = Json::object();
    Record::forEachMember(record, [&](std::string_view name, const auto& member) {
        object[std::string(name)] = toJson(member);
    });
    return object;
}

std::string dumpJson(const Json& json) {
    // Compact output with non-ASCII letters left as they are. With the replace handler, malformed
    // UTF-8 in a field becomes U+FFFD; the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Separators yield one piece more than their count, empty ones included: "a@@@b@@@" gives "a", "b"
// and "", and an empty text gives one empty piece.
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
        // A missing separator is an error only before the third piece, which may run to the end of
        // the text. The piece being read is then the last one, so its number is also the count for
        // the message.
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

// The offset in the UTF-8 message counts decoded bytes, not base64 characters.
Result<std::string> LevelFileCodec::decodeText(std::string_view joinedBase64) {
    Result<base64::DecodedText> decoded = base64::decodeUtf8(joinedBase64);
    if (!decoded) return Result<std::string>::failure(decoded.error().message);
    if (const auto bad = decoded.value().firstInvalidUtf8) {
        return Result<std::string>::failure(
            "the decoded level text is not UTF-8: malformed sequence at byte offset " +
            std::to_string(*bad));
    }
    return std::move(decoded.value().bytes);
}

// A nullopt from the fast reader is no failure, only a handover to the DOM reader. An exception
// from it does end the reading, without a second try.
Result<LevelCatalog> LevelFileCodec::parseCatalog(std::string_view jsonText) {
    try {
        if (std::optional<LevelCatalog> fast = CatalogFastReader::readCatalog(jsonText)) {
            return std::move(*fast);
        }
    } catch (const std::exception& e) {
        return Result<LevelCatalog>::failure(std::string("reading the level text failed: ") +
                                             e.what());
    }
    return CatalogDomReader::readCatalog(jsonText);
}

// Expects the output of joinPieces, and does not run LevelValidation on the records.
Result<LevelCatalog> LevelFileCodec::decodeCatalog(std::string_view joinedBase64) {
    Result<std::string> text = decodeText(joinedBase64);
    if (!text) return Result<LevelCatalog>::failure(text.error().message);
    return parseCatalog(text.value());
}

// With `trusted` set, the text is only indexed and LevelValidation is skipped, even when index()
// declines and the text is read whole. The caller must therefore know that this very text has
// passed before. An empty catalog is refused on either path.
Result<LazyCatalog> LevelFileCodec::readCatalog(std::string_view jsonText, bool trusted) {
    using Catalog = Result<LazyCatalog>;
    if (trusted) {
        if (std::optional<LazyCatalog> lazy = LazyCatalog::index(jsonText)) {
            if (lazy->empty()) return Catalog::failure("the level file has no islands");
            return std::move(*lazy);
        }
    }
    Result<LevelCatalog> catalog = parseCatalog(jsonText);
    if (!catalog) return Catalog::failure(catalog.error().message);
    if (catalog.value().empty()) return Catalog::failure("the level file has no islands");
    if (!trusted) {
        Status valid = LevelValidation::validateCatalog(catalog.value());
        if (!valid) return Catalog::failure(valid.error().message);
    }
    return LazyCatalog(std::move(catalog).value());
}

std::string LevelFileCodec::fingerprint(std::string_view joinedBase64) {
    // Eight independent lanes of 64 bits, so that the multiplications overlap instead of each
    // waiting for the one before: a start hashes more than a megabyte.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const std::size_t size = joinedBase64.size();
    std::uint64_t lanes[8];
    for (std::size_t i = 0; i < 8; ++i) {
        // The length goes into every seed, and the factor i + 1 makes the lanes start apart.
        lanes[i] = 0xFF51AFD7ED558CCDull * (i + 1) ^ size;
    }
    const auto word = [&](std::size_t at) {
        std::uint64_t w = 0;
        std::memcpy(&w, joinedBase64.data() + at, sizeof w);
        // Words count as little-endian everywhere, so a text has the same fingerprint on any
        // platform.
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        return w;
    };
    std::size_t at = 0;
    for (; at + 64 <= size; at += 64) {
        for (std::size_t i = 0; i < 8; ++i) {
            lanes[i] = std::rotl((lanes[i] ^ word(at + 8 * i)) * kMultiplier, 31);
        }
    }
    std::uint64_t tail = 0x100000001B3ull;
    // Takes the up to 63 bytes left after the whole blocks: of 150 bytes, the lanes take 128 and
    // this loop 22. The unsigned cast keeps the result independent of the signedness of char.
    for (; at < size; ++at) {
        tail = (tail ^ static_cast<unsigned char>(joinedBase64[at])) * 0x100000001B3ull;
    }
    // Every lane and the tail through a full avalanche, each at its own place.
    const auto mix = [](std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    };
    std::uint64_t h = mix(tail);
    for (const std::uint64_t lane : lanes) {
        h = mix(h * kMultiplier + lane);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    // The rules are part of the fingerprint, so a change of kRules changes it for an unchanged
    // text.
    return std::string(LevelValidation::kRules) + " " + hex;
}

Result<TheGrid> LevelFileCodec::parseGrid(std::string_view levelarea) {
    try {
        if (std::optional<TheGrid> fast = CatalogFastReader::readGrid(levelarea)) {
            return std::move(*fast);
        }
    } catch (const std::exception& e) {
        return Result<TheGrid>::failure(std::string("levelarea: reading failed: ") + e.what());
    }
    return CatalogDomReader::readGrid(levelarea);
}

Status LevelFileCodec::validateLevel(const LevelData& level) {
    return LevelValidation::checkShape(level);
}

Status LevelFileCodec::validateCatalog(const LevelCatalog& catalog) {
    return LevelValidation::validateCatalog(catalog);
}

std::string LevelFileCodec::boxName(std::size_t row, std::size_t column) {
    return std::to_string(row) + std::to_string(column);
}

// Accepts only the plain decimal form, so each island has exactly one name: "7" is read, while
// "07", "+7" and "0" are not. Ten digits at most keep the sum far inside 64 bits, and the range
// check afterwards passes 2147483647 but not 2147483648.
std::optional<std::int32_t> LevelFileCodec::islandNumber(std::string_view name) {
    if (name.empty() || name.size() > 10 || name[0] == '0') return std::nullopt;
    std::int64_t number = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::string LevelFileCodec::gridJson(const TheGrid& grid) {
    return dumpJson(toJson(grid));
}

// Islands are written in numeric order, 2 before 10, because the map is sorted by number and the
// ordered JSON keeps that order.
std::string LevelFileCodec::catalogJson(const LevelCatalog& catalog) {
    Json root = Json::object();
    for (const auto& [island, levels] : catalog) {
        root[std::to_string(island)] = toJson(levels);
    }
    return dumpJson(root);
}

// The cuts ignore base64's groups of four: 8 characters split into 2, 3 and 3. The pieces must be
// joined again before decoding.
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
