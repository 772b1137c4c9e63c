#pragma once
// TextCache: text labels rendered by SDL_ttf (DejaVu Sans and DejaVu Sans Bold) into textures,
// kept for reuse. A label is rendered once in white and tinted when drawn, so the same letter in
// black (a box at rest) and in white (a selected box) is one texture.
//
//  - Entries are keyed by text, pixel size, weight, wrap width and alignment; the least recently
//    used ones go once there are more than kMaxEntries.
//  - Fonts are opened per pixel size on first use.
//  - Pointers returned stay valid until the next call that renders (get(), mask()).

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/window/SdlHandles.h"
#include "frontend/window/TextMask.h"
#include "platform/ObjectParts.h"
#include "platform/Result.h"

namespace lettrail {

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class TextCache {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxFonts = 32;

    struct Rendered {
        sdl::Texture texture;  ///< white text on transparent
        int width = 0;         ///< pixels
        int height = 0;        ///< pixels
    };

    /// Needs TTF_Init done (SdlWindow does it). Fails when a font file cannot be opened.
    static Result<std::unique_ptr<TextCache>> open(SDL_Renderer& renderer, FontFiles files = {});

    /// `text` (UTF-8) at `pixelSize` (the em, in output pixels), broken into lines no wider than
    /// `wrapWidth` pixels (0: only at line breaks) and aligned within them. nullptr for empty
    /// text or a size below 1, or when SDL_ttf fails.
    const Rendered* get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                        TextAlign align);

    /// One line as coverage bytes, for painting art.
    TextMask mask(const std::string& text, int pixelSize, bool bold);

    std::size_t size() const { return entries_.size(); }

private:
    TextCache(SDL_Renderer& renderer, FontFiles files)
        : renderer_(renderer), files_(std::move(files)) {}
    _TTF_Font* font(int pixelSize, bool bold);

    struct Entry {
        std::string key;
        Rendered rendered;
    };

    SDL_Renderer& renderer_;
    FontFiles files_;
    std::map<std::pair<int, bool>, sdl::Font> fonts_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace lettrail
