/*
 * Pins down how UTF-8 bytes are split into letters, with a malformed sequence counting as one
 * letter that decodes to U+FFFD. Tables of input and expected output run through decoding,
 * encoding, slicing by letter and trimming. Byte input from the tables is read out of a buffer of
 * exact size, so a read too far can be caught. Counting, slicing and validity have to agree with
 * decoding on where a letter ends.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lettrail::utf8 {
namespace {

// As a count it means up to the end; as a start it lies beyond the text.
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// Text in a heap block of exactly its own size, with no terminator after it, so a read past the
// end is caught by AddressSanitizer rather than landing on a harmless NUL.
class ExactBytes {
public:
    explicit ExactBytes(std::string_view text) : bytes_(text.begin(), text.end()) {}
    // The view points into bytes_, so it must not outlive this object.
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }

private:
    std::vector<char> bytes_;
};

// valid is a field of its own because U+FFFD among the letters proves nothing: a correctly encoded
// U+FFFD decodes to itself.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::u32string_view letters;
    bool valid;
};

// A lead byte takes its continuation bytes with it even when the value is refused, so E0 80 AF is
// one U+FFFD. F8 is no lead, so F8 88 80 80 80 gives five. A byte that cannot continue a sequence
// is read afresh: in E2 82 Z the Z survives. In a new row, a hex digit right after a hex escape
// would become part of the escape.
const DecodeCase kDecodeCases[] = {
    {"empty", "", U"", true},
    {"ascii", "KEDI", U"KEDI", true},
    {"two byte letters", "ŞİßÑ", U"ŞİßÑ", true},
    {"three byte letter", "a€", U"a€", true},
    {"four byte letter", "😀!", U"😀!", true},
    {"an encoded replacement is valid", "\xEF\xBF\xBD", U"\uFFFD", true},
    {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
    {"stray continuation bytes", "a\x80\xBFz", U"a\uFFFD\uFFFDz", false},
    {"overlong two byte nul", "\xC0\x80z", U"\uFFFDz", false},
    {"overlong three byte slash", "\xE0\x80\xAF", U"\uFFFD", false},
    {"overlong four byte", "\xF0\x8F\xBF\xBF", U"\uFFFD", false},
    {"surrogate", "\xED\xA0\x80z", U"\uFFFDz", false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD", false},
    {"five byte lead", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"bytes never used", "\xFE\xFF", U"\uFFFD\uFFFD", false},
    {"truncated by the end", "a\xE2\x82", U"a\uFFFD", false},
    {"truncated four byte at the end", "\xF0\x9F\x98", U"\uFFFD", false},
    {"lone lead at the end", "\xC5", U"\uFFFD", false},
    {"truncated by a letter", "\xE2\x82Z", U"\uFFFDZ", false},
    {"truncated by another lead", "\xC5\xC5\x9E", U"\uFFFDŞ", false},
};

TEST(Utf8Decode, EachMalformedSequenceIsOneReplacementAndNoReadPastTheEnd) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        const ExactBytes bytes(c.bytes);
        EXPECT_EQ(decode(bytes.view()), c.letters);
        EXPECT_EQ(letterCount(bytes.view()), c.letters.size());
        EXPECT_EQ(isValid(bytes.view()), c.valid);
        // Malformed input cannot make the round trip: U+FFFD encodes to EF BF BD, not to the bytes
        // that were read.
        if (c.valid) {
            EXPECT_EQ(encode(c.letters), c.bytes);
        }
    }
}

TEST(Utf8FirstInvalidByte, NamesWhereTheFirstMalformedSequenceStarts) {
    // Offsets count bytes, not letters: Ş takes two, so a bad sequence after it starts at 2. In C5
    // C5 9E the first C5 is the bad one, since the second begins a valid Ş.
    const struct {
        std::string_view bytes;
        std::optional<std::size_t> offset;
    } cases[] = {
        {"", std::nullopt},       {"ŞİĞÜÖÇı ÄÖÜẞ 😀", std::nullopt},
        {"\xC0\xAF", 0},          {"ab\x80", 2},
        {"Ş\xE0\x80\xAF", 2},     {"ÇÖ\xED\xA0\x80z", 4},
        {"x\xF4\x90\x80\x80", 1}, {"€\xE2\x82", 3},
        {"\xE2\x82Z\xFF", 0},     {"ok\xC5\xC5\x9E", 2},
    };
    for (const auto& c : cases) {
        const ExactBytes bytes(c.bytes);
        EXPECT_EQ(firstInvalidByte(bytes.view()), c.offset) << c.bytes;
        EXPECT_EQ(firstInvalidByte(bytes.view()).has_value(), !isValid(bytes.view())) << c.bytes;
    }
}

TEST(Utf8Encode, EncodesEachLengthBoundaryAndReplacesWhatIsNotACodePoint) {
    // The rows sit on both sides of each change in length: 7FF is the last two-byte value and 800
    // the first of three. Both ends of the surrogate range and the first value past 10FFFF become
    // EF BF BD.
    const struct {
        char32_t letter;
        std::string_view bytes;
    } cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.letter));
        EXPECT_EQ(encode(c.letter), c.bytes);
        EXPECT_TRUE(isValid(encode(c.letter)));
    }
}

TEST(Utf8Letters, CountsTakesAndRemovesLettersNotBytes) {
    // start and count are in letters. With start 2 and count kAll their plain sum would wrap round
    // to 1, so the end cannot be found that way. A start at or past the end takes and removes
    // nothing.
    const struct {
        std::string_view text;
        std::size_t start;
        std::size_t count;
        std::string_view taken;
        std::string_view left;
    } cases[] = {
        {"İSTANBUL", 2, 3, "TAN", "İSBUL"},
        {"ŞİŞE", 1, 2, "İŞ", "ŞE"},
        {"ŞİŞE", 0, 1, "Ş", "İŞE"},
        {"ŞİŞE", 3, 1, "E", "ŞİŞ"},
        {"ŞİŞE", 2, kAll, "ŞE", "Şİ"},
        {"ŞİŞE", 4, 1, "", "ŞİŞE"},
        {"ŞİŞE", kAll, kAll, "", "ŞİŞE"},
        {"ŞİŞE", 1, 0, "", "ŞİŞE"},
        {"", 0, 1, "", ""},
        {"a😀b", 1, 1, "😀", "ab"},
        // A malformed sequence is one letter and comes back byte for byte.
        {"a\xE2\x82z", 1, 1, "\xE2\x82", "az"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " start " + std::to_string(c.start));
        const ExactBytes text(c.text);
        EXPECT_EQ(takeLetters(text.view(), c.start, c.count), c.taken);
        EXPECT_EQ(removeLetters(text.view(), c.start, c.count), c.left);
    }
}

TEST(Utf8Letters, LetterAtAndRemoveLastLetterStepWholeLetters) {
    const ExactBytes word("BAĞ");
    EXPECT_EQ(letterCount(word.view()), 3u);
    EXPECT_EQ(letterAt(word.view(), 2), "Ğ");
    EXPECT_EQ(letterAt(word.view(), 3), "");
    EXPECT_EQ(letterAt(word.view(), kAll), "");
    EXPECT_EQ(removeLastLetter(word.view()), "BA");
    EXPECT_EQ(removeLastLetter("ß"), "");
    EXPECT_EQ(removeLastLetter(""), "");
    // The three bytes of the cut-off letter go together, as one letter.
    EXPECT_EQ(removeLastLetter("a\xF0\x9F\x98"), "a");
}

TEST(Utf8Letters, PiecesJoinBackIntoTheOriginal) {
    // The second text has five letters, three of them malformed, and their bytes must survive the
    // splitting unchanged.
    const std::string_view texts[] = {"ŞİŞE KEDİ", "a\xC0\x80\xE2\x82z\xFF", "😀ßÑ"};
    for (std::string_view text : texts) {
        const std::size_t count = letterCount(text);
        std::string joined;
        for (std::size_t i = 0; i < count; ++i) {
            joined += letterAt(text, i);
        }
        EXPECT_EQ(joined, text);
        for (std::size_t cut = 0; cut <= count; ++cut) {
            EXPECT_EQ(takeLetters(text, 0, cut) + takeLetters(text, cut, kAll), text);
        }
    }
}

TEST(Utf8Blank, FollowsTheWhiteSpaceProperty) {
    // The values sit at the edges of the ranges: 2000 and 200A are blank, 1FFF and 200B are not.
    // FFFD is not blank either, so a byte that cannot be decoded does not pass for a space.
    const char32_t blank[] = {0x09,   0x0A,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                              0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    const char32_t notBlank[] = {0x08, 0x0E, 0x1F, U'a', 0x1FFF, 0x200B, 0x2060, 0xFEFF, 0xFFFD};
    for (char32_t c : blank) {
        EXPECT_TRUE(isBlank(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : notBlank) {
        EXPECT_FALSE(isBlank(c)) << static_cast<unsigned>(c);
    }
}

TEST(Utf8Trim, RemovesUnicodeBlanksAtBothEndsOnly) {
    // Blanks between words stay, as in ADALAR ADASI, and so does U+200B at the ends. A malformed
    // byte is kept as it was, not turned into U+FFFD.
    const struct {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {" \t\n", ""},
        {"\u00A0\u3000", ""},
        {"KEDİ", "KEDİ"},
        {"\u00A0 KEDİ\u3000", "KEDİ"},
        {"\u2003ADALAR ADASI\u202F\r\n", "ADALAR ADASI"},
        {"\u200BKEDİ\u200B", "\u200BKEDİ\u200B"},
        {" \xFF ", "\xFF"},
    };
    for (const auto& c : cases) {
        const ExactBytes text(c.text);
        EXPECT_EQ(trim(text.view()), c.trimmed) << c.text;
    }
}

}  // namespace
}  // namespace lettrail::utf8
