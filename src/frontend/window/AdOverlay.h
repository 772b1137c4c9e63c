#pragma once
// AdOverlay: what the simulated ad-mediation service puts on the window, over the scene: the
// banner as a strip at the bottom of the canvas (under the board), and an interstitial or a
// rewarded video as a full-screen overlay with its countdown and a close button. Every piece is
// marked as a simulated ad, in the scene's language.
//
// While a full-screen ad is up it takes every press: the close button closes it (a video closed
// before its countdown has run out pays nothing), and nothing reaches the game beneath.

#include <cstdint>
#include <string>

#include "frontend/window/CanvasView.h"
#include "platform/Vec2.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"

struct SDL_Renderer;

namespace lettrail {

class Engine;
class SimulatedAdMediationSdk;
class TextCache;

class AdOverlay {
public:
    /// Where the banner strip lies on the canvas (UI units): the bottom 64 units.
    static constexpr float kBannerHeight = SimulatedAdMediationSdk::kBannerHeight;
    static constexpr float kBannerCentreY = -CanvasView::kCanvasHeight / 2 + kBannerHeight / 2;
    /// The close button's centre and side (UI units) on a full-screen ad.
    static constexpr Vec2 kCloseCentre{440, 820};
    static constexpr float kCloseSize = 120;

    AdOverlay(SDL_Renderer& renderer, TextCache& text) : renderer_(renderer), text_(text) {}

    /// Draws what `engine`'s ad service shows (nothing unless it is the simulated one).
    void draw(Engine& engine, const CanvasView& view);
    /// A press at `ui` (UI units). True when a full-screen ad took it.
    bool press(Engine& engine, Vec2 ui);
    /// True while a full-screen ad covers the game (all of the window: the scene under it
    /// need not be drawn).
    bool covers(Engine& engine) const;
    /// Changes whenever the drawing would (for the window's unchanged-frame test).
    std::uint64_t signature(Engine& engine) const;

private:
    /// One line centred at `centre`, made smaller when it would be wider than `maxWidth` (UI
    /// units; 0 for no limit).
    void label(const CanvasView& view, const std::string& text, Vec2 centre, float size, bool bold,
               std::uint32_t rgba, float maxWidth = 0);
    void box(const CanvasView& view, Vec2 centre, Vec2 size, std::uint32_t rgba);

    SDL_Renderer& renderer_;
    TextCache& text_;
};

}  // namespace lettrail
