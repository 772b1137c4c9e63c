#include "levels/LazyCatalog.h"

#include <bit>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "levels/CatalogDomReader.h"
#include "levels/CatalogFastReader.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Where the bytes of a 64-byte block that matter to the scan stand, one bit per byte, the
// first byte in the low bit. Brackets are found with bit 5 of every byte set, which folds "["
// onto "{" and "]" onto "}" and nothing else onto either.
struct Masks {
    std::uint64_t quote = 0;
    std::uint64_t backslash = 0;
    std::uint64_t open = 0;
    std::uint64_t close = 0;
};

// Byte by byte: the last, padded block of a text, and every block where SSE2 is missing, so the
// small texts of the tests run this one and the large ones the other.
Masks portableMasksOf(const char* block) {
    Masks m;
    for (int i = 0; i < 64; ++i) {
        const char folded = static_cast<char>(block[i] | 0x20);
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (block[i] == '"') m.quote |= bit;
        if (block[i] == '\\') m.backslash |= bit;
        if (folded == '{') m.open |= bit;
        if (folded == '}') m.close |= bit;
    }
    return m;
}

#if defined(__SSE2__)
Masks masksOf(const char* block) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const auto bits = [](__m128i equal, int shift) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(equal))} << shift;
    };
    Masks m;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const __m128i folded = _mm_or_si128(bytes, fold);
        m.quote |= bits(_mm_cmpeq_epi8(bytes, quote), 16 * part);
        m.backslash |= bits(_mm_cmpeq_epi8(bytes, backslash), 16 * part);
        m.open |= bits(_mm_cmpeq_epi8(folded, open), 16 * part);
        m.close |= bits(_mm_cmpeq_epi8(folded, close), 16 * part);
    }
    return m;
}
#else
Masks masksOf(const char* block) {
    return portableMasksOf(block);
}
#endif

// Bit i is the XOR of bits 0..i: from a mask of the quotes that open and close strings, the
// bytes inside strings (the opening quote counted in, the closing one not).
std::uint64_t prefixXor(std::uint64_t bits) {
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
}

// The bytes of a block escaped by a backslash: each one right after a run of backslashes of odd
// length. `carry` says the block's first byte is escaped by the run that ended the block before,
// and is set to what the next block's first byte is. Adding a run's lowest bit to the run
// carries past its end, so the bit one past each run comes out of one addition; the parity of
// the run's length is the parity of its start against the parity of that end.
std::uint64_t escapedOf(std::uint64_t backslash, bool& carry) {
    constexpr std::uint64_t kEven = 0x5555555555555555ull;
    const std::uint64_t first = carry ? 1 : 0;
    backslash &= ~first;  // an escaped backslash escapes nothing
    const std::uint64_t starts = backslash & ~(backslash << 1);
    const std::uint64_t afterEven = (backslash + (starts & kEven)) & ~backslash;
    std::uint64_t afterOdd = 0;
    // A run from an odd bit to the end of the block has odd length: it escapes the next byte.
    carry = __builtin_add_overflow(backslash, starts & ~kEven, &afterOdd);
    afterOdd &= ~backslash;
    return (afterEven & ~kEven) | (afterOdd & kEven) | first;
}

// The offset of the bracket that closes the one at `open`, skipping what strings hold; kNotFound
// when the text ends first. 64 bytes a step: most blocks of a level file hold no bracket outside
// a string, and a block whose closing brackets cannot bring the depth to zero is passed whole.
std::size_t closingBracket(std::string_view text, std::size_t open) {
    bool inString = false;
    bool escaped = false;
    int depth = 1;
    for (std::size_t at = open + 1; at < text.size(); at += 64) {
        Masks m;
        if (text.size() - at >= 64) {
            m = masksOf(text.data() + at);
        } else {
            char padded[64];
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, text.data() + at, text.size() - at);
            m = portableMasksOf(padded);
        }
        const std::uint64_t quotes = m.quote & ~escapedOf(m.backslash, escaped);
        const std::uint64_t inside = prefixXor(quotes) ^ (inString ? ~std::uint64_t{0} : 0);
        inString = (inside >> 63) != 0;
        const std::uint64_t opens = m.open & ~inside;
        const std::uint64_t closes = m.close & ~inside;
        const int closing = std::popcount(closes);
        if (closing < depth) {
            depth += std::popcount(opens) - closing;
            continue;
        }
        for (std::uint64_t both = opens | closes; both != 0; both &= both - 1) {
            const int bit = std::countr_zero(both);
            if ((opens >> bit) & 1) {
                ++depth;
            } else if (--depth == 0) {
                return at + static_cast<std::size_t>(bit);
            }
        }
    }
    return kNotFound;
}

}  // namespace

