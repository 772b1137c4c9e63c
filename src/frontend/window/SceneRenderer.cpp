#include "frontend/window/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/LabelSurvey.h"
#include "platform/TextLayout.h"
#include "platform/TrueTypeFont.h"
#include "platform/Utf8.h"

namespace lettrail {

namespace {

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Color mixColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool whitish(const Color& c) {
    return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
}

bool whiteTint(const Color& c) {
    return byte(c.r) == 255 && byte(c.g) == 255 && byte(c.b) == 255;
}

// Pictures this large (pixels on screen) are backdrops worth a scaled copy; a few are kept, as a
// screen shows one backdrop and a scene has a handful.
constexpr int kScaledMinPixels = 400 * 400;
// A backdrop continued into the bars beside the canvas adds up to three mirrored copies.
constexpr std::size_t kScaledKept = 8;

// Each value is mixed in as one or more 64-bit words (FNV-1a's step on words, not bytes): the
// signature runs every frame of a still screen, so it has to cost next to nothing.
void mixWord(std::uint64_t& hash, std::uint64_t word) {
    hash = (hash ^ word) * 1099511628211ull;
    hash ^= hash >> 29;
}
template <class T>
void sign(std::uint64_t& hash, const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof value);
    mixWord(hash, word);
}
void sign(std::uint64_t& hash, const std::string& text) {
    mixWord(hash, text.size());
    mixWord(hash, std::hash<std::string_view>{}(text));
}
void sign(std::uint64_t& hash, const Color& c) {
    sign(hash, Vec2{c.r, c.g});
    sign(hash, Vec2{c.b, c.a});
}

void tint(SDL_Texture* t, const Color& c, float alpha) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a * alpha));
}

SDL_FRect frect(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

// Font sizes are rendered at steps of a quarter octave of the object's scale, so a box growing
// under a tween reuses a handful of textures instead of making one a frame.
float quantizedScale(float s) {
    if (s <= 0) return 0;
    return std::exp2(std::round(std::log2(s) * 4) / 4);
}

std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

const char* spriteName(ParticleSprite s) {
    switch (s) {
        case ParticleSprite::Puff:
            return "fx.puff";
        case ParticleSprite::Shard:
            return "fx.shard";
        case ParticleSprite::Sparkle:
            return "fx.sparkle";
        case ParticleSprite::Paper:
            return "fx.paper";
        case ParticleSprite::Glow:
            break;
    }
    return "fx.glow";
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer& renderer, ArtLibrary& art, TextCache& text)
    : renderer_(renderer), art_(art), text_(text) {}

CanvasView SceneRenderer::view() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&renderer_, &w, &h);
    return CanvasView(w, h);
}

void SceneRenderer::draw(const GameObject& root, double now) {
    view_ = view();
    now_ = now;
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    clips_.clear();
    scrollDepth_ = 0;
    SDL_RenderSetClipRect(&renderer_, nullptr);
    SDL_SetRenderDrawColor(&renderer_, byte(kLetterbox.r), byte(kLetterbox.g), byte(kLetterbox.b),
                           255);
    SDL_RenderClear(&renderer_);
    forgetGone();
    // Recorded first, then drawn without what the recording found hidden.
    occlusion_.clear();
    visitSignatures_.clear();
    layerEnd_.reset();
    if (shortcuts_) {
        recording_ = true;
        walk(root);
        recording_ = false;
    }
    const std::uint64_t screen = layerEnd_ ? visitSignatures_[*layerEnd_] : 0;
    screenChanged_ = !shortcuts_ || screen != lastScreen_;
    lastScreen_ = screen;
    drawFrom_ = drawLayer(root) ? *layerEnd_ + 1 : 0;
    walk(root);
    drawFrom_ = 0;
    SDL_RenderSetClipRect(&renderer_, nullptr);
}

namespace {

double steadyMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

}  // namespace

bool SceneRenderer::prepare(const GameObject& root, double budgetMs) {
    if (prepared_) return true;
    view_ = view();
    clips_.clear();
    scrollDepth_ = 0;
    prepareDeadline_ = steadyMs() + budgetMs;
    if (prepareFrom_ == 0) passMadeSomething_ = false;
    const std::size_t before = art_.made() + text_.rendered() + scaledMade_;
    visits_ = 0;
    preparing_ = true;
    const bool whole = prepareTree(root);
    preparing_ = false;
    if (art_.made() + text_.rendered() + scaledMade_ != before) passMadeSomething_ = true;
    if (!whole) return false;
    prepareFrom_ = 0;
    // A pass that made something may have pushed out of a cache what an earlier one made: one
    // more pass tells (the caches hold a scene's worth, so the second pass finds them all).
    // A scene with more than the caches hold would never settle; a few passes are enough.
    ++passes_;
    prepared_ = !passMadeSomething_ || passes_ >= kMostPasses;
    return prepared_;
}

