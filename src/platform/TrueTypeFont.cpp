/*
 * Reads a font file, measures its letters in ems and paints a line of text into a coverage mask.
 * open() checks the file and fills the Face first; the constructor then turns the vertical metrics
 * into ems. advance() and kerning() look letters up through glyph() and keep the results in
 * mutable maps, so even const calls write shared state. render() sums the same measurements into
 * pen positions before it rasterises the glyphs.
 */
#include "platform/TrueTypeFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Utf8.h"

namespace lettrail {

struct TrueTypeFont::Face {
    std::vector<unsigned char> bytes;  // stb_truetype reads the file in place: it lives here
    // Points into bytes, so bytes must not be changed once stbtt_InitFont has run.
    stbtt_fontinfo info{};
    float unitsToEm = 0;
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Face> face) : face_(std::move(face)) {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * face_->unitsToEm;
    // The descent is negative for ink below the baseline, so subtracting it adds its depth: 1900 -
    // (-500) + 0 gives 2400 units.
    lineHeight_ = static_cast<float>(ascent - descent + lineGap) * face_->unitsToEm;
}

TrueTypeFont::~TrueTypeFont() = default;

Result<std::unique_ptr<TrueTypeFont>> TrueTypeFont::open(const std::string& path) {
    using R = Result<std::unique_ptr<TrueTypeFont>>;
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::failure("cannot open font " + path);
    auto face = std::make_unique<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->bytes.empty() || face->bytes.size() > kMaxFileBytes) {
        return R::failure("cannot read font " + path + ": empty or too large");
    }
    const unsigned char* data = face->bytes.data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
        return R::failure("cannot read font " + path + ": not a TrueType font");
    }
    // Asking for an em of one pixel yields one over the units per em: with 2048 units, an advance
    // of 1024 becomes 0.5 em.
    face->unitsToEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    if (!(face->unitsToEm > 0)) return R::failure("cannot read font " + path + ": no em size");
    return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(face)));
}

int TrueTypeFont::glyph(char32_t letter) const {
    if (auto it = glyphs_.find(letter); it != glyphs_.end()) return it->second;
    // A letter the font lacks gives glyph 0, which is cached, measured and drawn like any other.
    const int g = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(letter));
    glyphs_.emplace(letter, g);
    return g;
}

float TrueTypeFont::advance(char32_t letter) const {
    if (auto it = advances_.find(letter); it != advances_.end()) return it->second;
    int advanceUnits = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph(letter), &advanceUnits, &leftBearing);
    const float em = static_cast<float>(advanceUnits) * face_->unitsToEm;
    advances_.emplace(letter, em);
    return em;
}

float TrueTypeFont::kerning(char32_t left, char32_t right) const {
    // Order matters, so left takes the high half: "AV" becomes 0x4100000056 and "VA" 0x5600000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const float em =
        static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, glyph(left), glyph(right))) *
        face_->unitsToEm;
    kerning_.emplace(key, em);
    return em;
}

TextMask TrueTypeFont::render(std::string_view text, float pixelSize) const {
    TextMask out;
    if (text.empty() || !(pixelSize >= 1) || pixelSize > 4096) return out;
    const std::u32string letters = utf8::decode(text);
    // The pen's path first, in ems, by the very sums the layout makes.
    std::vector<float> pen(letters.size());
    float at = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) at += kerning(letters[i - 1], letters[i]);
        pen[i] = at;
        at += advance(letters[i]);
    }
    // At 32 pixels to the em this is 8 + 1 = 9 columns on each side; a line of 10.3 ems is then 18
    // + 330 = 348 wide.
    const int padding = static_cast<int>(std::ceil(pixelSize * 0.25f)) + 1;
    const float width = 2 * static_cast<float>(padding) + std::ceil(at * pixelSize);
    // Compared while still a float, so an enormous width is turned away before the conversion to
    // int.
    if (!(width <= kMaxMaskWidth)) return out;
    out.padding = padding;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(std::ceil(lineHeight_ * pixelSize));
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                        0);

    const float scale = pixelSize * face_->unitsToEm;
    const float baseline = ascent_ * pixelSize;
    // The baseline is split into a whole row and a rest: 29.75 gives row 29 and a shift of 0.75,
    // which the rasteriser applies to the outlines.
    const int baseRow = static_cast<int>(std::floor(baseline));
    const float shiftY = baseline - static_cast<float>(baseRow);
    std::vector<unsigned char> ink;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int g = glyph(letters[i]);
        if (stbtt_IsGlyphEmpty(&face_->info, g)) continue;
        const float x = static_cast<float>(out.padding) + pen[i] * pixelSize;
        const int column = static_cast<int>(std::floor(x));
        const float shiftX = x - static_cast<float>(column);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the glyph's origin with y down, so y0 is negative for ink above
        // the baseline. Both stb calls need the same scale and shifts, or the bitmap would not
        // match its box.
        stbtt_GetGlyphBitmapBoxSubpixel(&face_->info, g, scale, scale, shiftX, shiftY, &x0, &y0,
                                        &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) continue;
        ink.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeGlyphBitmapSubpixel(&face_->info, ink.data(), w, h, w, scale, scale, shiftX,
                                      shiftY, g);
        // Letters that kerning pulls together overlap: coverage is combined as one shape over
        // another, so the overlap is no darker than either.
        for (int row = 0; row < h; ++row) {
            const int y = baseRow + y0 + row;
            if (y < 0 || y >= out.height) continue;
            for (int col = 0; col < w; ++col) {
                const int px = column + x0 + col;
                if (px < 0 || px >= out.width) continue;
                const int a = ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(col)];
                if (a == 0) continue;
                std::uint8_t& dst =
                    out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                 static_cast<std::size_t>(px)];
                // 128 over 128 gives 128 + 128 - 64 = 192, and 255 over anything stays 255, so the
                // result never leaves the byte's range.
                dst = static_cast<std::uint8_t>(dst + a - dst * a / 255);
            }
        }
    }
    return out;
}

}  // namespace lettrail
