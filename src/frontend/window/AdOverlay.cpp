/*
 * Turns the state of the simulated ad service into drawing, press handling and a change signature.
 * The overlay stores no ad state: draw(), press(), covers() and signature() each ask the engine's
 * service afresh, so they agree as long as the service does not change between the calls. With any
 * other ad service they draw nothing, take no press and report nothing. draw() places every piece
 * in UI units through box() and label(), which convert to pixels with the CanvasView; its backdrop
 * alone ignores the canvas and fills the whole render target. A press changes the service through
 * close(), and the next draw shows the result.
 */
#include "frontend/window/AdOverlay.h"

#include <SDL.h>

#include <cmath>

#include "frontend/window/TextCache.h"
#include "i18n/LanguageTexts.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"

namespace lettrail {

namespace {

// Null when the engine runs another ad service, so every caller tests the result before using it.
SimulatedAdMediationSdk* simulated(Engine& engine) {
    return dynamic_cast<SimulatedAdMediationSdk*>(&engine.adMediation());
}

// The overlay's words by the scene's language (texts::languageMark: Turkish for any scene of
// another language, as every text of the game).
struct Words {
    const char* mark;
    const char* simulated;     // the mark on every piece
    const char* banner;        // the banner strip's line
    const char* interstitial;  // the full-screen ad's title
    const char* video;
    const char* endsIn;    // "... N s"
    const char* watched;   // a video watched to the end
    const char* closeNow;  // an interstitial that may be closed
    const char* playing;   // a video not yet watched to the end
    const char* badge;     // the banner's short mark
};

// Each row is filled by position in the field order of Words. All fields are plain strings, so a
// swapped pair would still compile and show the wrong text. Row 0 must stay Turkish, because
// wordsFor() falls back to it.
constexpr Words kWords[] = {
    {"langTR", "SİMÜLE REKLAM", "Banner reklamı", "Geçiş reklamı", "Ödüllü video", "Bitmesine",
     "Video izlendi: ödül için kapat", "Kapatabilirsin", "Video oynuyor", "REKLAM"},
    {"langEN", "SIMULATED AD", "Banner ad", "Interstitial ad", "Rewarded video", "Ends in",
     "Video watched: close to collect", "You may close it", "Video playing", "AD"},
    {"langES", "ANUNCIO SIMULADO", "Banner", "Anuncio intersticial", "Vídeo con premio",
     "Termina en", "Vídeo visto: cierra para cobrar", "Puedes cerrarlo", "Vídeo en curso",
     "ANUNCIO"},
    {"langDE", "SIMULIERTE WERBUNG", "Banner", "Interstitial", "Video mit Belohnung", "Endet in",
     "Video gesehen: schließen zum Einlösen", "Du kannst schließen", "Video läuft", "WERBUNG"},
};

// The comparison is by content, since one side is a string_view. A mark that matches no row gets
// row 0.
const Words& wordsFor(Engine& engine) {
    const std::string_view mark = texts::languageMark(engine.scenes().activeSceneName());
    for (const Words& w : kWords) {
        if (mark == w.mark) return w;
    }
    return kWords[0];
}

}  // namespace

// A banner alone leaves this false, because the scene above the strip still has to be drawn.
bool AdOverlay::covers(Engine& engine) const {
    SimulatedAdMediationSdk* ads = simulated(engine);
    return ads && ads->fullScreen().has_value();
}

// Packs what the drawing depends on into separate bits: the banner in bit 0, completion in bit 3,
// the format from bit 4 and the seconds left from bit 8. Every text or piece that depends on
// further ad state needs its own bits here, or the window may keep an old frame.
std::uint64_t AdOverlay::signature(Engine& engine) const {
    SimulatedAdMediationSdk* ads = simulated(engine);
    if (!ads) return 0;
    std::uint64_t s = ads->bannerShown() ? 1 : 0;
    if (auto screen = ads->fullScreen()) {
        const SimulatedAdUnit& unit = ads->unit(*screen);
        // The 2 added keeps a format whose value is 0 distinct from having no full-screen ad.
        s ^= (static_cast<std::uint64_t>(*screen) + 2) << 4;
        // Rounded up exactly as draw() does, so the signature changes when the printed second does
        // and not on every frame: 61 frames give 2, 60 down to 1 give 1.
        s ^= static_cast<std::uint64_t>((unit.remainingFrames() + 59) / 60) << 8;
        s ^= unit.completed() ? 1u << 3 : 0;
    }
    // Multiplying by an odd constant modulo 2^64 maps different states to different results, so
    // the spreading of the bits adds no collisions.
    return s * 0x9E3779B97F4A7C15ull;
}

bool AdOverlay::press(Engine& engine, Vec2 ui) {
    SimulatedAdMediationSdk* ads = simulated(engine);
    if (!ads) return false;
    auto screen = ads->fullScreen();
    if (!screen) return false;
    // The button is a square with its edges included: x from 380 to 500 and y from 760 to 880.
    if (std::fabs(ui.x - kCloseCentre.x) <= kCloseSize / 2 &&
        std::fabs(ui.y - kCloseCentre.y) <= kCloseSize / 2) {
        ads->close(*screen);
    }
    // Reached for a press outside the button too, which is how the ad keeps presses from the game.
    return true;
}

// `rgba` is packed as 0xRRGGBBAA. Each cast to Uint8 keeps the low byte after the shift, so
// 0xFCC419FF gives red FC, green C4, blue 19 and alpha FF.
void AdOverlay::box(const CanvasView& view, Vec2 centre, Vec2 size, std::uint32_t rgba) {
    const PixelRect r = view.toPixels(centre, size);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&renderer_, static_cast<Uint8>(rgba >> 24),
                           static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                           static_cast<Uint8>(rgba));
    SDL_RenderFillRectF(&renderer_, &f);
}