bool SceneRenderer::prepareTree(const GameObject& o) {
    if (o.isDestroyed()) return true;
    const std::size_t visit = visits_++;
    if (visit >= prepareFrom_) {
        const Vec2 size = o.worldSize();
        const PixelRect r = view_.toPixels(o.worldPosition(), {std::abs(size.x), std::abs(size.y)});
        if (o.image() && !o.slider() && !o.inputField()) drawImage(o, r, 1);
        if (o.text()) drawText(o, r, 1);
        if (steadyMs() > prepareDeadline_) {
            prepareFrom_ = visit + 1;
            return false;
        }
    }
    const bool scroll = o.scrollView() != nullptr;
    if (scroll) ++scrollDepth_;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (!prepareTree(*o.child(i))) {
            if (scroll) --scrollDepth_;
            return false;
        }
    }
    if (scroll) --scrollDepth_;
    return true;
}

void SceneRenderer::walk(const GameObject& root) {
    visits_ = 0;
    clips_.clear();
    scrollDepth_ = 0;
    if (pushClip(view_.canvasRect())) {
        drawObject(root, 1);
        popClip();
    }
}

bool SceneRenderer::drawLayer(const GameObject& root) {
    if (!layerEnd_ || *layerEnd_ == 0) {
        layer_.seen = 0;
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&renderer_, &w, &h);
    const std::uint64_t signature = visitSignatures_[*layerEnd_];
    const bool kept =
        layer_.texture && layer_.signature == signature && layer_.w == w && layer_.h == h;
    // Drawn into the texture once it has stood still for a frame: a layer that moves every
    // frame (a panel sliding in) would cost a copy more than drawing it.
    if (!kept && layer_.seen != signature) {
        layer_.seen = signature;
        return false;
    }
    layer_.seen = signature;
    if (!kept) {
        if (!layer_.texture || layer_.w != w || layer_.h != h) {
            layer_.texture.reset(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_TARGET, w, h));
            layer_.w = w;
            layer_.h = h;
            if (!layer_.texture) return false;
            SDL_SetTextureBlendMode(layer_.texture.get(), SDL_BLENDMODE_NONE);
        }
        SDL_Texture* previous = SDL_GetRenderTarget(&renderer_);
        if (SDL_SetRenderTarget(&renderer_, layer_.texture.get()) != 0) return false;
        SDL_RenderSetClipRect(&renderer_, nullptr);
        SDL_SetRenderDrawColor(&renderer_, byte(kLetterbox.r), byte(kLetterbox.g),
                               byte(kLetterbox.b), 255);
        SDL_RenderClear(&renderer_);
        drawTo_ = *layerEnd_;
        walk(root);
        drawTo_ = kNoVisit;
        SDL_SetRenderTarget(&renderer_, previous);
        layer_.signature = signature;
    }
    SDL_RenderSetClipRect(&renderer_, nullptr);
    SDL_RenderCopy(&renderer_, layer_.texture.get(), nullptr, nullptr);
    return true;
}

void SceneRenderer::drawObject(const GameObject& o, float alpha) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    if (const GroupPart* g = o.group()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    if (alpha <= 0.002f) return;
    const Vec2 size = o.worldSize();
    const Vec2 at = o.worldPosition();
    const PixelRect r = view_.toPixels(at, {std::abs(size.x), std::abs(size.y)});

    visit_ = visits_++;
    if (recording_) {
        // The output's size is the layer texture's own (drawLayer() compares it).
        std::uint64_t hash =
            visitSignatures_.empty() ? 14695981039346656037ull : visitSignatures_.back();
        sign(hash, alpha);
        signObject(o, at, o.worldScale(), hash);
        visitSignatures_.push_back(hash);
    }
    // While a layer is drawn into its texture, only what is under it hides something: what is
    // drawn over it may move away while the texture is still in use.
    const bool drawn = recording_ || (visit_ >= drawFrom_ && visit_ <= drawTo_ &&
                                      !occlusion_.hidden(visit_, drawTo_));
    if (drawn) {
        if (o.panel() && o.panel()->dim) dimBehind(alpha);
        if (o.image()) drawImage(o, r, alpha);
        if (o.slider()) drawSlider(o, r, alpha);
        if (o.inputField()) drawInput(o, r, alpha);
        if (o.text()) drawText(o, r, alpha);
        if (o.particles()) drawParticles(o, alpha);
    }
    // A layer ends at the last object that draws over the whole canvas outside a scroll view
    // (not an effect whose particles reach across it: that changes every frame).
    if (recording_ && scrollDepth_ == 0 && !o.particles() &&
        occlusion_.touches(visit_, canvasBox())) {
        layerEnd_ = visit_;
    }

    if (o.childCount() == 0) return;
    const bool clipped = o.scrollView() != nullptr;
    if (clipped && !pushClip(r)) return;
    if (clipped) ++scrollDepth_;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        drawObject(*o.child(i), alpha);
    if (clipped) {
        --scrollDepth_;
        popClip();
    }
}

void SceneRenderer::dimBehind(float alpha) {
    // The whole canvas, so that the screen, its banner and any panel below read as "behind";
    // the panel's own fade (its group alpha) fades the shade with it.
    // The bars beside the canvas carry the screen's backdrop, so they are shaded with it.
    const PixelRect c = view_.canvasRect();
    const SDL_Color shade{byte(kPanelShade.r), byte(kPanelShade.g), byte(kPanelShade.b),
                          byte(kPanelShade.a * alpha)};
    if (const std::optional<Clip> bleed = bleedClip(c)) {
        clips_.push_back(*bleed);
        applyClip();
        fill(SDL_Rect{bleed->left, bleed->top, bleed->right - bleed->left,
                      bleed->bottom - bleed->top},
             shade);
        popClip();
        return;
    }
    const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    const int x1 = static_cast<int>(std::ceil(c.x + c.w)),
              y1 = static_cast<int>(std::ceil(c.y + c.h));
    fill(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, shade);
}

