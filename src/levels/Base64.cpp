#include "levels/Base64.h"

#include <array>
#include <cstddef>
#include <cstdint>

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

Result<std::string> refuse(std::string_view what, std::size_t offset,
                           std::string_view detail = {}) {
    return Result<std::string>::failure(std::string(what) + " at offset " + std::to_string(offset) +
                                        std::string(detail));
}

}  // namespace

Result<std::string> decode(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Written through an index into a buffer sized for the most it can hold: appending byte by
    // byte checks the capacity each time and makes the whole decode about half as fast.
    std::string out(size / 4 * 3, '\0');
    std::size_t written = 0;
    const auto put = [&](std::uint32_t byte) { out[written++] = static_cast<char>(byte & 0xFF); };

    std::uint32_t group = 0;  // the sextets read so far of the current group, last in low bits
    int filled = 0;           // characters of the current group, padding included
    int pads = 0;
    bool ended = false;  // a padded group closed the data
    std::size_t lastData = 0;
    std::size_t characters = 0;

    std::size_t at = 0;
    while (at < size) {
        if (filled == 0 && !ended) {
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
        return Result<std::string>::failure("the Base64 text has " + std::to_string(characters) +
                                            " characters besides whitespace; a multiple of 4 "
                                            "is needed");
    }
    out.resize(written);
    return out;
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
