#include "frontend/window/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace lettrail {

Result<std::unique_ptr<TextCache>> TextCache::open(SDL_Renderer& renderer, FontFiles files) {
    std::unique_ptr<TextCache> cache(new TextCache(renderer, std::move(files)));
    // Opening both faces now turns a missing font into one clear error at start-up.
    for (bool bold : {false, true}) {
        if (!cache->font(32, bold)) {
            return Result<std::unique_ptr<TextCache>>::failure(
                "cannot open font " + (bold ? cache->files_.bold : cache->files_.regular) + ": " +
                TTF_GetError());
        }
    }
    return cache;
}

_TTF_Font* TextCache::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    // Fonts are only used inside one call, so dropping them all keeps the set small safely.
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    sdl::Font opened(TTF_OpenFont((bold ? files_.bold : files_.regular).c_str(), pixelSize));
    if (!opened) return nullptr;
    TTF_Font* raw = opened.get();
    fonts_.emplace(key, std::move(opened));
    return raw;
}

const TextCache::Rendered* TextCache::get(std::string_view text, int pixelSize, bool bold,
                                          int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize < 1) return nullptr;
    std::string key;
    key.reserve(text.size() + 24);
    key.append(text);
    key += '\x1F';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
           std::to_string(static_cast<int>(align));
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->rendered;
    }

    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    const std::string owned(text);
    const SDL_Color white{255, 255, 255, 255};
    int oneLine = 0;
    TTF_SizeUTF8(f, owned.c_str(), &oneLine, nullptr);
    sdl::Surface surface;
    if (wrapWidth > 0 && (oneLine > wrapWidth || owned.find('\n') != std::string::npos)) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(f, owned.c_str(), white,
                                                     static_cast<Uint32>(wrapWidth)));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(f, owned.c_str(), white));
    }
    if (!surface) return nullptr;
    sdl::Texture texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);

    entries_.push_front(Entry{key, Rendered{std::move(texture), surface->w, surface->h}});
    index_[key] = entries_.begin();
    while (entries_.size() > kMaxEntries) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().rendered;
}

TextMask TextCache::mask(const std::string& text, int pixelSize, bool bold) {
    TextMask out;
    TTF_Font* f = font(pixelSize, bold);
    if (!f || text.empty()) return out;
    sdl::Surface rendered(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered) return out;
    sdl::Surface argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    SDL_LockSurface(argb.get());
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < out.width; ++x) {
            out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                         static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb.get());
    return out;
}

}  // namespace lettrail