void SceneRenderer::drawImage(const GameObject& o, const PixelRect& r, float alpha) {
    const ImagePart& image = *o.image();
    if (r.w <= 0 || r.h <= 0) return;
    if (image.gradient) {
        drawBand(r, image.gradient->top, image.gradient->bottom, image.color.a * alpha);
        return;
    }
    if (image.color.a * alpha <= 0.002f) return;
    if (!image.picture.empty()) {
        if (const ArtLibrary::Picture* p = art_.find(image.picture)) {
            drawPicture(*p, r, image.color, alpha);
        } else if (const ArtLibrary::Picture* fallback = art_.find("ui.round")) {
            drawPicture(*fallback, r, image.color, alpha, std::min(r.w, r.h) * 0.2f);
        }
        return;
    }
    // A slider's colour is its fill and an input field's its box: they draw themselves.
    if (o.slider() || o.inputField()) return;
    const float scale = view_.scale();
    const bool fullWidth = r.w >= CanvasView::kCanvasWidth * scale - 1;
    const bool screen = fullWidth && r.h >= CanvasView::kCanvasHeight * scale - 1;
    if (fullWidth && (!screen || scrollDepth_ > 0)) {
        // Bands and the parts of a scrolling map must meet their neighbours without a seam.
        drawBand(r, image.color, image.color, alpha);
        return;
    }
    if (screen) {
        // A screen's flat colour gets a gentle light from above, as a phone game's screens do.
        const Color top = mixColor(image.color, Color{1, 1, 1, image.color.a}, 0.10f);
        const Color bottom = mixColor(image.color, Color{0, 0, 0, image.color.a}, 0.14f);
        drawBand(r, top, bottom, alpha);
        return;
    }
    if (o.button()) {
        if (const ArtLibrary::Picture* key = art_.find("button")) {
            drawPicture(*key, r, image.color, alpha);
            return;
        }
    }
    const bool large = std::min(r.w, r.h) >= 200 * scale;
    if (const ArtLibrary::Picture* p = art_.find(large ? "ui.panel" : "ui.round")) {
        drawPicture(*p, r, image.color, alpha, large ? -1 : std::min(r.h * 0.3f, 40 * scale));
    }
}

