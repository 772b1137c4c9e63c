#pragma once
// SceneRenderer: draws a scene's object tree with an SDL_Renderer, onto the canvas as CanvasView
// places it in the output. Only active objects are drawn, each parent before its children and
// children in their order, so a later object covers an earlier one (HitTest relies on the same
// order). Per object, in this order:
//
//   image      a flat colour, the vertical two-colour gradient, or a named picture tinted by the
//              colour; a flat colour smaller than the canvas is drawn as a rounded panel (with a
//              soft shadow when large) and, on a button, as a glossy key, and a whole screen's
//              flat colour gets a gentle light from above, so screens look like a phone game
//              rather than a diagram. An unknown picture is a tinted rounded rect.
//   slider     a track and a fill (the image colour) up to the value
//   input      a white field with its text, or its placeholder, or dots for a password
//   text       laid out by TextLayout in the label's own units (broken at word boundaries,
//              shrunk to fit, aligned, vertically centred) and drawn scaled to the output
//   particles  the effect's particles while it is playing (ParticleEffects)
//   children   clipped to the rectangle when the object is a scroll view
//
// The bars beside (or above and below) the canvas show the scene too: a band or backdrop as
// wide as the canvas (a flat colour, a gradient) draws its rows across the whole window, and a
// whole screen's opaque picture goes on into the bars as mirrored copies of itself. Only what
// no such object reaches shows the letterbox colour.
//
// Group alpha multiplies down the subtree; world scale applies to every size (font sizes too).
// The renderer never changes the scene.

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/window/ArtLibrary.h"
#include "frontend/window/CanvasView.h"
#include "frontend/window/Occlusion.h"
#include "frontend/window/ParticleEffects.h"
#include "frontend/window/TextCache.h"
#include "platform/GameObject.h"
#include "platform/ObjectHandle.h"
#include "platform/Scene.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;

namespace lettrail {

class SceneRenderer {
public:
    /// The bars beside or above and below the canvas, where no backdrop reaches.
    static constexpr Color kLetterbox{0.055f, 0.106f, 0.165f, 1};
    /// What a dimming panel lays over everything drawn before it.
    static constexpr Color kPanelShade{0.04f, 0.10f, 0.16f, 0.62f};

    SceneRenderer(SDL_Renderer& renderer, ArtLibrary& art, TextCache& text);

    /// Clears the output and draws the tree below `root` (the scene's root) as it is at `now`,
    /// the engine's time in seconds (which moves the particles). Does not present.
    void draw(const GameObject& root, double now);
    void draw(const Scene& scene, double now) { draw(scene.root(), now); }

    /// Keeps the particle effects' clocks as draw() would, without drawing: for frames that are
    /// run but not shown (a script before its screenshot), so effects are caught mid-flight.
    void notice(const GameObject& root, double now);

    /// The canvas placement for the output's current size.
    CanvasView view() const;

    /// Off: every object is drawn, none left out as hidden and no layer kept, the picture the
    /// shortcuts must equal (tests and measurements). On by default.
    void setShortcuts(bool on) { shortcuts_ = on; }
    /// The next picture draws everything, as if what lies under the kept layer had changed
    /// (measurements).
    void forgetLayer() { layer_.seen = layer_.signature = 0; }

    /// Makes ready what the first picture of a screen or panel would otherwise make while the
    /// player waits: paints the pictures, renders the text and makes the tinted and scaled
    /// copies of every object below `root` not destroyed, shown or hidden, as draw() would
    /// at the output's current size. Stops once `budgetMs` milliseconds of work are done (after
    /// the object at hand: a picture is painted whole) and goes on from there at the next
    /// call. Returns true once a whole pass has found nothing left to make; then it does
    /// nothing until unprepared(). For frames whose picture has not changed (the window idles).
    bool prepare(const GameObject& root, double budgetMs);
    /// True when the last draw() showed another screen than the one before: what lies under
    /// the last object drawn over the whole canvas (a screen's backdrop, a panel's shade)
    /// changed. Things moving over it (boxes dropping, a panel's contents) leave it false.
    bool screenChanged() const { return screenChanged_; }
    /// What the scene shows has changed: the next prepare() looks through it again.
    void unprepared() {
        prepared_ = false;
        passes_ = 0;
    }

    /// A hash of everything draw() would read of the tree below `root` at `now` (what is
    /// shown, where, in which colours and words, the output's size, and `now` itself while a
    /// particle effect moves). Two equal signatures draw the same picture, so a window whose
    /// scene stands still presents nothing new. Starts the particle clocks as draw() would.
    std::uint64_t signature(const GameObject& root, double now);

private:
    using Clip = Occlusion::Box;  // output pixels
    struct ParticleTrack {
        ObjectHandle object;
        std::uint32_t plays = 0;
        double start = 0;
        std::uint32_t seed = 0;
    };

    void drawObject(const GameObject& o, float alpha);
    void dimBehind(float alpha);
    void drawImage(const GameObject& o, const PixelRect& r, float alpha);
    void drawSlider(const GameObject& o, const PixelRect& r, float alpha);
    void drawInput(const GameObject& o, const PixelRect& r, float alpha);
    void drawText(const GameObject& o, const PixelRect& r, float alpha);
    void drawParticles(const GameObject& o, float alpha);
    /// The effect's start time and seed; a new play() (or a new object) starts it now.
    ParticleTrack& trackOf(const GameObject& o);
    void noticeTree(const GameObject& o);
    void signTree(const GameObject& o, Vec2 parentPosition, Vec2 parentScale, std::uint64_t& hash);
    /// The fields of `o` itself that drawing reads, placed at `at` with `scale`.
    void signObject(const GameObject& o, Vec2 at, Vec2 scale, std::uint64_t& hash);
    /// prepare()'s walk: false once the budget is spent (the walk stops there).
    bool prepareTree(const GameObject& o);
    /// One walk of the tree below `root` (recording, or drawing the visits asked for).
    void walk(const GameObject& root);
    /// Copies the layer up to layerEnd_ to the output, drawn anew into its texture when it has
    /// changed; false when the layer is not used this frame (then everything is drawn).
    bool drawLayer(const GameObject& root);
    Occlusion::Box canvasBox() const;
    void forgetGone();

