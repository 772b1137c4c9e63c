#pragma once
// utf8: letters in UTF-8 text. The game counts, takes and removes letters, and a letter is one
// Unicode code point: Ş, İ, ß and Ñ are one letter each although each is two bytes. Byte
// offsets never leave this file; callers speak in letters.
//
// Broken input is tolerated, never trusted: one malformed sequence (a stray continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF, or a lead byte whose continuation bytes
// run out) counts as exactly one letter, and decode() turns it into one U+FFFD. The functions
// that return text (letterAt, takeLetters, ...) hand such a letter back as its original bytes,
// so cutting a string into pieces and joining them always gives the string back.
//
// Letters here are code points, not what a reader sees as one character: "e" followed by a
// combining acute accent is two letters. Run text through TextCase's nfc() first when that
// matters.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lettrail::utf8 {

/// The code point every malformed sequence decodes to.
inline constexpr char32_t kReplacement = U'\uFFFD';

/// Every letter of `text` as a code point; each malformed sequence becomes one kReplacement.
std::u32string decode(std::string_view text);

/// The UTF-8 bytes of one code point. Surrogates and values past U+10FFFF encode as
/// kReplacement, so the result is always valid UTF-8.
std::string encode(char32_t letter);

/// The UTF-8 bytes of each code point in turn, with the same replacement rule as above.
std::string encode(std::u32string_view letters);

/// How many letters `text` holds; equals decode(text).size().
std::size_t letterCount(std::string_view text);

/// The letter at letter position `index` (0-based); empty when `index` is past the end.
std::string letterAt(std::string_view text, std::size_t index);

/// Up to `count` letters starting at letter `start`; a start past the end gives "", a count
/// past the end stops there (any count, even SIZE_MAX, is safe).
std::string takeLetters(std::string_view text, std::size_t start, std::size_t count);

/// `text` without up to `count` letters from letter `start`, clamped like takeLetters().
std::string removeLetters(std::string_view text, std::size_t start, std::size_t count);

/// `text` without its last letter; "" stays "".
std::string removeLastLetter(std::string_view text);

/// True for a code point with the Unicode White_Space property (tab to carriage return, space,
/// U+0085, no-break space, the U+2000 spaces, line and paragraph separators, ...). The
/// zero-width space U+200B and the byte-order mark U+FEFF are not blank.
bool isBlank(char32_t letter);

/// `text` without blank letters (isBlank) at either end; the letters between are untouched.
std::string trim(std::string_view text);

/// True when `text` is well-formed UTF-8: no malformed sequence of any kind listed above.
bool isValid(std::string_view text);

/// The byte offset where the first malformed sequence of `text` starts; nullopt when isValid().
/// The one place a byte offset leaves this file: error messages about a file name a position.
std::optional<std::size_t> firstInvalidByte(std::string_view text);

}  // namespace lettrail::utf8
