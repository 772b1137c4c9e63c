#include "core/LevelFileCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Base64.h"
#include "core/LevelValidation.h"
#include "platform/JsonDepth.h"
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
    // Some writers print every number with a fraction ("id": 1001.0); a whole one is that integer.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) return "expected an integer";
        if (number < static_cast<double>(lowest) || number > static_cast<double>(highest)) {
            return (std::fabs(number) < 1e18 ? std::to_string(static_cast<std::int64_t>(number))
                                             : std::to_string(number)) +
                   " does not fit a 32-bit integer";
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

Result<Json> parseJson(std::string_view text) {
    if (auto deep = jsondepth::tooDeep(text)) return Result<Json>::failure("not JSON: " + *deep);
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
        // A member written as null reads as one left out: its default.
        if (value.is_null()) continue;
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
        // A member written as null reads as one left out: its default.
        if (value.is_null()) continue;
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
        // A member written as null reads as one left out: its default.
        if (value.is_null()) continue;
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

// --- the fast reader of a whole catalog ----------------------------------------------------------
//
// nlohmann builds a DOM of the whole file (about 0.9 MB of JSON, 750 levels) before a single record
// is filled, which made reading a language's file take ten times what a fast parser needs. The
// catalog has one known shape, so it is read here in one pass straight into the records. This
// reader only ever says "these are the records" or "not mine to judge": it takes the text only
// when it is sure nlohmann would accept it and give the same records, and hands everything else
// (any fault, duplicate island names, a BOM, very deep or unusual values) to the DOM reader
// above, so every error message and every edge case stays exactly what it was.

// A read position in the JSON text, and where a string with escapes is unescaped: a buffer as
// long as the whole text, since unescaping never makes a string longer. It is never cleared:
// only its first bytes are used over and over, and the pages after them are never touched.
struct Cursor {
    const char* at;
    const char* end;
    char* scratch;
};

// What a byte inside a string is to the scan: copied as it is, the closing quote, an escape, a
// control byte (refused), or the lead of a multi-byte letter, which must be well-formed UTF-8
// because nlohmann refuses a string that is not.
enum ByteKind : unsigned char { kPlain, kQuote, kBackslash, kControl, kHigh };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        kinds[static_cast<std::size_t>(b)] = b < 0x20    ? kControl
                                             : b == '"'  ? kQuote
                                             : b == '\\' ? kBackslash
                                             : b >= 0x80 ? kHigh
                                                         : kPlain;
    }
    return kinds;
}();

void skipSpace(Cursor& c) {
    while (c.at != c.end && (*c.at == ' ' || *c.at == '\n' || *c.at == '\r' || *c.at == '\t')) {
        ++c.at;
    }
}

// Skips blanks, then takes `expected`; false when another byte (or the end) stands there.
bool take(Cursor& c, char expected) {
    skipSpace(c);
    if (c.at == c.end || *c.at != expected) return false;
    ++c.at;
    return true;
}

