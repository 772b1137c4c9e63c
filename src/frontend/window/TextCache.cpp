/*
 * Turns labels into laid-out lines and lines into GPU textures, keeping both so that repeated
 * frames skip the font work. Each cache pairs a list, ordered by use, with a map from key to list
 * node; a hit moves its node to the front, and a miss adds one there and trims the back. Both must
 * change together, or the map would hold iterators to nodes that are gone.
 */
#include "frontend/window/TextCache.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

namespace lettrail {

namespace {

// Copies the value's raw bytes, so keys match on exact bits: 0.0f and -0.0f give different keys.
template <class T>
void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

}  // namespace

Result<std::unique_ptr<TextCache>> TextCache::open(SDL_Renderer& renderer, FontFiles files) {
    auto fonts = FontSet::open(files);
    if (!fonts) return Result<std::unique_ptr<TextCache>>::failure(fonts.error().message);
    return std::unique_ptr<TextCache>(new TextCache(renderer, std::move(fonts.value())));
}

const LaidOutText& TextCache::layout(const TextPart& label, Vec2 box) {
    std::string key;
    key.reserve(label.text.size() + 32);
    key.append(label.text);
    key += '\x1F';
    appendBytes(key, label.fontSize);
    appendBytes(key, TextLayout::minSizeOf(label));
    appendBytes(key, box);
    key += label.bold ? 'b' : 'r';
    key += static_cast<char>('0' + static_cast<int>(label.align));
    if (auto it = layoutIndex_.find(key); it != layoutIndex_.end()) {
        // Splicing relinks the node without copying it, so the iterator held in the index stays
        // valid.
        layouts_.splice(layouts_.begin(), layouts_, it->second);
        return it->second->laid;
    }
    layouts_.push_front(Layout{key, TextLayout::fit(fonts_->face(label.bold), label, box)});
    layoutIndex_[key] = layouts_.begin();
    while (layouts_.size() > kMaxLayouts) {
        // The index entry goes first, because its key is read from the node that pop_back
        // destroys.
        layoutIndex_.erase(layouts_.back().key);
        layouts_.pop_back();
    }
    return layouts_.front().laid;
}

const TextCache::Rendered* TextCache::line(std::string_view text, int pixelSize, bool bold) {
    if (text.empty() || pixelSize < 1) return nullptr;
    std::string key;
    key.reserve(text.size() + 8);
    key.append(text);
    key += '\x1F';
    // For example, "Hi" at 24 bold ends in "24b" after the separator.
    key += std::to_string(pixelSize) + (bold ? "b" : "r");
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->rendered;
    }

    // Counted before anything can fail; failures are not cached, so the same line is rendered and
    // counted again on the next call.
    ++rendered_;
    const TextMask m = fonts_->face(bold).render(text, static_cast<float>(pixelSize));
    if (m.width <= 0 || m.height <= 0) return nullptr;
    sdl::Texture texture(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, m.width, m.height));
    if (!texture) return nullptr;
    std::vector<Uint32> pixels(m.coverage.size());
    // Coverage becomes alpha over constant white: 128 gives 0x80FFFFFF.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<Uint32>(m.coverage[i]) << 24) | 0x00FFFFFFu;
    if (SDL_UpdateTexture(texture.get(), nullptr, pixels.data(),
                          m.width * static_cast<int>(sizeof(Uint32))) != 0) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);

    entries_.push_front(Entry{key, Rendered{std::move(texture), m.width, m.height, m.padding}});
    index_[key] = entries_.begin();
    // The new entry is at the front, so trimming from the back cannot remove the one returned.
    while (entries_.size() > kMaxEntries) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().rendered;
}

TextMask TextCache::mask(const std::string& text, int pixelSize, bool bold) {
    return fonts_->face(bold).render(text, static_cast<float>(pixelSize));
}

}  // namespace lettrail
