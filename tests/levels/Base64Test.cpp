/*
 * Checks the Base64 encoder, the decoder, and the decoder that also finds the first invalid UTF-8
 * byte. Small tables pin exact texts, bytes and error messages; generated inputs then compare one
 * route with another, encode() against decode() and decodeUtf8() against decode() followed by
 * utf8::firstInvalidByte(). Texts reach the decoders through ExactBytes, and generated ones are
 * tried both on one line and wrapped, because line breaks change the path the decoder takes.
 */
#include "levels/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

namespace lettrail::base64 {
namespace {

using namespace std::string_view_literals;

// Text in a heap block of exactly its own size, so that the four-at-a-time loop reading past
// the end is caught by AddressSanitizer instead of landing on a terminator.
class ExactBytes {
public:
    // Copies the characters, without any terminator, so the block ends right after the last one.
    explicit ExactBytes(std::string_view text) : bytes_(text.begin(), text.end()) {}
    // Valid only while the object lives. In decode(ExactBytes(text).view()) the temporary lasts
    // until the end of the full expression, which covers the call.
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }

private:
    std::vector<char> bytes_;
};

// The last two rows go beyond plain letters: they reach the characters '+' and '/' and bytes above
// 0x7F. FB FF splits into 111110, 111111 and 1111 plus two zero bits, that is 62, 63 and 60,
// written "+/8=". The sv suffix keeps the NUL byte inside its literal.
TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    const struct {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\x00\x80"sv, "//4AgA=="},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encode(c.bytes), c.text);
        const auto decoded = decode(ExactBytes(c.text).view());
        // Must stop the test here, because value() is read on the next line.
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded.value(), c.bytes);
    }
}

// Whitespace may split a group of four or even the two pads, and a text of nothing but whitespace
// decodes to no bytes.
TEST(Base64, SkipsAsciiWhitespaceAnywhere) {
    const struct {
        std::string_view text;
        std::string_view bytes;
    } cases[] = {
        {"Zm9v\n", "foo"},        {"Zm9v\r\nYmFy\r\n", "foobar"}, {" Z m\t9v ", "foo"},
        {"Zm9vYg=\n=\n", "foob"}, {"Zm\n9vYmE=", "fooba"},        {"\n", ""},
        {" \t\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = decode(ExactBytes(c.text).view());
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded.value(), c.bytes);
    }
}

// Offsets count every character of the text, whitespace included, while the length check leaves
// whitespace out: in "Zm9v\nZh==" the faulty 'h' is at offset 6. A bad character or excess padding
// is reported ahead of a wrong length, as "Zm9v\f" and "AA===" show. In "Zh==", 'h' is 33, binary
// 100001, and its low four bits belong to no byte, so they must be zero.
TEST(Base64, RefusesMalformedTextNamingTheOffset) {
    const struct {
        const char* name;
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"punctuation", "Zm9vYmFy!A==", "invalid Base64 character at offset 8 (byte 0x21)"},
        {"url-safe alphabet", "ab-_", "invalid Base64 character at offset 2 (byte 0x2D)"},
        {"nul byte", "Zm\0v"sv, "invalid Base64 character at offset 2 (byte 0x00)"},
        {"non-ascii byte", "Zm9\xC3\xA7", "invalid Base64 character at offset 3 (byte 0xC3)"},
        {"form feed is not skipped", "Zm9v\f", "invalid Base64 character at offset 4 (byte 0x0C)"},
        {"three pads", "A===", "misplaced Base64 padding at offset 1"},
        {"only pads", "====", "misplaced Base64 padding at offset 0"},
        {"pad first", "=AAA", "misplaced Base64 padding at offset 0"},
        {"data after one pad", "AB=C", "Base64 data after the padding at offset 3"},
        {"a second padded group", "AA==AA==", "Base64 data after the padding at offset 4"},
        {"a third pad", "AA===", "excess Base64 padding at offset 4"},
        {"a pad after a full group", "Zm8==", "excess Base64 padding at offset 4"},
        {"too short", "Zm9",
         "the Base64 text has 3 characters besides whitespace; a multiple "
         "of 4 is needed"},
        {"one over", "Zm9vY",
         "the Base64 text has 5 characters besides whitespace; a multiple "
         "of 4 is needed"},
        {"padding counts", "AB=",
         "the Base64 text has 3 characters besides whitespace; a "
         "multiple of 4 is needed"},
        {"whitespace does not count", "Zm9v\r\nYm\n",
         "the Base64 text has 6 characters besides "
         "whitespace; a multiple of 4 is needed"},
        {"bits past one byte", "Zh==",
         "non-zero bits past the end of the data in the Base64 "
         "character at offset 1"},
        {"bits past two bytes", "Zm9=",
         "non-zero bits past the end of the data in the Base64 "
         "character at offset 2"},
        {"bits past the end of a longer text", "Zm9v\nZh==",
         "non-zero bits past the end of the "
         "data in the Base64 character at "
         "offset 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode(ExactBytes(c.text).view());
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().message, c.message);
        // The decoder with the UTF-8 check must refuse the same texts with the same words.
        const auto checked = decodeUtf8(ExactBytes(c.text).view());
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().message, c.message);
    }
}

