#include "levels/Base64.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace lettrail::base64 {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every marker has bit 6 set and every sextet has it clear, so OR-ing four lookups and testing
// against 64 tells at once whether a whole group is plain data.
constexpr std::uint8_t kPad = 0x40;
constexpr std::uint8_t kSkip = 0x41;
constexpr std::uint8_t kBad = 0x42;

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> table{};
    for (std::uint8_t& entry : table) {
        entry = kBad;
    }
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    table['='] = kPad;
    table[' '] = kSkip;
    table['\t'] = kSkip;
    table['\r'] = kSkip;
    table['\n'] = kSkip;
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

std::string hexByte(unsigned char byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out = "0x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
    return out;
}

// The same table pre-shifted to each place of a group of four, so that a group is four lookups
// OR-ed together; every entry that is not a sextet has the top bit, so one test tells whether
// eight characters are plain data.
constexpr std::uint32_t kNotData = 0x80000000u;

constexpr std::array<std::uint32_t, 256> shiftedTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = kTable[i] < 64 ? std::uint32_t{kTable[i]} << shift : kNotData;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kPlace0 = shiftedTable(18);
constexpr std::array<std::uint32_t, 256> kPlace1 = shiftedTable(12);
constexpr std::array<std::uint32_t, 256> kPlace2 = shiftedTable(6);
constexpr std::array<std::uint32_t, 256> kPlace3 = shiftedTable(0);

// Well-formed UTF-8 (Unicode's table of well-formed byte sequences) as a state machine over
// classes of bytes. The states name what the current sequence still needs.
enum Utf8State : std::uint8_t {
    kAccept,  // between sequences
    kNeed1,   // one continuation byte
    kNeed2,
    kNeed3,
    kAfterE0,  // A0..BF, then one more: no overlong three-byte form
    kAfterED,  // 80..9F, then one more: no surrogate
    kAfterF0,  // 90..BF, then two more: no overlong four-byte form
    kAfterF4,  // 80..8F, then two more: nothing past U+10FFFF
    kReject,
};

enum Utf8Class : std::uint8_t {
    kAscii,
    kCont80,  // 80..8F
    kCont90,  // 90..9F
    kContA0,  // A0..BF
    kNever,   // C0, C1, F5..FF
    kLead2,   // C2..DF
    kLeadE0,
    kLead3,  // E1..EC, EE, EF
    kLeadED,
    kLeadF0,
    kLead4,  // F1..F3
    kLeadF4,
};

// Rows of the transitions: a state's row, a byte class's column.
constexpr std::size_t kClasses = kLeadF4 + 1;
constexpr std::size_t kRows = kReject;

constexpr std::size_t cell(std::uint8_t state, std::uint8_t byteClass) {
    return std::size_t{state} * kClasses + byteClass;
}

constexpr std::array<std::uint8_t, 256> kUtf8Classes = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        classes[static_cast<std::size_t>(b)] = b < 0x80    ? kAscii
                                               : b < 0x90  ? kCont80
                                               : b < 0xA0  ? kCont90
                                               : b < 0xC0  ? kContA0
                                               : b < 0xC2  ? kNever
                                               : b < 0xE0  ? kLead2
                                               : b == 0xE0 ? kLeadE0
                                               : b == 0xED ? kLeadED
                                               : b < 0xF0  ? kLead3
                                               : b == 0xF0 ? kLeadF0
                                               : b < 0xF4  ? kLead4
                                               : b == 0xF4 ? kLeadF4
                                                           : kNever;
    }
    return classes;
}();