void SceneRenderer::drawPicture(const ArtLibrary::Picture& p, const PixelRect& r,
                                const Color& color, float alpha, float sliceOverride) {
    PixelRect dest = r;
    float border = 0;
    if (p.fit == PictureFit::Contain && p.width > 0 && p.height > 0) {
        const float k =
            std::min(r.w / static_cast<float>(p.width), r.h / static_cast<float>(p.height));
        dest.w = static_cast<float>(p.width) * k;
        dest.h = static_cast<float>(p.height) * k;
        dest.x = r.x + (r.w - dest.w) / 2;
        dest.y = r.y + (r.h - dest.h) / 2;
    } else if (p.fit == PictureFit::Slice) {
        if (sliceOverride >= 0) {
            border = sliceOverride;
        } else if (p.sliceUi > 0) {
            border = p.sliceUi * view_.scale();
        } else {
            border =
                static_cast<float>(p.slicePx) * r.h / static_cast<float>(std::max(p.height, 1));
        }
        border = std::min({border, r.w / 2, r.h / 2});
    }
    const Color overlayColor = whitish(color) ? p.overlayOnWhite : Color{1, 1, 1, 1};
    for (SDL_Texture* t : {p.base.get(), p.overlay.get()}) {
        if (!t) continue;
        if (t == p.base.get()) {
            tint(t, color, alpha);
            // Blending an opaque pixel at full alpha gives the pixel itself: the same picture.
            const bool solid = p.opaqueBase && byte(color.a * alpha) == 255;
            SDL_SetTextureBlendMode(t, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        } else {
            tint(t, overlayColor, color.a * alpha);
        }
        if (p.fit == PictureFit::Slice) {
            const Uint8 tintBytes[3] = {byte(color.r), byte(color.g), byte(color.b)};
            SDL_Texture* copy = t == p.base.get() && !whiteTint(color)
                                    ? art_.tinted(p, tintBytes[0], tintBytes[1], tintBytes[2])
                                    : nullptr;
            if (copy) {
                SDL_SetTextureAlphaMod(copy, byte(color.a * alpha));
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(t, &mode);
                SDL_SetTextureBlendMode(copy, mode);
                drawSliced(copy, p, dest, border, tintBytes);
                continue;
            }
            drawSliced(t, p, dest, border);
            continue;
        }
        const SDL_FRect d = frect(dest);
        // A large untinted opaque backdrop drawn at another size than its own: its scaled copy
        // gives the same pixels without the scaling each frame. Not inside a scroll view: the
        // map's parts are many such pictures, more than a few copies would hold.
        // No larger than the canvas: a picture zoomed far past it is drawn as it is.
        const PixelRect canvas = view_.canvasRect();
        const bool fits = d.w <= canvas.w + 1 && d.h <= canvas.h + 1;
        const int w = static_cast<int>(std::lround(d.w)), h = static_cast<int>(std::lround(d.h));
        const bool backdrop = fits && t == p.base.get() && p.opaqueBase &&
                              byte(color.a * alpha) == 255 && !p.overlay && whiteTint(color) &&
                              w * h >= kScaledMinPixels && (w != p.width || h != p.height) &&
                              scrollDepth_ == 0;
        if (SDL_Texture* copy = backdrop ? scaledCopy(t, w, h) : nullptr) {
            const SDL_FRect at{std::round(d.x), std::round(d.y), static_cast<float>(w),
                               static_cast<float>(h)};
            put(copy, nullptr, at);
        } else {
            put(t, nullptr, d);
        }
        // A whole screen's opaque backdrop goes on into the bars beside the canvas.
        const bool screen = d.w >= canvas.w - 1 && d.h >= canvas.h - 1;
        if (screen && fits && t == p.base.get() && p.opaqueBase && byte(color.a * alpha) == 255 &&
            !p.overlay && whiteTint(color) && scrollDepth_ == 0) {
            bleedPicture(t, p,
                         SDL_Rect{static_cast<int>(std::round(d.x)),
                                  static_cast<int>(std::round(d.y)), w, h});
        }
    }
}

SDL_Texture* SceneRenderer::scaledCopy(SDL_Texture* texture, int w, int h, int flip) {
    for (std::size_t i = 0; i < scaled_.size(); ++i) {
        if (scaled_[i].source == texture && scaled_[i].w == w && scaled_[i].h == h &&
            scaled_[i].flip == flip) {
            std::rotate(scaled_.begin() + static_cast<std::ptrdiff_t>(i),
                        scaled_.begin() + static_cast<std::ptrdiff_t>(i) + 1, scaled_.end());
            return scaled_.back().copy.get();
        }
    }
    sdl::Texture copy(
        SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(&renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(&renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(&renderer_, &clip);
    if (SDL_SetRenderTarget(&renderer_, copy.get()) != 0) return nullptr;
    SDL_RenderSetClipRect(&renderer_, nullptr);
    SDL_RenderCopyEx(&renderer_, texture, nullptr, nullptr, 0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    SDL_SetRenderTarget(&renderer_, previous);
    SDL_RenderSetClipRect(&renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_NONE);
    if (scaled_.size() >= kScaledKept) scaled_.erase(scaled_.begin());
    scaled_.push_back(Scaled{texture, w, h, flip, std::move(copy)});
    ++scaledMade_;
    return scaled_.back().copy.get();
}

std::optional<SceneRenderer::Clip> SceneRenderer::bleedClip(const PixelRect& r) const {
    if (clips_.empty()) return std::nullopt;
    const Clip canvas = canvasBox();
    const Clip& clip = clips_.back();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&renderer_, &w, &h);
    Clip out = clip;
    bool any = false;
    // Across the canvas, and not cut short by a scroll view narrower than it.
    if (r.x <= static_cast<float>(canvas.left) + 1 &&
        r.x + r.w >= static_cast<float>(canvas.right) - 1 && clip.left <= canvas.left &&
        clip.right >= canvas.right && (canvas.left > 0 || canvas.right < w)) {
        out.left = 0;
        out.right = w;
        any = true;
    }
    if (r.y <= static_cast<float>(canvas.top) + 1 &&
        r.y + r.h >= static_cast<float>(canvas.bottom) - 1 && clip.top <= canvas.top &&
        clip.bottom >= canvas.bottom && (canvas.top > 0 || canvas.bottom < h)) {
        out.top = 0;
        out.bottom = h;
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

void SceneRenderer::drawBand(const PixelRect& r, const Color& top, const Color& bottom,
                             float alpha) {
    const std::optional<Clip> bleed = bleedClip(r);
    if (!bleed) {
        drawGradient(r, top, bottom, alpha);
        return;
    }
    // The same rows drawn across the bars (the end colours above and below), so a band or a
    // screen's backdrop fills the window instead of stopping at the canvas's edge. Only the
    // dimensions widened reach further: a map part keeps its own rows.
    const Clip& now = clips_.back();
    PixelRect reach = r;
    if (bleed->left != now.left || bleed->right != now.right) {
        reach.x = static_cast<float>(bleed->left);
        reach.w = static_cast<float>(bleed->right - bleed->left);
    }
    if (bleed->top != now.top || bleed->bottom != now.bottom) {
        reach.y = static_cast<float>(bleed->top);
        reach.h = static_cast<float>(bleed->bottom - bleed->top);
    }
    clips_.push_back(*bleed);
    applyClip();
    drawGradient(r, top, bottom, alpha, &reach);
    popClip();
}

void SceneRenderer::bleedPicture(SDL_Texture* texture, const ArtLibrary::Picture& p,
                                 const SDL_Rect& at) {
    const std::optional<Clip> bleed =
        bleedClip(PixelRect{static_cast<float>(at.x), static_cast<float>(at.y),
                            static_cast<float>(at.w), static_cast<float>(at.h)});
    if (!bleed || at.w <= 0 || at.h <= 0) return;
    // Mirrored copies side by side, so every edge meets the same pixels across it: the bars
    // continue the picture at its own scale, without a seam and without stretching it.
    const auto tiles = [](int from, int size, int lo, int hi, int& first, int& last) {
        first = from > lo ? -((from - lo + size - 1) / size) : 0;
        last = from + size < hi ? (hi - from - size + size - 1) / size : 0;
    };
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    tiles(at.x, at.w, bleed->left, bleed->right, i0, i1);
    tiles(at.y, at.h, bleed->top, bleed->bottom, j0, j1);
    clips_.push_back(*bleed);
    applyClip();
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            if (i == 0 && j == 0) continue;
            const int flip =
                (i % 2 != 0 ? SDL_FLIP_HORIZONTAL : 0) | (j % 2 != 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_Texture* copy = flip == 0 && at.w == p.width && at.h == p.height
                                    ? texture
                                    : scaledCopy(texture, at.w, at.h, flip);
            if (!copy) continue;
            put(copy, nullptr,
                SDL_FRect{static_cast<float>(at.x + i * at.w), static_cast<float>(at.y + j * at.h),
                          static_cast<float>(at.w), static_cast<float>(at.h)});
        }
    }
    popClip();
}

void SceneRenderer::drawSliced(SDL_Texture* texture, const ArtLibrary::Picture& p,
                               const PixelRect& r, float border, const std::uint8_t* bakedTint) {
    const int s = std::min({p.slicePx, p.width / 2, p.height / 2});
    const int sx[4] = {0, s, p.width - s, p.width};
    const int sy[4] = {0, s, p.height - s, p.height};
    // Whole pixels, so neighbouring pieces meet exactly and no seam shows between them.
    const float b = std::round(border);
    const float x0 = std::round(r.x), x3 = std::round(r.x + r.w);
    const float y0 = std::round(r.y), y3 = std::round(r.y + r.h);
    const float dx[4] = {x0, std::min(x0 + b, x3), std::max(x3 - b, x0), x3};
    const float dy[4] = {y0, std::min(y0 + b, y3), std::max(y3 - b, y0), y3};
    Uint8 colourMod[3] = {255, 255, 255}, alphaByte = 255;
    SDL_GetTextureColorMod(texture, &colourMod[0], &colourMod[1], &colourMod[2]);
    if (bakedTint) std::copy(bakedTint, bakedTint + 3, colourMod);
    SDL_GetTextureAlphaMod(texture, &alphaByte);
    const int alphaMod = alphaByte;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            const auto& uniform = p.uniformPieces[static_cast<std::size_t>(row * 3 + col)];
            if ((texture == p.base.get() || bakedTint) && uniform &&
                (*uniform)[3] * alphaMod / 255 == 255) {
                // An opaque piece of one colour: what the tinted copy would give, filled.
                const auto mod = [](int channel, int m) {
                    return static_cast<Uint8>(channel * m / 255);
                };
                fill(SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y),
                              static_cast<int>(dst.w), static_cast<int>(dst.h)},
                     SDL_Color{mod((*uniform)[0], colourMod[0]), mod((*uniform)[1], colourMod[1]),
                               mod((*uniform)[2], colourMod[2]), 255});
                continue;
            }
            put(texture, &src, dst);
        }
    }
}

void SceneRenderer::drawSlider(const GameObject& o, const PixelRect& r, float alpha) {
    const SliderPart& s = *o.slider();
    const ArtLibrary::Picture* round = art_.find("ui.round");
    if (!round || r.w <= 0 || r.h <= 0) return;
    const float radius = r.h / 2;
    drawPicture(*round, r, Color{0, 0, 0, 0.22f}, alpha, radius);
    const float span = s.maxValue - s.minValue;
    const float fraction = span > 0 ? std::clamp((s.value - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
    if (fraction <= 0) return;
    const float inset = std::max(1.0f, r.h * 0.12f);
    PixelRect fill{r.x + inset, r.y + inset, 0, r.h - 2 * inset};
    // The fill is never narrower than its own height, so its rounded ends always show.
    fill.w = std::max(fill.h, (r.w - 2 * inset) * fraction);
    const Color color = o.image() ? o.image()->color : Color{1, 1, 1, 1};
    drawPicture(*round, fill, color, alpha, fill.h / 2);
    PixelRect shine{fill.x + fill.h * 0.3f, fill.y + fill.h * 0.12f, fill.w - fill.h * 0.6f,
                    fill.h * 0.32f};
    if (shine.w > 0) drawPicture(*round, shine, Color{1, 1, 1, 0.35f}, alpha, shine.h / 2);
}

void SceneRenderer::drawInput(const GameObject& o, const PixelRect& r, float alpha) {
    const InputFieldPart& in = *o.inputField();
    const Color box = o.image() ? o.image()->color : Color{1, 1, 1, 1};
    if (const ArtLibrary::Picture* field = art_.find("ui.field"))
        drawPicture(*field, r, box, alpha);
    std::string shown = in.text;
    Color color{0.106f, 0.231f, 0.353f, 1};
    if (in.password) {
        shown.clear();
        for (std::size_t i = 0, n = utf8::letterCount(in.text); i < n; ++i)
            shown += "\xE2\x80\xA2";
    }
    if (in.focused) {
        // The caret, with an input method's composition in front of it, between the letters.
        const std::size_t caret = std::min(in.caret, utf8::letterCount(shown));
        shown = utf8::takeLetters(shown, 0, caret) + in.composition + "|" +
                utf8::takeLetters(shown, caret, utf8::letterCount(shown) - caret);
    } else if (in.text.empty()) {
        shown = in.placeholder;
        color = {0.54f, 0.58f, 0.65f, 1};
    }
    if (shown.empty()) return;
    // What is typed stays on one line inside the field; once it is longer than the field, the
    // end being typed at shows, as in any text field.
    const float pad = r.h * 0.3f;
    const PixelRect inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
    const TrueTypeFont& font = text_.fonts().face(false);
    LaidOutText laid;
    laid.size = r.h * 0.42f;
    laid.lineHeight = font.lineHeight() * laid.size;
    LaidOutLine line{shown, 0, (inner.h - laid.lineHeight) / 2,
                     TextLayout::measure(font, shown) * laid.size};
    if (in.focused && line.width > inner.w) line.x = inner.w - line.width;
    laid.lines.push_back(std::move(line));
    if (!pushClip(inner)) return;
    drawLines(laid, false, color, inner, 1, 1, alpha, false);
    popClip();
}

void SceneRenderer::drawText(const GameObject& o, const PixelRect& r, float alpha) {
    const TextPart& t = *o.text();
    if (t.text.empty()) return;
    const float worldScale = std::abs(o.worldScale().y);
    const float q = quantizedScale(worldScale);
    if (q <= 0) return;
    // The layout is made in the label's own units, the same at every window size and under any
    // scale; the window only scales it.
    const LaidOutText& laid = text_.layout(t, LabelSurvey::boxOf(o));
    // White bold titles get a soft shadow to lift them off busy backgrounds.
    const bool shadow = t.bold && whitish(t.color);
    drawLines(laid, t.bold, t.color, r, view_.scale() * worldScale, view_.scale() * q, alpha,
              shadow);
}

void SceneRenderer::drawLines(const LaidOutText& laid, bool bold, const Color& color,
                              const PixelRect& r, float unit, float renderUnit, float alpha,
                              bool shadow) {
    // Lines are rendered at a whole pixel size near the one shown (renderUnit steps, so a label
    // under a tween reuses a few textures) and drawn scaled to exactly the laid-out size.
    const int px = static_cast<int>(std::lround(laid.size * renderUnit));
    if (px < 2 || unit <= 0 || color.a * alpha <= 0.002f) return;
    const float k = laid.size * unit / static_cast<float>(px);
    for (const LaidOutLine& line : laid.lines) {
        const TextCache::Rendered* rendered = text_.line(line.text, px, bold);
        if (!rendered) continue;
        const float x = r.x + line.x * unit - static_cast<float>(rendered->padding) * k;
        const float y = r.y + line.top * unit;
        const float w = static_cast<float>(rendered->width) * k;
        const float h = static_cast<float>(rendered->height) * k;
        SDL_Texture* t = rendered->texture.get();
        if (shadow) {
            const float drop = std::max(1.0f, laid.size * unit * 0.06f);
            tint(t, Color{0, 0, 0, 0.28f}, color.a * alpha);
            put(t, nullptr, SDL_FRect{x, y + drop, w, h});
        }
        tint(t, color, alpha);
        put(t, nullptr, SDL_FRect{x, y, w, h});
    }
}

void SceneRenderer::drawParticles(const GameObject& o, float alpha) {
    const ParticlePart& part = *o.particles();
    if (!part.playing || !ParticleEffects::knows(part.effect)) return;
    const ParticleTrack& track = trackOf(o);
    const double elapsed = now_ - track.start;
    if (!ParticleEffects::repeats(part.effect) &&
        elapsed > ParticleEffects::duration(part.effect)) {
        return;
    }
    const Vec2 scale = o.worldScale();
    const Vec2 area = o.rect() ? Vec2{o.rect()->width, o.rect()->height} : Vec2{100, 100};
    const Vec2 centre = o.worldPosition();
    for (const Particle& p : ParticleEffects::at(part.effect, track.seed, elapsed, area)) {
        const ArtLibrary::Picture* sprite = art_.find(spriteName(p.sprite));
        if (!sprite) continue;
        const Vec2 at = centre + scaled(p.offset, scale);
        const PixelRect d =
            view_.toPixels(at, {std::abs(p.size.x * scale.x), std::abs(p.size.y * scale.y)});
        tint(sprite->base.get(), p.color, alpha);
        const SDL_FRect fd = frect(d);
        if (recording_) {
            // Turned, a sprite reaches as far as its diagonal from its centre.
            const float reach = std::hypot(fd.w, fd.h) / 2;
            touched(
                SDL_FRect{fd.x + fd.w / 2 - reach, fd.y + fd.h / 2 - reach, 2 * reach, 2 * reach});
            continue;
        }
        SDL_RenderCopyExF(&renderer_, sprite->base.get(), nullptr, &fd, p.angle, nullptr,
                          SDL_FLIP_NONE);
    }
}

SceneRenderer::ParticleTrack& SceneRenderer::trackOf(const GameObject& o) {
    const ParticlePart& part = *o.particles();
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [&](const ParticleTrack& t) { return t.object.get() == &o; });
    if (it != tracks_.end() && it->plays == part.plays) return *it;
    // A new play() starts the effect over, with a seed of its own.
    ++starts_;
    const ParticleTrack fresh{o.handle(), part.plays, now_,
                              hashName(o.name()) ^ (starts_ * 2654435761u)};
    if (it == tracks_.end()) return tracks_.emplace_back(fresh);
    *it = fresh;
    return *it;
}

void SceneRenderer::noticeTree(const GameObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    if (const ParticlePart* p = o.particles();
        p && p->playing && ParticleEffects::knows(p->effect)) {
        trackOf(o);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        noticeTree(*o.child(i));
}

std::uint64_t SceneRenderer::signature(const GameObject& root, double now) {
    now_ = now;
    forgetGone();
    std::uint64_t hash = 14695981039346656037ull;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&renderer_, &w, &h);
    sign(hash, w);
    sign(hash, h);
    const GameObject* parent = root.parent();
    signTree(root, parent ? parent->worldPosition() : Vec2{0, 0},
             parent ? parent->worldScale() : Vec2{1, 1}, hash);
    return hash;
}

void SceneRenderer::signTree(const GameObject& o, Vec2 parentPosition, Vec2 parentScale,
                             std::uint64_t& hash) {
    // The same objects drawObject() visits, and every field it reads of them. The world
    // placement is carried down the walk instead of asked of each object (which would climb to
    // the root every time).
    if (!o.activeSelf() || o.isDestroyed()) return;
    const Vec2 at = parentPosition + scaled(o.localPosition(), parentScale);
    const Vec2 scale = scaled(o.localScale(), parentScale);
    signObject(o, at, scale, hash);
    sign(hash, o.childCount());
    for (std::size_t i = 0; i < o.childCount(); ++i)
        signTree(*o.child(i), at, scale, hash);
}

void SceneRenderer::signObject(const GameObject& o, Vec2 at, Vec2 scale, std::uint64_t& hash) {
    sign(hash, at);
    sign(hash, scale);
    if (const RectPart* rect = o.rect()) sign(hash, Vec2{rect->width, rect->height});
    const std::uint8_t parts = static_cast<std::uint8_t>(
        (o.group() ? 1 : 0) | (o.image() ? 2 : 0) | (o.slider() ? 4 : 0) |
        (o.inputField() ? 8 : 0) | (o.text() ? 16 : 0) | (o.particles() ? 32 : 0) |
        (o.button() ? 64 : 0) | (o.scrollView() ? 128 : 0));
    sign(hash, parts);
    if (const GroupPart* g = o.group()) sign(hash, g->alpha);
    if (const PanelPart* panel = o.panel()) sign(hash, panel->dim);
    if (const ImagePart* image = o.image()) {
        sign(hash, image->color);
        sign(hash, image->picture);
        sign(hash, image->gradient.has_value());
        if (image->gradient) {
            sign(hash, image->gradient->top);
            sign(hash, image->gradient->bottom);
        }
    }
    if (const SliderPart* s = o.slider()) {
        sign(hash, Vec2{s->value, s->minValue});
        sign(hash, s->maxValue);
    }
    if (const InputFieldPart* in = o.inputField()) {
        sign(hash, in->text);
        sign(hash, in->placeholder);
        sign(hash, in->password);
        sign(hash, in->focused);
        sign(hash, in->caret);
        sign(hash, in->composition);
    }
    if (const TextPart* t = o.text()) {
        sign(hash, t->text);
        sign(hash, t->fontSize);
        sign(hash, t->minSize.value_or(0));
        sign(hash, t->color);
        sign(hash, t->align);
        sign(hash, t->bold);
    }
    if (const ParticlePart* p = o.particles();
        p && p->playing && ParticleEffects::knows(p->effect)) {
        const ParticleTrack& track = trackOf(o);
        sign(hash, track.seed);
        const double elapsed = now_ - track.start;
        // A moving effect changes the picture every frame; a finished one draws nothing.
        const bool moving =
            ParticleEffects::repeats(p->effect) || elapsed <= ParticleEffects::duration(p->effect);
        sign(hash, moving);
        if (moving) sign(hash, now_);
    }
}

void SceneRenderer::notice(const GameObject& root, double now) {
    now_ = now;
    forgetGone();
    noticeTree(root);
}

void SceneRenderer::forgetGone() {
    tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(),
                                 [](const ParticleTrack& t) { return t.object.expired(); }),
                  tracks_.end());
}