// The length of the well-formed UTF-8 sequence at `p` (its first byte is 0x80 or above), or 0.
// The ranges are those of RFC 3629: no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t utf8Sequence(const unsigned char* p, const unsigned char* end) {
    const auto continuation = [&](std::size_t i, unsigned char low, unsigned char high) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) &&
                       continuation(3, 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

std::optional<unsigned> hex4(const char* p, const char* end) {
    if (end - p < 4) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const char h = p[i];
        unsigned digit = 0;
        if (h >= '0' && h <= '9') {
            digit = static_cast<unsigned>(h - '0');
        } else if (h >= 'a' && h <= 'f') {
            digit = static_cast<unsigned>(h - 'a' + 10);
        } else if (h >= 'A' && h <= 'F') {
            digit = static_cast<unsigned>(h - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

char* writeUtf8(char* out, unsigned code) {
    const auto byte = [](unsigned b) { return static_cast<char>(static_cast<unsigned char>(b)); };
    if (code < 0x80) {
        *out++ = byte(code);
    } else if (code < 0x800) {
        *out++ = byte(0xC0 | (code >> 6));
        *out++ = byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = byte(0xE0 | (code >> 12));
        *out++ = byte(0x80 | ((code >> 6) & 0x3F));
        *out++ = byte(0x80 | (code & 0x3F));
    } else {
        *out++ = byte(0xF0 | (code >> 18));
        *out++ = byte(0x80 | ((code >> 12) & 0x3F));
        *out++ = byte(0x80 | ((code >> 6) & 0x3F));
        *out++ = byte(0x80 | (code & 0x3F));
    }
    return out;
}

// The escape after a backslash (the byte after it at `p`), unescaped to `out`; the position
// after it, or nullptr for an escape nlohmann refuses.
const char* unescape(const char* p, const char* end, char*& out) {
    switch (*p++) {
        case '"':
            *out++ = '"';
            return p;
        case '\\':
            *out++ = '\\';
            return p;
        case '/':
            *out++ = '/';
            return p;
        case 'b':
            *out++ = '\b';
            return p;
        case 'f':
            *out++ = '\f';
            return p;
        case 'n':
            *out++ = '\n';
            return p;
        case 'r':
            *out++ = '\r';
            return p;
        case 't':
            *out++ = '\t';
            return p;
        case 'u':
            break;
        default:
            return nullptr;
    }
    auto code = hex4(p, end);
    if (!code || (*code >= 0xDC00 && *code <= 0xDFFF)) return nullptr;
    p += 4;
    if (*code >= 0xD800 && *code <= 0xDBFF) {
        if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return nullptr;
        auto low = hex4(p + 2, end);
        if (!low || *low < 0xDC00 || *low > 0xDFFF) return nullptr;
        p += 6;
        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
    }
    out = writeUtf8(out, *code);
    return p;
}

// The string whose opening quote is at c.at, unescaped. A string without escapes is handed out
// as a view of the text, one with escapes as a view of c.scratch (valid until the next string).
// False on anything nlohmann refuses in a string: a control byte, an unknown escape, a lone
// surrogate, malformed UTF-8, no closing quote.
bool scanString(Cursor& c, std::string_view& into) {
    const char* const start = ++c.at;
    const char* p = start;
    const auto kind = [](char b) { return kByteKinds[static_cast<unsigned char>(b)]; };
    // Up to the first escape the string is only looked at: without one it is handed out as a
    // view of the text.
    for (;;) {
        if (p == c.end) return false;
        const ByteKind k = kind(*p);
        if (k == kPlain) {
            ++p;
        } else if (k == kQuote) {
            into = std::string_view(start, static_cast<std::size_t>(p - start));
            c.at = p + 1;
            return true;
        } else if (k == kHigh) {
            const std::size_t n = utf8Sequence(reinterpret_cast<const unsigned char*>(p),
                                               reinterpret_cast<const unsigned char*>(c.end));
            if (n == 0) return false;
            p += n;
        } else if (k == kBackslash) {
            break;
        } else {
            return false;
        }
    }
    char* out = std::copy(start, p, c.scratch);
    for (;;) {
        if (p == c.end) return false;
        const ByteKind k = kind(*p);
        if (k == kPlain) {
            *out++ = *p++;
        } else if (k == kBackslash) {
            if (c.end - p < 2) return false;
            p = unescape(p + 1, c.end, out);
            if (!p) return false;
        } else if (k == kQuote) {
            into = std::string_view(c.scratch, static_cast<std::size_t>(out - c.scratch));
            c.at = p + 1;
            return true;
        } else if (k == kHigh) {
            const std::size_t n = utf8Sequence(reinterpret_cast<const unsigned char*>(p),
                                               reinterpret_cast<const unsigned char*>(c.end));
            if (n == 0) return false;
            out = std::copy(p, p + n, out);
            p += n;
        } else {
            return false;
        }
    }
}

// An integer member: -?(0|[1-9][0-9]*) without fraction or exponent that fits int32. Whatever
// else (3.0, 1e2, a string, a number too large) is left to the DOM reader and its messages.
bool scanInt32(Cursor& c, std::int32_t& into) {
    skipSpace(c);
    const char* p = c.at;
    const bool negative = p != c.end && *p == '-';
    if (negative) ++p;
    if (p == c.end || *p < '0' || *p > '9') return false;
    std::int64_t number = 0;
    if (*p == '0') {
        ++p;
    } else {
        const char* const digits = p;
        while (p != c.end && *p >= '0' && *p <= '9') {
            if (p - digits == 10) return false;
            number = number * 10 + (*p - '0');
            ++p;
        }
    }
    if (p != c.end && (*p == '.' || *p == 'e' || *p == 'E')) return false;
    if (negative) number = -number;
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    into = static_cast<std::int32_t>(number);
    c.at = p;
    return true;
}

bool scanStringMember(Cursor& c, std::string& into) {
    skipSpace(c);
    if (c.at == c.end || *c.at != '"') return false;
    std::string_view text;
    if (!scanString(c, text)) return false;
    into.assign(text);
    return true;
}

// A number anywhere else, checked as strictly as nlohmann does. An exponent or a very long
// number is left to nlohmann, which refuses one that overflows a double.
bool skipNumber(Cursor& c) {
    const char* p = c.at;
    const auto digits = [&] {
        const char* first = p;
        while (p != c.end && *p >= '0' && *p <= '9')
            ++p;
        return p != first;
    };
    if (p != c.end && *p == '-') ++p;
    if (p == c.end) return false;
    if (*p == '0') {
        ++p;
    } else if (!digits()) {
        return false;
    }
    if (p != c.end && *p == '.') {
        ++p;
        if (!digits()) return false;
    }
    if (p != c.end && (*p == 'e' || *p == 'E')) return false;
    if (p - c.at > 100) return false;
    c.at = p;
    return true;
}

bool takeWord(Cursor& c, std::string_view word) {
    if (static_cast<std::size_t>(c.end - c.at) < word.size() ||
        std::string_view(c.at, word.size()) != word) {
        return false;
    }
    c.at += word.size();
    return true;
}

// Any JSON value, checked and thrown away: the members a level may carry beyond its own.
bool skipValue(Cursor& c, int depth) {
    // Deeper values are rare enough to leave to nlohmann, and the recursion stays shallow.
    if (depth > 64) return false;
    skipSpace(c);
    if (c.at == c.end) return false;
    std::string_view ignored;
    switch (*c.at) {
        case '"':
            return scanString(c, ignored);
        case 't':
            return takeWord(c, "true");
        case 'f':
            return takeWord(c, "false");
        case 'n':
            return takeWord(c, "null");
        case '[':
            ++c.at;
            skipSpace(c);
            if (c.at != c.end && *c.at == ']') {
                ++c.at;
                return true;
            }
            for (;;) {
                if (!skipValue(c, depth + 1)) return false;
                skipSpace(c);
                if (c.at == c.end) return false;
                if (*c.at++ == ']') return true;
                if (c.at[-1] != ',') return false;
            }
        case '{':
            ++c.at;
            skipSpace(c);
            if (c.at != c.end && *c.at == '}') {
                ++c.at;
                return true;
            }
            for (;;) {
                skipSpace(c);
                if (c.at == c.end || *c.at != '"' || !scanString(c, ignored)) return false;
                if (!take(c, ':') || !skipValue(c, depth + 1)) return false;
                skipSpace(c);
                if (c.at == c.end) return false;
                if (*c.at++ == '}') return true;
                if (c.at[-1] != ',') return false;
            }
        default:
            return skipNumber(c);
    }
}

bool scanLevel(Cursor& c, LevelData& level) {
    if (!take(c, '{')) return false;
    skipSpace(c);
    if (c.at != c.end && *c.at == '}') {
        ++c.at;
        return true;
    }
    for (;;) {
        skipSpace(c);
        std::string_view name;
        if (c.at == c.end || *c.at != '"' || !scanString(c, name)) return false;
        // The name may sit in the scratch buffer that the value's string is about to reuse.
        const std::string_view known[] = {"id",          "kategori",  "row",     "column",
                                          "kelimeCount", "levelarea", "language"};
        int which = -1;
        for (int i = 0; i < 7; ++i) {
            if (name == known[i]) which = i;
        }
        if (!take(c, ':')) return false;
        bool read = false;
        switch (which) {
            case 0:
                read = scanInt32(c, level.id);
                break;
            case 1:
                read = scanStringMember(c, level.kategori);
                break;
            case 2:
                read = scanInt32(c, level.row);
                break;
            case 3:
                read = scanInt32(c, level.column);
                break;
            case 4:
                read = scanInt32(c, level.kelimeCount);
                break;
            case 5:
                read = scanStringMember(c, level.levelarea);
                break;
            case 6:
                read = scanStringMember(c, level.language);
                break;
            default:
                read = skipValue(c, 1);
                break;
        }
        if (!read) return false;
        skipSpace(c);
        if (c.at == c.end) return false;
        if (*c.at++ == '}') return true;
        if (c.at[-1] != ',') return false;
    }
}

// The catalog, or nullopt when the DOM reader must judge the text.
std::optional<LevelCatalog> scanCatalog(std::string_view text) {
    const std::unique_ptr<char[]> scratch(new char[text.size() + 1]);
    Cursor c{text.data(), text.data() + text.size(), scratch.get()};
    LevelCatalog catalog;
    if (!take(c, '{')) return std::nullopt;
    skipSpace(c);
    if (c.at != c.end && *c.at == '}') {
        ++c.at;
    } else {
        for (;;) {
            skipSpace(c);
            std::string_view name;
            if (c.at == c.end || *c.at != '"' || !scanString(c, name)) {
                return std::nullopt;
            }
            const auto island = islandNumber(name);
            // A repeated island: nlohmann keeps the last array in the first one's place.
            if (!island || catalog.count(*island)) return std::nullopt;
            std::vector<LevelData>& levels = catalog[*island];
            if (!take(c, ':') || !take(c, '[')) return std::nullopt;
            skipSpace(c);
            if (c.at != c.end && *c.at == ']') {
                ++c.at;
            } else {
                for (;;) {
                    if (!scanLevel(c, levels.emplace_back())) return std::nullopt;
                    skipSpace(c);
                    if (c.at == c.end) return std::nullopt;
                    if (*c.at++ == ']') break;
                    if (c.at[-1] != ',') return std::nullopt;
                }
            }
            skipSpace(c);
            if (c.at == c.end) return std::nullopt;
            if (*c.at++ == '}') break;
            if (c.at[-1] != ',') return std::nullopt;
        }
    }
    skipSpace(c);
    if (c.at != c.end) return std::nullopt;
    return catalog;
}

// --- the fast reader of a levelarea --------------------------------------------------------------
//
// Every level's grid is read once when a file is validated and again when the level starts;
// through the DOM that was most of the time a start-up spent on a level file. The same rule as
// for the catalog holds: this reader takes only what nlohmann would read to the same grid, and
// hands anything else (a fault, a null, a deep value) to the DOM reader and its messages.

bool scanStringArray(Cursor& c, std::vector<std::string>& into) {
    if (!take(c, '[')) return false;
    into.clear();
    skipSpace(c);
    if (c.at != c.end && *c.at == ']') {
        ++c.at;
        return true;
    }
    for (;;) {
        if (!scanStringMember(c, into.emplace_back())) return false;
        skipSpace(c);
        if (c.at == c.end) return false;
        if (*c.at++ == ']') return true;
        if (c.at[-1] != ',') return false;
    }
}

// The members of an object: `member(which)` reads the value of the member whose name is
// known[which], or of an unknown one (-1), which is skipped.
template <std::size_t N, class Member>
bool scanObject(Cursor& c, const std::string_view (&known)[N], Member&& member) {
    if (!take(c, '{')) return false;
    skipSpace(c);
    if (c.at != c.end && *c.at == '}') {
        ++c.at;
        return true;
    }
    for (;;) {
        skipSpace(c);
        std::string_view name;
        if (c.at == c.end || *c.at != '"' || !scanString(c, name)) return false;
        // The name may sit in the scratch buffer that the value's string is about to reuse.
        int which = -1;
        for (std::size_t i = 0; i < N; ++i) {
            if (name == known[i]) which = static_cast<int>(i);
        }
        if (!take(c, ':')) return false;
        if (!(which < 0 ? skipValue(c, 1) : member(which))) return false;
        skipSpace(c);
        if (c.at == c.end) return false;
        if (*c.at++ == '}') return true;
        if (c.at[-1] != ',') return false;
    }
}

template <class Item>
bool scanArray(Cursor& c, Item&& item) {
    if (!take(c, '[')) return false;
    skipSpace(c);
    if (c.at != c.end && *c.at == ']') {
        ++c.at;
        return true;
    }
    for (;;) {
        if (!item()) return false;
        skipSpace(c);
        if (c.at == c.end) return false;
        if (*c.at++ == ']') return true;
        if (c.at[-1] != ',') return false;
    }
}

bool scanWord(Cursor& c, Lettrails& word) {
    static constexpr std::string_view known[] = {"realWord", "word", "mapList", "soru"};
    return scanObject(c, known, [&](int which) {
        switch (which) {
            case 0:
                return scanStringMember(c, word.realWord);
            case 1:
                return scanStringMember(c, word.word);
            case 2:
                return scanStringArray(c, word.mapList);
            default:
                return scanStringMember(c, word.soru);
        }
    });
}

// The grid, or nullopt when the DOM reader must judge the text.
std::optional<TheGrid> scanGrid(std::string_view text) {
    const std::unique_ptr<char[]> scratch(new char[text.size() + 1]);
    Cursor c{text.data(), text.data() + text.size(), scratch.get()};
    TheGrid grid;
    static constexpr std::string_view known[] = {"theGrid", "lettrails"};
    // A member given twice: nlohmann keeps the last value, so each reading starts afresh.
    const bool read = scanObject(c, known, [&](int which) {
        if (which == 0) {
            grid.theGrid.clear();
            return scanArray(c, [&] { return scanStringArray(c, grid.theGrid.emplace_back()); });
        }
        grid.lettrails.clear();
        return scanArray(c, [&] { return scanWord(c, grid.lettrails.emplace_back()); });
    });
    if (!read) return std::nullopt;
    skipSpace(c);
    if (c.at != c.end) return std::nullopt;
    return grid;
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
        if (std::optional<LevelCatalog> fast = scanCatalog(jsonText)) return std::move(*fast);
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
        if (std::optional<TheGrid> fast = scanGrid(levelarea)) return std::move(*fast);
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
    return LevelValidation::checkShape(level);
}

Status LevelFileCodec::validateCatalog(const LevelCatalog& catalog) {
    return LevelValidation::validateCatalog(catalog);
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