constexpr std::array<std::uint8_t, kRows* kClasses> kUtf8Next = [] {
    std::array<std::uint8_t, kRows * kClasses> next{};
    for (std::uint8_t& entry : next) {
        entry = kReject;
    }
    const auto set = [&](Utf8State from, Utf8Class byte, Utf8State to) {
        next[cell(from, byte)] = to;
    };
    set(kAccept, kAscii, kAccept);
    set(kAccept, kLead2, kNeed1);
    set(kAccept, kLeadE0, kAfterE0);
    set(kAccept, kLead3, kNeed2);
    set(kAccept, kLeadED, kAfterED);
    set(kAccept, kLeadF0, kAfterF0);
    set(kAccept, kLead4, kNeed3);
    set(kAccept, kLeadF4, kAfterF4);
    for (Utf8Class cont : {kCont80, kCont90, kContA0}) {
        set(kNeed1, cont, kAccept);
        set(kNeed2, cont, kNeed1);
        set(kNeed3, cont, kNeed2);
    }
    set(kAfterE0, kContA0, kNeed1);
    set(kAfterED, kCont80, kNeed1);
    set(kAfterED, kCont90, kNeed1);
    set(kAfterF0, kCont90, kNeed2);
    set(kAfterF0, kContA0, kNeed2);
    set(kAfterF4, kCont80, kNeed2);
    return next;
}();

// The UTF-8 check of the decoded bytes as they are written. It reports where the first
// malformed sequence starts, as utf8::firstInvalidByte() does: everything before the first
// fault is well-formed, so the sequence boundaries up to it are the same for both.
class Utf8Check {
public:
    void byte(unsigned char b, std::size_t at) {
        if (state_ == kAccept) start_ = at;
        state_ = kUtf8Next[cell(state_, kUtf8Classes[b])];
        if (state_ == kReject) bad_ = start_;
    }

    // Six bytes in memory order in the low bytes of `word`, the first at offset `at`.
    void six(std::uint64_t word, std::size_t at) {
        std::uint64_t high = word & 0x0000808080808080ull;
        if (state_ == kAccept) {
            // Mostly ASCII: a word without a high bit needs nothing, and one with starts its
            // work at the first high byte.
            if (high == 0) return;
            const int first = std::countr_zero(high) / 8;
            word >>= 8 * first;
            at += static_cast<std::size_t>(first);
            for (int i = first; i < 6 && !bad_; ++i, word >>= 8, ++at) {
                byte(static_cast<unsigned char>(word), at);
            }
            return;
        }
        for (int i = 0; i < 6 && !bad_; ++i, word >>= 8, ++at) {
            byte(static_cast<unsigned char>(word), at);
        }
    }

    bool done() const { return bad_.has_value(); }

    // The first fault, once all `size` bytes are in: a sequence cut off by the end is one.
    std::optional<std::size_t> finish() {
        if (!bad_ && state_ != kAccept) bad_ = start_;
        return bad_;
    }

private:
    std::uint8_t state_ = kAccept;
    std::size_t start_ = 0;
    std::optional<std::size_t> bad_;
};

