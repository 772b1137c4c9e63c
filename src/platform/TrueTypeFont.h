#pragma once
// TrueTypeFont: one face of a TrueType font file (DejaVu Sans, DejaVu Sans Bold), read with
// stb_truetype. It measures letters for the text layout and renders lines for the window from
// the same outlines and the same numbers, without hinting: a line drawn at any pixel size is the
// measured line scaled, so the layout made in canvas units holds at every window size.
//
//  - Letters are code points; each is drawn on its own (no ligatures, no shaping), which is all
//    that Turkish, German, Spanish and English text needs.
//  - Kerning comes from the face's kerning tables (GPOS pairs or 'kern').
//  - Measurements are cached per letter and per pair, so the methods are cheap but not safe to
//    call from two threads at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/FontMetrics.h"
#include "platform/Result.h"
#include "platform/TextMask.h"

namespace lettrail {

class TrueTypeFont final : public FontMetrics {
public:
    /// The largest font file read (DejaVu Sans Bold is under 1 MB).
    static constexpr std::size_t kMaxFileBytes = 32 * 1024 * 1024;

    /// Reads the face from a font file; fails with the file's name when it cannot be read or is
    /// no TrueType font.
    static Result<std::unique_ptr<TrueTypeFont>> open(const std::string& path);
    ~TrueTypeFont() override;
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    float advance(char32_t letter) const override;
    float kerning(char32_t left, char32_t right) const override;
    float ascent() const override { return ascent_; }
    float lineHeight() const override { return lineHeight_; }

    /// The widest mask render() makes, pixels (as wide as a texture may be).
    static constexpr int kMaxMaskWidth = 16384;

    /// One line of UTF-8 `text` at `pixelSize` pixels to the em, in white coverage. The pen
    /// starts `padding` pixels in and moves exactly as the metrics say; the mask is the line's
    /// height tall. Empty for empty text, a size below 1 pixel or above 4096, or a line wider
    /// than kMaxMaskWidth.
    TextMask render(std::string_view text, float pixelSize) const;

private:
    struct Face;
    explicit TrueTypeFont(std::unique_ptr<Face> face);
    int glyph(char32_t letter) const;

    std::unique_ptr<Face> face_;
    float ascent_ = 0;
    float lineHeight_ = 0;
    mutable std::unordered_map<char32_t, int> glyphs_;
    mutable std::unordered_map<char32_t, float> advances_;
    mutable std::unordered_map<std::uint64_t, float> kerning_;
};

}  // namespace lettrail
