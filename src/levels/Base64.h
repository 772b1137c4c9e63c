#pragma once
// base64: the standard Base64 of RFC 4648 (alphabet A-Z a-z 0-9 + /, "=" padding) that level
// files are packed in. The decoder runs over the whole level file at every start, so it is one
// table lookup per byte, eight characters a step, and never allocates more than once; the level
// file's UTF-8 check rides along in the same pass (decodeUtf8), on the bytes while they are still
// in a register.
//
// Decoding is strict, so that one byte string has exactly one accepted text and a damaged file
// is refused rather than half read:
// - ASCII whitespace (space, tab, CR, LF) is skipped wherever it stands, because an editor that
//   saves a packaged file adds a final newline and may wrap lines. It is not counted for the
//   length rule below, and a whitespace byte between two "=" of the padding is skipped too.
// - Every other byte outside the alphabet is refused, "-" and "_" of the URL-safe alphabet too.
// - The characters that are not whitespace must be a multiple of 4.
// - "=" stands only at the end, at most two of them, and only where a group of four has at least
//   two data characters: "A===", "====", "AB=C" and "AB==AB==" are refused.
// - The bits of the last data character that fall past the end of the data must be zero ("Zg=="
//   is "f"; "Zh==" is refused). Every common encoder writes them as zero, so a non-zero bit here
//   means a damaged file, and accepting it would let two texts decode to the same bytes.
// Each refusal names the byte offset in the given text where the fault was found.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lettrail::base64 {

/// The bytes `text` encodes, under the strict rules above; the error names a byte offset of
/// `text` ("invalid Base64 character at offset 17 (byte 0x21)"). "" decodes to "".
Result<std::string> decode(std::string_view text);

/// decode()'s bytes, and where in them utf8::firstInvalidByte() would find the first malformed
/// UTF-8 sequence.
struct DecodedText {
    std::string bytes;
    /// Byte offset in `bytes`; nullopt when they are well-formed UTF-8.
    std::optional<std::size_t> firstInvalidUtf8;
};

/// decode() and the UTF-8 check of its bytes in one pass. A Base64 fault anywhere is the
/// result, as decode() gives it, even when a UTF-8 fault stands before it.
Result<DecodedText> decodeUtf8(std::string_view text);

/// The padded Base64 of `bytes`, on one line with no whitespace; "" encodes to "".
std::string encode(std::string_view bytes);

}  // namespace lettrail::base64
