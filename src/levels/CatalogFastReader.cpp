#include "levels/CatalogFastReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {

namespace {

// A read position in the JSON text, and where a string with escapes is unescaped: a buffer as
// long as the whole text, since unescaping never makes a string longer. It is never cleared:
// only its first bytes are used over and over, and the pages after them are never touched.
struct Cursor {
    const char* at;
    const char* end;
    char* scratch;
};

// What a byte inside a string is to the scan: copied as it is, the closing quote, an escape, a
// control byte (refused), or a byte of a multi-byte letter, which must be well-formed UTF-8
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

// The end of the run of multi-byte letters that starts at `p`, or nullptr when the run is not
// well-formed UTF-8. No byte of a multi-byte letter is below 0x80, so a run of such bytes holds
// whole letters exactly when the text is UTF-8 there; checking runs, not the whole text, leaves
// the plain ASCII that most of a level file is untouched.
const char* letterRun(const char* p, const char* end) {
    const char* q = p;
    while (q != end && static_cast<unsigned char>(*q) >= 0x80)
        ++q;
    return utf8::isValid(std::string_view(p, static_cast<std::size_t>(q - p))) ? q : nullptr;
}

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

std::optional<char32_t> hex4(const char* p, const char* end) {
    if (end - p < 4) return std::nullopt;
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char h = p[i];
        char32_t digit = 0;
        if (h >= '0' && h <= '9') {
            digit = static_cast<char32_t>(h - '0');
        } else if (h >= 'a' && h <= 'f') {
            digit = static_cast<char32_t>(h - 'a' + 10);
        } else if (h >= 'A' && h <= 'F') {
            digit = static_cast<char32_t>(h - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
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
    // A lone surrogate is refused, as nlohmann does: it is no letter.
    if (!code || (*code >= 0xDC00 && *code <= 0xDFFF)) return nullptr;
    p += 4;
    if (*code >= 0xD800 && *code <= 0xDBFF) {
        if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return nullptr;
        auto low = hex4(p + 2, end);
        if (!low || *low < 0xDC00 || *low > 0xDFFF) return nullptr;
        p += 6;
        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
    }
    const std::string letter = utf8::encode(*code);
    out = std::copy(letter.begin(), letter.end(), out);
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
            p = letterRun(p, c.end);
            if (!p) return false;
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
            const char* const run = letterRun(p, c.end);
            if (!run) return false;
            out = std::copy(p, run, out);
            p = run;
        } else {
            return false;
        }
    }
}

// A number where no member of a record stands, checked as strictly as nlohmann does. An
// exponent or a very long number is left to nlohmann, which refuses one that overflows a double.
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

// The items of an array: item() reads one.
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

// The members of an object: member(name) reads the value of the member called `name`. The
// name may sit in the scratch buffer that the value's own string is about to reuse, so
// member() looks at it before it reads the value, and never after.
template <class Member>
bool scanObject(Cursor& c, Member&& member) {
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
        if (!take(c, ':') || !member(name)) return false;
        skipSpace(c);
        if (c.at == c.end) return false;
        if (*c.at++ == '}') return true;
        if (c.at[-1] != ',') return false;
    }
}

// Any JSON value, checked and thrown away: the members a record may carry beyond its own.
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
            return scanArray(c, [&] { return skipValue(c, depth + 1); });
        case '{':
            return scanObject(c, [&](std::string_view) { return skipValue(c, depth + 1); });
        default:
            return skipNumber(c);
    }
}

// One reading per type a record's member may have, each false on anything it leaves to the DOM
// reader: a null, another type, a value it is not sure to read as nlohmann would.
bool scanValue(Cursor& c, std::int32_t& into);
bool scanValue(Cursor& c, std::string& into);
template <class T>
bool scanValue(Cursor& c, std::vector<T>& into);
template <LevelRecord Record>
bool scanValue(Cursor& c, Record& into);

// -?(0|[1-9][0-9]*) without fraction or exponent that fits int32. Whatever else (3.0, 1e2, a
// string, a number too large) is left to the DOM reader and its messages.
bool scanValue(Cursor& c, std::int32_t& into) {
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

bool scanValue(Cursor& c, std::string& into) {
    skipSpace(c);
    if (c.at == c.end || *c.at != '"') return false;
    std::string_view text;
    if (!scanString(c, text)) return false;
    into.assign(text);
    return true;
}

template <class T>
bool scanValue(Cursor& c, std::vector<T>& into) {
    // A member given twice counts with its last value, as nlohmann keeps it.
    into.clear();
    return scanArray(c, [&] { return scanValue(c, into.emplace_back()); });
}

template <LevelRecord Record>
bool scanValue(Cursor& c, Record& into) {
    into = Record{};
    return scanObject(c, [&](std::string_view name) {
        bool found = false;
        bool read = false;
        Record::forEachMember(into, [&](std::string_view field, auto& member) {
            if (found || name != field) return;
            found = true;
            read = scanValue(c, member);
        });
        return found ? read : skipValue(c, 1);
    });
}

// A text scanned whole: `value` read and nothing but blanks after it.
template <class Value>
bool scanText(std::string_view text, Value&& value) {
    const std::unique_ptr<char[]> scratch(new char[text.size() + 1]);
    Cursor c{text.data(), text.data() + text.size(), scratch.get()};
    if (!value(c)) return false;
    skipSpace(c);
    return c.at == c.end;
}

}  // namespace

std::optional<LevelCatalog> CatalogFastReader::readCatalog(std::string_view jsonText) {
    LevelCatalog catalog;
    const bool read = scanText(jsonText, [&](Cursor& c) {
        return scanObject(c, [&](std::string_view name) {
            const auto island = LevelFileCodec::islandNumber(name);
            // A repeated island: nlohmann keeps the last array in the first one's place.
            if (!island || catalog.count(*island)) return false;
            return scanValue(c, catalog[*island]);
        });
    });
    if (!read) return std::nullopt;
    return catalog;
}

std::optional<std::vector<LevelData>> CatalogFastReader::readIsland(std::string_view arrayText) {
    std::vector<LevelData> levels;
    if (!scanText(arrayText, [&](Cursor& c) { return scanValue(c, levels); })) return std::nullopt;
    return levels;
}

std::optional<TheGrid> CatalogFastReader::readGrid(std::string_view levelarea) {
    TheGrid grid;
    if (!scanText(levelarea, [&](Cursor& c) { return scanValue(c, grid); })) return std::nullopt;
    return grid;
}

}  // namespace lettrail
