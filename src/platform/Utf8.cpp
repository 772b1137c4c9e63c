/*
 * Splits UTF-8 text into letters with a single routine, readAt(), and every function that takes
 * text walks forward from byte 0 by the lengths it returns. Counting, cutting, trimming, decoding
 * and validating therefore agree on where a letter starts, in malformed text too. The other
 * direction goes through appendEncoded(), which both encode() overloads share. No state is kept
 * between calls, so they may come in any order.
 */
#include "platform/Utf8.h"

namespace lettrail::utf8 {

namespace {

struct Sequence {
    std::size_t length;  // bytes, at least 1 so every loop makes progress
    char32_t letter;     // kReplacement when !valid
    bool valid;
};

// Continuation bytes have the top bits 10, the range 80..BF; the low six bits are payload.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// The lead byte decides how many continuation bytes a sequence claims; the sequence then takes
// as many of them as are really there, so one broken sequence is one letter and never more.
Sequence readAt(std::string_view text, std::size_t at) {
    // The index is unchecked, so callers must pass `at` below text.size().
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80u) return {1, lead, true};

    std::size_t needed = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // anything below this is an overlong form
    if (lead >= 0xC0u && lead <= 0xDFu) {
        needed = 1;
        value = lead & 0x1Fu;
        // C0 and C1 are let in as leads and caught by this minimum: C0 AF gives 0x2F, below 0x80,
        // so the pair is one malformed letter.
        smallest = 0x80;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        needed = 2;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0u && lead <= 0xF7u) {
        needed = 3;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return {1, kReplacement, false};  // a stray continuation byte, or F8..FF
    }

    std::size_t length = 1;
    // The size test has to come before the read. A byte that does not continue the sequence is
    // left for the next call: E2 82 41 gives a malformed letter of length 2, then "A".
    while (length <= needed && at + length < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + length]);
        if (!isContinuation(next)) break;
        value = (value << 6) | (next & 0x3Fu);
        ++length;
    }
    if (length != needed + 1) return {length, kReplacement, false};
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The upper limit also rejects leads F5..F7: F5 80 80 80 gives 0x140000.
    if (value < smallest || surrogate || value > 0x10FFFF) return {length, kReplacement, false};
    return {length, value, true};
}

// The byte offset reached by stepping over up to `letters` letters from byte offset `from`.
std::size_t skipLetters(std::string_view text, std::size_t from, std::size_t letters) {
    std::size_t at = from;
    // The size test ends the loop at the end of the text, however large `letters` is, and the
    // result never exceeds text.size().
    for (std::size_t i = 0; i < letters && at < text.size(); ++i) {
        at += readAt(text, at).length;
    }
    return at;
}

void appendEncoded(std::string& out, char32_t letter) {
    const bool surrogate = letter >= 0xD800 && letter <= 0xDFFF;
    if (surrogate || letter > 0x10FFFF) letter = kReplacement;
    if (letter < 0x80) {
        out += static_cast<char>(letter);
    } else if (letter < 0x800) {
        // U+015E, for example, becomes C5 9E: 0x15E >> 6 is 5, and its low six bits are 1E.
        out += static_cast<char>(0xC0 | (letter >> 6));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else if (letter < 0x10000) {
        out += static_cast<char>(0xE0 | (letter >> 12));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (letter >> 18));
        out += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    }
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    // A letter takes at least one byte, so the byte count is an upper bound on the letters.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = readAt(text, at);
        out += sequence.letter;
        at += sequence.length;
    }
    return out;
}

std::string encode(char32_t letter) {
    std::string out;
    appendEncoded(out, letter);
    return out;
}

std::string encode(std::u32string_view letters) {
    std::string out;
    out.reserve(letters.size());
    for (char32_t letter : letters) {
        appendEncoded(out, letter);
    }
    return out;
}

std::size_t letterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += readAt(text, at).length) {
        ++count;
    }
    return count;
}

std::string letterAt(std::string_view text, std::size_t index) {
    return takeLetters(text, index, 1);
}

std::string takeLetters(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t begin = skipLetters(text, 0, start);
    // Counting on from `begin` avoids the sum start + count, which could overflow.
    const std::size_t end = skipLetters(text, begin, count);
    return std::string(text.substr(begin, end - begin));
}

std::string removeLetters(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t begin = skipLetters(text, 0, start);
    const std::size_t end = skipLetters(text, begin, count);
    std::string out(text.substr(0, begin));
    // `end` is at most text.size(), where substr() gives an empty view instead of throwing.
    out += text.substr(end);
    return out;
}

std::string removeLastLetter(std::string_view text) {
    // Walking forward finds the same boundaries as every other function here; walking back from
    // the end could split a malformed tail differently.
    std::size_t lastStart = 0;
    for (std::size_t at = 0; at < text.size(); at += readAt(text, at).length) {
        lastStart = at;
    }
    return std::string(text.substr(0, lastStart));
}

bool isBlank(char32_t letter) {
    switch (letter) {
        case 0x0020:
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return (letter >= 0x0009 && letter <= 0x000D) || (letter >= 0x2000 && letter <= 0x200A);
    }
}

std::string trim(std::string_view text) {
    // text.size() marks "no letter found yet", since a real start is always below it. For " a b "
    // begin becomes 1 and end moves from 2 to 4, leaving "a b"; blank or empty text keeps begin >=
    // end.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = readAt(text, at);
        // A malformed sequence reads as kReplacement, which is not blank, so broken bytes at
        // either end are kept.
        if (!isBlank(sequence.letter)) {
            if (begin == text.size()) begin = at;
            end = at + sequence.length;
        }
        at += sequence.length;
    }
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

bool isValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = readAt(text, at);
        // The flag is tested, not the letter, because a well-formed U+FFFD (EF BF BD) yields the
        // same letter as a malformed sequence.
        if (!sequence.valid) return false;
        at += sequence.length;
    }
    return true;
}

std::optional<std::size_t> firstInvalidByte(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = readAt(text, at);
        // For the bytes 61 C3 41 this returns 1, the position of the lead byte and not of the byte
        // that broke the sequence.
        if (!sequence.valid) return at;
        at += sequence.length;
    }
    return std::nullopt;
}

}  // namespace lettrail::utf8