// decode(), checking the bytes' UTF-8 on the way when kCheck.
template <bool kCheck>
Result<DecodedText> decodeText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Written through an index into a buffer sized for the most it can hold, with room for the
    // eight-byte store of six decoded bytes to run over: appending byte by byte checks the
    // capacity each time and makes the whole decode about half as fast.
    DecodedText result{std::string(size / 4 * 3 + 8, '\0'), std::nullopt};
    std::string& out = result.bytes;
    std::size_t written = 0;
    Utf8Check check;
    const auto put = [&](std::uint32_t value) {
        const auto byte = static_cast<unsigned char>(value & 0xFF);
        if constexpr (kCheck) {
            if (!check.done()) check.byte(byte, written);
        }
        out[written++] = static_cast<char>(byte);
    };
    const auto refuse = [](std::string_view what, std::size_t offset,
                           std::string_view detail = {}) {
        return Result<DecodedText>::failure(std::string(what) + " at offset " +
                                            std::to_string(offset) + std::string(detail));
    };

    std::uint32_t group = 0;  // the sextets read so far of the current group, last in low bits
    int filled = 0;           // characters of the current group, padding included
    int pads = 0;
    bool ended = false;  // a padded group closed the data
    std::size_t lastData = 0;
    std::size_t characters = 0;

    std::size_t at = 0;
    while (at < size) {
        if (filled == 0 && !ended) {
            while (at + 8 <= size) {
                const unsigned char* p = bytes + at;
                const std::uint32_t first =
                    kPlace0[p[0]] | kPlace1[p[1]] | kPlace2[p[2]] | kPlace3[p[3]];
                const std::uint32_t second =
                    kPlace0[p[4]] | kPlace1[p[5]] | kPlace2[p[6]] | kPlace3[p[7]];
                if ((first | second) & kNotData) break;
                // The six bytes, the first in the low byte of `inOrder`, stored in one go.
                const std::uint64_t big = std::uint64_t{first} << 40 | std::uint64_t{second} << 16;
                const std::uint64_t inOrder = __builtin_bswap64(big);
                const std::uint64_t stored =
                    std::endian::native == std::endian::little ? inOrder : big;
                std::memcpy(out.data() + written, &stored, sizeof stored);
                if constexpr (kCheck) {
                    if (!check.done()) check.six(inOrder, written);
                }
                written += 6;
                at += 8;
                characters += 8;
            }
            while (at + 4 <= size) {
                const std::uint32_t a = kTable[bytes[at]];
                const std::uint32_t b = kTable[bytes[at + 1]];
                const std::uint32_t c = kTable[bytes[at + 2]];
                const std::uint32_t d = kTable[bytes[at + 3]];
                if ((a | b | c | d) >= 64) break;
                const std::uint32_t bits = (a << 18) | (b << 12) | (c << 6) | d;
                put(bits >> 16);
                put(bits >> 8);
                put(bits);
                at += 4;
                characters += 4;
            }
            if (at >= size) break;
        }

        const std::uint8_t value = kTable[bytes[at]];
        if (value < 64) {
            if (ended || pads > 0) return refuse("Base64 data after the padding", at);
            group = (group << 6) | value;
            lastData = at;
            if (++filled == 4) {
                put(group >> 16);
                put(group >> 8);
                put(group);
                group = 0;
                filled = 0;
            }
            ++characters;
        } else if (value == kPad) {
            if (ended) return refuse("excess Base64 padding", at);
            if (filled < 2) return refuse("misplaced Base64 padding", at);
            ++pads;
            if (++filled == 4) {
                const bool oneByte = pads == 2;
                const std::uint32_t spare = oneByte ? 0x0F : 0x03;
                if ((group & spare) != 0) {
                    return refuse("non-zero bits past the end of the data in the Base64 character",
                                  lastData);
                }
                if (oneByte) {
                    put(group >> 4);
                } else {
                    put(group >> 10);
                    put(group >> 2);
                }
                ended = true;
                filled = 0;
            }
            ++characters;
        } else if (value == kBad) {
            return refuse("invalid Base64 character", at, " (byte " + hexByte(bytes[at]) + ")");
        }
        ++at;
    }
    if (filled != 0) {
        return Result<DecodedText>::failure("the Base64 text has " + std::to_string(characters) +
                                            " characters besides whitespace; a multiple of 4 "
                                            "is needed");
    }
    out.resize(written);
    if constexpr (kCheck) result.firstInvalidUtf8 = check.finish();
    return result;
}

}  // namespace

Result<std::string> decode(std::string_view text) {
    Result<DecodedText> decoded = decodeText<false>(text);
    if (!decoded) return Result<std::string>::failure(decoded.error().message);
    return std::move(decoded.value().bytes);
}

Result<DecodedText> decodeUtf8(std::string_view text) {
    return decodeText<true>(text);
}

std::string encode(std::string_view bytes) {
    const auto byteAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t bits = (byteAt(at) << 16) | (byteAt(at + 1) << 8) | byteAt(at + 2);
        out += kAlphabet[bits >> 18];
        out += kAlphabet[(bits >> 12) & 0x3F];
        out += kAlphabet[(bits >> 6) & 0x3F];
        out += kAlphabet[bits & 0x3F];
    }
    const std::size_t left = bytes.size() - at;
    if (left > 0) {
        const std::uint32_t bits = (byteAt(at) << 16) | (left == 2 ? byteAt(at + 1) << 8 : 0);
        out += kAlphabet[bits >> 18];
        out += kAlphabet[(bits >> 12) & 0x3F];
        out += left == 2 ? kAlphabet[(bits >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

}  // namespace lettrail::base64