void SceneRenderer::drawGradient(const PixelRect& r, const Color& top, const Color& bottom,
                                 float alpha, const PixelRect* reach) {
    // A vertical gradient has one colour per pixel row, so it is drawn as filled rows: SDL's
    // software triangle filler, which drew it before, interpolates and divides for every pixel
    // and made the map take two frames at a phone's resolution. A pixel is covered when its
    // centre lies inside `r`, as it was by the triangles, and only the rows inside the clip are
    // drawn (a map part far off screen costs nothing).
    // The triangles' corners were held to half pixels (cut towards zero) before the fill rule
    // was applied; the same corners give the same edges and the same colours.
    auto half = [](float v) { return static_cast<float>(static_cast<int>(v * 2)) / 2; };
    const float upper = half(r.y), lower = half(r.y + r.h);
    // `reach` widens the rows drawn (the colours stay those of `r`, its ends beyond it).
    const PixelRect& span = reach ? *reach : r;
    const int x0 = static_cast<int>(std::ceil(half(span.x) - 0.5f));
    const int x1 = static_cast<int>(std::ceil(half(span.x + span.w) - 0.5f));
    int y0 = static_cast<int>(std::ceil(half(span.y) - 0.5f));
    int y1 = static_cast<int>(std::ceil(half(span.y + span.h) - 0.5f));
    if (!clips_.empty()) {
        y0 = std::max(y0, clips_.back().top);
        y1 = std::min(y1, clips_.back().bottom);
    }
    if (x1 <= x0 || y1 <= y0) return;
    const float from[4] = {static_cast<float>(byte(top.r)), static_cast<float>(byte(top.g)),
                           static_cast<float>(byte(top.b)),
                           static_cast<float>(byte(top.a * alpha))};
    const float to[4] = {static_cast<float>(byte(bottom.r)), static_cast<float>(byte(bottom.g)),
                         static_cast<float>(byte(bottom.b)),
                         static_cast<float>(byte(bottom.a * alpha))};
    auto rowColour = [&](int y) {
        const float t =
            lower > upper
                ? std::clamp((static_cast<float>(y) + 0.5f - upper) / (lower - upper), 0.0f, 1.0f)
                : 0.0f;
        SDL_Color c;
        Uint8* out[4] = {&c.r, &c.g, &c.b, &c.a};
        for (int i = 0; i < 4; ++i)
            *out[i] = static_cast<Uint8>(std::floor(from[i] + (to[i] - from[i]) * t));
        return c;
    };
    auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // Rows of the same colour go as one rectangle: a band of one colour is a single fill.
    int runStart = y0;
    SDL_Color run = rowColour(y0);
    for (int y = y0 + 1; y <= y1; ++y) {
        const SDL_Color c = y < y1 ? rowColour(y) : SDL_Color{};
        if (y < y1 && same(c, run)) continue;
        if (run.a > 0) {
            fill(SDL_Rect{x0, runStart, x1 - x0, y - runStart}, run);
        }
        runStart = y;
        run = c;
    }
}