LazyCatalog::LazyCatalog(LevelCatalog islands) {
    for (auto& [number, levels] : islands) {
        (*islands_)[number].levels = std::move(levels);
    }
}

std::optional<LazyCatalog> LazyCatalog::index(std::string_view text) {
    LazyCatalog catalog;
    std::size_t at = 0;
    const auto skipBlank = [&] {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    };
    const auto take = [&](char expected) {
        skipBlank();
        if (at == text.size() || text[at] != expected) return false;
        ++at;
        return true;
    };

    if (!take('{')) return std::nullopt;
    skipBlank();
    if (at < text.size() && text[at] == '}') {
        ++at;
    } else {
        for (;;) {
            if (!take('"')) return std::nullopt;
            const std::size_t name = at;
            while (at < text.size() && text[at] != '"' && text[at] != '\\')
                ++at;
            if (at == text.size() || text[at] != '"') return std::nullopt;
            const auto number = LevelFileCodec::islandNumber(text.substr(name, at - name));
            ++at;
            // A repeated island is left to the whole reading, which keeps the last array.
            if (!number || catalog.contains(*number)) return std::nullopt;
            if (!take(':')) return std::nullopt;
            skipBlank();
            if (at == text.size() || text[at] != '[') return std::nullopt;
            const std::size_t close = closingBracket(text, at);
            if (close == kNotFound) return std::nullopt;
            (*catalog.islands_)[*number].text = text.substr(at, close + 1 - at);
            at = close + 1;
            skipBlank();
            if (at == text.size()) return std::nullopt;
            if (text[at++] == '}') break;
            if (text[at - 1] != ',') return std::nullopt;
        }
    }
    skipBlank();
    if (at != text.size()) return std::nullopt;
    return catalog;
}

const std::vector<LevelData>* LazyCatalog::levels(std::int32_t island) const {
    const auto found = islands_->find(island);
    if (found == islands_->end()) return nullptr;
    const Island& entry = found->second;
    if (!entry.levels) {
        const std::string_view array = entry.text;
        std::optional<std::vector<LevelData>> fast;
        try {
            fast = CatalogFastReader::readIsland(array);
        } catch (const std::exception&) {
            fast.reset();
        }
        if (fast) {
            entry.levels = std::move(*fast);
        } else {
            auto dom = CatalogDomReader::readIsland(array, std::to_string(island));
            entry.levels = dom ? std::move(dom).value() : std::vector<LevelData>{};
        }
        std::string().swap(entry.text);
    }
    return &*entry.levels;
}

std::vector<std::int32_t> LazyCatalog::islandNumbers() const {
    std::vector<std::int32_t> numbers;
    numbers.reserve(islands_->size());
    for (const auto& [number, island] : *islands_) {
        numbers.push_back(number);
    }
    return numbers;
}

LevelCatalog LazyCatalog::all() const {
    LevelCatalog catalog;
    for (const auto& [number, island] : *islands_) {
        catalog[number] = *levels(number);
    }
    return catalog;
}

std::size_t LazyCatalog::islandsRead() const {
    std::size_t read = 0;
    for (const auto& [number, island] : *islands_) {
        read += island.levels.has_value();
    }
    return read;
}

}  // namespace lettrail