void AdOverlay::label(const CanvasView& view, const std::string& text, Vec2 centre, float size,
                      bool bold, std::uint32_t rgba, float maxWidth) {
    // Text is rendered at its final pixel size, not scaled as a texture, so it stays sharp at any
    // window size.
    const int px = static_cast<int>(std::lround(size * view.scale()));
    const TextCache::Rendered* t = text_.line(text, px, bold);
    if (!t) return;
    // The languages' words differ in length ("SIMULIERTE WERBUNG"): a line wider than its
    // placard is drawn smaller rather than over the edge.
    const float most = maxWidth * view.scale();
    if (most > 0 && static_cast<float>(t->width) > most) {
        const int smaller =
            static_cast<int>(static_cast<float>(px) * most / static_cast<float>(t->width));
        if (smaller < 2 || !(t = text_.line(text, smaller, bold))) return;
    }
    const Vec2 at = view.toPixels(centre);
    SDL_FRect dst{at.x - static_cast<float>(t->width) / 2, at.y - static_cast<float>(t->height) / 2,
                  static_cast<float>(t->width), static_cast<float>(t->height)};
    // SDL keeps colour and alpha modulation on the texture, and the cache may hand out the same
    // one for another colour, so both are set before every copy.
    SDL_SetTextureColorMod(t->texture.get(), static_cast<Uint8>(rgba >> 24),
                           static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8));
    SDL_SetTextureAlphaMod(t->texture.get(), static_cast<Uint8>(rgba));
    SDL_RenderCopyF(&renderer_, t->texture.get(), nullptr, &dst);
}

// The order is back to front: the banner first, then the full-screen ad, which paints over it.
void AdOverlay::draw(Engine& engine, const CanvasView& view) {
    SimulatedAdMediationSdk* ads = simulated(engine);
    if (!ads) return;
    const Words& w = wordsFor(engine);
    if (ads->bannerShown()) {
        box(view, {0, kBannerCentreY}, {CanvasView::kCanvasWidth, kBannerHeight}, 0xECEFF3FF);
        box(view, {0, kBannerCentreY + kBannerHeight / 2 - 2}, {CanvasView::kCanvasWidth, 4},
            0xB0B8C4FF);
        box(view, {-450, kBannerCentreY}, {150, 44}, 0xFCC419FF);
        label(view, w.badge, {-450, kBannerCentreY}, 28, true, 0x1B3B5AFF, 130);
        label(view, std::string(w.banner) + " · " + w.simulated, {40, kBannerCentreY}, 30, false,
              0x1B3B5AFF);
    }
    auto screen = ads->fullScreen();
    if (!screen) return;
    const SimulatedAdUnit& unit = ads->unit(*screen);
    const bool video = *screen == AdFormat::Rewarded;
    // Full screen means the whole window, letterbox included, and nothing of the game shows
    // through (as with a real ad's video).
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer_, 0x0E, 0x1B, 0x2A, 0xFF);
    SDL_RenderFillRect(&renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    // The "ad" itself: a plain placard in the game's tile colours, obviously not a real one.
    box(view, {0, 40}, {860, 860}, video ? 0x845EF7FF : 0x22B8CFFF);
    box(view, {0, 40}, {780, 780}, 0xFFFFFF22);
    label(view, w.simulated, {0, 300}, 72, true, 0xFFFFFFFF, 720);
    label(view, video ? w.video : w.interstitial, {0, 160}, 56, false, 0xFFFFFFFF, 720);
    label(view, video ? "▶" : "★", {0, -60}, 220, true, 0xFFFFFFE0);
    std::string status;
    // The countdown comes first, so the other texts appear only at zero frames left. A video at
    // zero still says it is playing until the unit reports completion.
    if (unit.remainingFrames() > 0) {
        status =
            std::string(w.endsIn) + " " + std::to_string((unit.remainingFrames() + 59) / 60) + " s";
    } else if (video && unit.completed()) {
        status = w.watched;
    } else if (video) {
        status = w.playing;
    } else {
        status = w.closeNow;
    }
    label(view, status, {0, -560}, 48, true, 0xFCC419FF, 960);
    box(view, kCloseCentre, {kCloseSize, kCloseSize}, 0x00000099);
    label(view, "✕", kCloseCentre, 72, true, 0xFFFFFFFF);
}

}  // namespace lettrail