void SceneRenderer::fill(const SDL_Rect& r, const SDL_Color& c) {
    if (preparing_) return;
    if (recording_) {
        const Occlusion::Box box = clipped(Occlusion::Box{r.x, r.y, r.x + r.w, r.y + r.h});
        occlusion_.touched(visit_, box);
        if (c.a == 255) occlusion_.covered(visit_, box);
        return;
    }
    // An opaque colour blended is the colour itself; unblended, the software renderer fills a
    // row at memory speed instead of mixing every pixel.
    SDL_SetRenderDrawBlendMode(&renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(&renderer_, &r);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::put(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst) {
    if (preparing_) return;
    if (!recording_) {
        SDL_RenderCopyF(&renderer_, texture, src, &dst);
        return;
    }
    touched(dst);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (mode != SDL_BLENDMODE_NONE) return;
    // Unblended, every pixel the copy reaches is the texture's own, and the texture is opaque
    // wherever it is drawn that way. The edges are left out: the renderer may round them either
    // way.
    occlusion_.covered(visit_,
                       clipped(Occlusion::Box{static_cast<int>(std::ceil(dst.x)) + 1,
                                              static_cast<int>(std::ceil(dst.y)) + 1,
                                              static_cast<int>(std::floor(dst.x + dst.w)) - 1,
                                              static_cast<int>(std::floor(dst.y + dst.h)) - 1}));
}

void SceneRenderer::touched(const SDL_FRect& r) {
    occlusion_.touched(visit_, clipped(Occlusion::Box{static_cast<int>(std::floor(r.x)) - 1,
                                                      static_cast<int>(std::floor(r.y)) - 1,
                                                      static_cast<int>(std::ceil(r.x + r.w)) + 1,
                                                      static_cast<int>(std::ceil(r.y + r.h)) + 1}));
}

Occlusion::Box SceneRenderer::canvasBox() const {
    const PixelRect c = view_.canvasRect();
    return Occlusion::Box{static_cast<int>(std::ceil(c.x)), static_cast<int>(std::ceil(c.y)),
                          static_cast<int>(std::floor(c.x + c.w)),
                          static_cast<int>(std::floor(c.y + c.h))};
}

Occlusion::Box SceneRenderer::clipped(const Occlusion::Box& box) const {
    return clips_.empty() ? box : box.intersect(clips_.back());
}

bool SceneRenderer::pushClip(const PixelRect& r) {
    Clip c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
           static_cast<int>(std::ceil(r.x + r.w)), static_cast<int>(std::ceil(r.y + r.h))};
    if (!clips_.empty()) c = c.intersect(clips_.back());
    // Nothing inside an empty clip can show; the caller skips drawing.
    if (c.empty()) return false;
    clips_.push_back(c);
    applyClip();
    return true;
}

void SceneRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SceneRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(&renderer_, nullptr);
        return;
    }
    const Clip& c = clips_.back();
    const SDL_Rect rect{c.left, c.top, c.right - c.left, c.bottom - c.top};
    SDL_RenderSetClipRect(&renderer_, &rect);
}

}  // namespace lettrail
