#pragma once
// TextCache: the window's text. Labels are laid out by TextLayout in their own units with the
// FontSet's metrics (what the simulator and the tests measure too) and drawn line by line from
// textures rendered by the same faces. A line is rendered once in white and tinted when drawn,
// so the same letter in black (a box at rest) and in white (a selected box) is one texture.
//
//  - Lines are keyed by text, pixel size and weight; the least recently used go once there are
//    more than kMaxEntries. Layouts are kept the same way, up to kMaxLayouts.
//  - Pointers and references returned stay valid until the next call of the same method.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/window/SdlHandles.h"
#include "platform/FontSet.h"
#include "platform/ObjectParts.h"
#include "platform/Result.h"
#include "platform/TextLayout.h"
#include "platform/TextMask.h"
#include "platform/Vec2.h"

namespace lettrail {

class TextCache {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxLayouts = 512;

    struct Rendered {
        sdl::Texture texture;  ///< white text on transparent
        int width = 0;         ///< pixels
        int height = 0;        ///< pixels: the line's height
        int padding = 0;       ///< pixels left of where the pen starts
    };

    /// Fails when a font file cannot be read.
    static Result<std::unique_ptr<TextCache>> open(SDL_Renderer& renderer, FontFiles files = {});

    const FontSet& fonts() const { return *fonts_; }

    /// The lines of `label` in a box of `box` (its own units, before any scale).
    const LaidOutText& layout(const TextPart& label, Vec2 box);

    /// One line of UTF-8 `text` at `pixelSize` (the em, in output pixels). nullptr for empty
    /// text, a size below 1, or when SDL fails.
    const Rendered* line(std::string_view text, int pixelSize, bool bold);

    /// One line as coverage bytes, for painting art.
    TextMask mask(const std::string& text, int pixelSize, bool bold);

    std::size_t size() const { return entries_.size(); }
    /// Lines rendered so far (a new one each time a line is not in the cache).
    std::size_t rendered() const { return rendered_; }

private:
    TextCache(SDL_Renderer& renderer, std::unique_ptr<FontSet> fonts)
        : renderer_(renderer), fonts_(std::move(fonts)) {}

    struct Entry {
        std::string key;
        Rendered rendered;
    };
    struct Layout {
        std::string key;
        LaidOutText laid;
    };

    SDL_Renderer& renderer_;
    std::unique_ptr<FontSet> fonts_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t rendered_ = 0;
    std::list<Layout> layouts_;  // most recently used first
    std::unordered_map<std::string, std::list<Layout>::iterator> layoutIndex_;
};

}  // namespace lettrail