// Every byte value at every position of a group and every tail length, once on one line (the
// four-at-a-time path) and once wrapped at 76 columns (the byte-at-a-time path).
TEST(Base64, RoundTripsEveryByteValueAndLength) {
    std::string bytes;
    // Makes 770 bytes. As 7 is odd, each run of 256 holds every byte value once, and i / 256
    // shifts the next run by one: i = 0 gives 0, i = 1 gives 7, i = 256 gives 1.
    for (int i = 0; i < 3 * 256 + 2; ++i) {
        bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    // Lengths 0 to 12 one by one, then 109, 206 and so on up to 691. Since 97 leaves remainder 1
    // when divided by 3, the long lengths also go through all three tail sizes.
    for (std::size_t length = 0; length <= bytes.size(); length += length < 12 ? 1 : 97) {
        SCOPED_TRACE(length);
        const std::string_view original = std::string_view(bytes).substr(0, length);
        const std::string text = encode(original);
        EXPECT_EQ(text.size() % 4, 0u);

        std::string wrapped;
        // substr() cuts the last piece short by itself; an empty text stays empty, without a line
        // break.
        for (std::size_t at = 0; at < text.size(); at += 76) {
            wrapped += text.substr(at, 76) + "\r\n";
        }
        for (const std::string& form : {text, wrapped}) {
            const auto decoded = decode(ExactBytes(form).view());
            ASSERT_TRUE(decoded.ok()) << decoded.error().message;
            EXPECT_EQ(decoded.value(), original);
        }
    }
}

// decodeUtf8() must give decode()'s bytes and the offset utf8::firstInvalidByte() gives for
// them, whatever path of the decoder the bytes take: one line (eight characters a step, the
// check on six bytes at once) or wrapped (a byte at a time), the fault at any place of a step.
void expectSameAsTwoPasses(std::string_view text) {
    const auto bytes = decode(ExactBytes(text).view());
    const auto checked = decodeUtf8(ExactBytes(text).view());
    // ASSERT leaves only this helper, not the test that called it, so callers carry on unless they
    // look for failures themselves.
    ASSERT_EQ(checked.ok(), bytes.ok());
    // Both refused the text: there are no bytes to compare, only the messages, which name the same
    // offset.
    if (!bytes.ok()) {
        EXPECT_EQ(checked.error().message, bytes.error().message);
        return;
    }
    EXPECT_EQ(checked.value().bytes, bytes.value());
    EXPECT_EQ(checked.value().firstInvalidUtf8, utf8::firstInvalidByte(bytes.value()));
}

// columns must be above zero, or the loop would not advance on a non-empty text. Every piece gets
// a line break, the last one too: "Zm9vYg==" at 5 becomes "Zm9vY\ng==\n".
std::string wrappedAt(const std::string& text, std::size_t columns) {
    std::string wrapped;
    for (std::size_t at = 0; at < text.size(); at += columns) {
        wrapped += text.substr(at, columns) + "\n";
    }
    return wrapped;
}

TEST(Base64, ChecksUtf8InTheSamePassAsTwoPassesWould) {
    const std::string_view sequences[] = {
        // well-formed: two, three and four bytes, the edges of each range
        "\xC3\xA7", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xE2\x82\xAC", "\xED\x9F\xBF",
        "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF3\xBF\xBF\xBF",
        "\xF4\x8F\xBF\xBF",
        // malformed: stray continuation, overlong, surrogate, past U+10FFFF, cut short, never
        "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
        "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xC3", "\xE2\x82",
        "\xF0\x9F\x98", "\xC3\x41", "\xE2\x41\xAC", "\xC3\xC3\xA7"};
    for (const std::string_view sequence : sequences) {
        // Moves the sequence through more than two steps of six bytes, so it starts at every place
        // of a step and also straddles two steps.
        for (std::size_t before = 0; before < 14; ++before) {
            for (const std::size_t after : {0, 1, 5, 9}) {
                // The sequence is shown encoded because its raw bytes may not be printable text.
                SCOPED_TRACE(std::to_string(before) + " before, " + std::to_string(after) +
                             " after, " + encode(sequence));
                // The valid letters behind the sequence keep data after the fault, so a check that
                // reports a later place is caught. With no 'b' between, a cut-short sequence runs
                // straight into the lead byte C3.
                const std::string bytes = std::string(before, 'a') + std::string(sequence) +
                                          std::string(after, 'b') + "\xC3\xA7" +
                                          std::string(7, 'c');
                const std::string text = encode(bytes);
                expectSameAsTwoPasses(text);
                // Widths 4 to 17, so line breaks fall inside groups as well as between them.
                expectSameAsTwoPasses(wrappedAt(text, 4 + before));
            }
        }
    }
}

TEST(Base64, ChecksUtf8OnRandomTextsAsTwoPassesWould) {
    // Letters of the game's languages, ASCII and broken pieces, in random runs, now and then a
    // broken Base64 character after the fault.
    const std::string_view pieces[] = {"a",        "JSON{\"k\":1}", "\xC5\x9E",         "\xC4\xB0",
                                       "\xC3\x9F", "\xE2\x82\xAC",  "\xF0\x9F\x98\x80", "\xC3",
                                       "\x80",     "\xED\xA0\x80",  "\xF4\x90\x80\x80"};
    // A fixed seed and the engine's raw output taken modulo give the same texts on every run.
    std::mt19937 random(20261224);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const std::size_t count = random() % 40;
        for (std::size_t i = 0; i < count; ++i) {
            const bool broken = random() % 12 == 0;
            // Pieces 0 to 6 are well-formed, 7 to 10 are broken. Broken ones may join into a valid
            // letter, as C3 followed by 80 does, so the expected offset is computed and not
            // assumed from the pieces.
            bytes += pieces[broken ? 7 + random() % 4 : random() % 7];
        }
        std::string text = encode(bytes);
        // The empty check comes first because a remainder by size zero is undefined.
        if (!text.empty() && random() % 8 == 0) text[random() % text.size()] = '!';
        SCOPED_TRACE(text);
        expectSameAsTwoPasses(text);
        expectSameAsTwoPasses(wrappedAt(text, 1 + random() % 80));
        // Ends at the first failing round, which the trace identifies, rather than repeating one
        // fault up to 2000 times.
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace lettrail::base64