    /// Draws a picture's layers into `r` as its fit says, tinted by `tint` at `alpha`.
    void drawPicture(const ArtLibrary::Picture& p, const PixelRect& r, const Color& tint,
                     float alpha, float sliceOverride = -1);
    /// `bakedTint`: `texture` is the picture's base tinted already by these bytes.
    void drawSliced(SDL_Texture* texture, const ArtLibrary::Picture& p, const PixelRect& r,
                    float border, const std::uint8_t* bakedTint = nullptr);
    /// The lines of `laid` in the on-screen rectangle `r`, `unit` output pixels to a unit of
    /// the layout; rendered at a size near `renderUnit` pixels a unit.
    void drawLines(const LaidOutText& laid, bool bold, const Color& color, const PixelRect& r,
                   float unit, float renderUnit, float alpha, bool shadow);
    /// `reach`: the rows are drawn over it instead of `r` (rows past `r` in its end colours).
    void drawGradient(const PixelRect& r, const Color& top, const Color& bottom, float alpha,
                      const PixelRect* reach = nullptr);
    /// drawGradient(), continued into the bars where `r` spans the canvas (bleedClip()).
    void drawBand(const PixelRect& r, const Color& top, const Color& bottom, float alpha);
    /// The current clip widened to the whole window across each of the canvas's dimensions
    /// that `r` spans (and the clip does not cut short); none when it widens nothing.
    std::optional<Clip> bleedClip(const PixelRect& r) const;
    /// A screen's opaque picture drawn at `at` continued into the bars: copies of it mirrored
    /// at each edge.
    void bleedPicture(SDL_Texture* texture, const ArtLibrary::Picture& p, const SDL_Rect& at);
    /// A rectangle of one colour, blended unless the colour is opaque.
    void fill(const SDL_Rect& r, const SDL_Color& c);
    /// Copies `texture` (all of it, or `src`) to `dst`. While recording, notes what it would
    /// touch and cover instead (as fill() does).
    void put(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst);
    void touched(const SDL_FRect& r);
    Occlusion::Box clipped(const Occlusion::Box& box) const;

    bool pushClip(const PixelRect& r);
    void popClip();
    void applyClip();
    /// `texture` (an opaque picture) scaled once to `w` x `h` pixels, or nullptr when the
    /// renderer cannot make one: scaling a screen-sized picture every frame is most of a
    /// software-rendered frame, copying it 1 : 1 is a fraction.
    /// `flip`: SDL_RendererFlip bits, the copy mirrored so.
    SDL_Texture* scaledCopy(SDL_Texture* texture, int w, int h, int flip = 0);

    // Keyed by the source texture: the art library's pictures live as long as the renderer.
    struct Scaled {
        SDL_Texture* source = nullptr;
        int w = 0, h = 0;
        int flip = 0;
        sdl::Texture copy;
    };

    SDL_Renderer& renderer_;
    ArtLibrary& art_;
    TextCache& text_;
    CanvasView view_{0, 0};
    double now_ = 0;
    std::vector<Clip> clips_;
    int scrollDepth_ = 0;  // scroll views around the object being drawn
    std::vector<ParticleTrack> tracks_;
    std::uint32_t starts_ = 0;    // particle effects started so far: each gets its own seed
    std::vector<Scaled> scaled_;  // the few large backdrops last drawn, newest last
    static constexpr std::size_t kNoVisit = static_cast<std::size_t>(-1);
    // The picture up to the last object drawn over the whole canvas (a panel's shade over the
    // menu, a screen's backdrop), kept in a texture while what it shows stays the same, and
    // copied 1 : 1 instead of drawn.
    struct Layer {
        sdl::Texture texture;
        int w = 0, h = 0;
        std::uint64_t signature = 0;  // of what the texture shows
        std::uint64_t seen = 0;       // of the layer as it was last frame
    };
    Layer layer_;
    std::vector<std::uint64_t> visitSignatures_;  // by visit: what the visits up to it draw
    std::optional<std::size_t> layerEnd_;         // the layer's last visit, this frame
    std::size_t drawFrom_ = 0;                    // the visits drawn in this walk
    std::size_t drawTo_ = kNoVisit;
    Occlusion occlusion_;
    bool shortcuts_ = true;
    bool recording_ = false;  // the walk that records what hides what (draw())
    bool preparing_ = false;  // prepare()'s walk: nothing drawn or recorded
    bool prepared_ = false;
    bool screenChanged_ = true;
    std::uint64_t lastScreen_ = 0;  // the signature of the layer of the last draw()
    bool passMadeSomething_ = false;
    int passes_ = 0;  // whole passes since unprepared()
    static constexpr int kMostPasses = 3;
    std::size_t prepareFrom_ = 0;  // prepare()'s visit to go on from
    std::size_t scaledMade_ = 0;   // scaled copies made so far
    double prepareDeadline_ = 0;   // steady-clock ms
    std::size_t visits_ = 0;       // objects visited so far in this walk
    std::size_t visit_ = 0;        // the one being drawn
};

}  // namespace lettrail
