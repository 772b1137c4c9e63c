/*
 * Walks an object tree, lays out its labels and judges which of them a player can read. The walk
 * starts at the topmost ancestor, since scroll views, hidden parents and covers outside the
 * surveyed part matter too. It numbers objects in drawing order and gathers labels and covering
 * rectangles; labels are judged only when it is done, as what covers a label comes later in the
 * walk. Scrolling is accounted for by a shift added to positions, so no object is changed.
 */
#include "platform/LabelSurvey.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/FontSet.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/ScrollPlacement.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"

namespace lettrail {

namespace {

// The key picture is sliced with corners of this share of the rectangle's height, unless half
// the width is less; the face's insets shrink with the corners.
constexpr float kKeyCorner = 60.0f / 128;
// A cover this large along both sides (UI units) is a panel, not a strip, plate or key.
constexpr float kPanelSide = 400;

// Sizes are taken without sign, so a mirrored object still has left below right and bottom below
// top.
CanvasEdges edgesAt(Vec2 centre, Vec2 size) {
    const float w = std::abs(size.x) / 2, h = std::abs(size.y) / 2;
    return {centre.x - w, centre.y - h, centre.x + w, centre.y + h};
}

bool intersect(CanvasEdges& a, const CanvasEdges& b) {
    a = {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
         std::min(a.top, b.top)};
    return a.left < a.right && a.bottom < a.top;
}

// Pictures that hide what is under them wherever their rectangle is (panels, plates, keys, the
// promotion's banner); icons and glyphs are mostly transparent and are not counted.
bool coversItsRect(const GameObject& o) {
    const ImagePart* image = o.image();
    if (!image || !o.rect() || image->color.a < 0.5f) return false;
    const std::string& p = image->picture;
    return p.empty() || p == "ui.panel" || p == "ui.round" || p == "button" || p == "field" ||
           p == "promoBanner";
}

struct Cover {
    const GameObject* object;
    std::size_t order;
    CanvasEdges edges;
};

struct Found {
    SurveyedLabel label;
    std::size_t order;
    bool inScroll;
    CanvasEdges visible;  // the innermost scroll view's visible part, when inScroll
    std::string view;
    Vec2 shift;  // what placing the scroll views adds to the label's and its key's positions
};

struct Walk {
    const GameObject& root;
    const FontSet& fonts;
    bool withHidden;
    std::vector<Found> found;
    std::vector<Cover> covers;
    std::size_t order = 0;
    std::string prefix;

    // `shift`: what placing the scroll views above adds to world positions.
    void visit(const GameObject& o, bool shown, bool inside, const std::string& path, Vec2 shift,
               bool inScroll, CanvasEdges visible, const std::string& view) {
        if (o.isDestroyed()) return;
        // `shown` is handed down, so an inactive object hides its whole subtree; without
        // `withHidden` the walk stops there.
        shown = shown && o.activeSelf();
        inside = inside || &o == &root;
        if (!shown && !withHidden) return;
        ++order;
        const Vec2 world = o.worldPosition();
        const Vec2 at{world.x + shift.x, world.y + shift.y};
        if (shown && coversItsRect(o)) covers.push_back({&o, order, edgesAt(at, o.worldSize())});
        if (const TextPart* t = o.text(); inside && t && !t->text.empty()) {
            const Vec2 box = LabelSurvey::boxOf(o);
            SurveyedLabel l{path, &o, box, TextLayout::fit(fonts.face(t->bold), *t, box), shown};
            if (!l.laid.lines.empty()) {
                const float scale = std::abs(o.worldScale().y);
                // Starting from the opposite edges lets the lines set both: lines at x 10, 50
                // wide, and at x 20, 30 wide, give 10 and 60.
                float left = box.x, right = 0;
                for (const LaidOutLine& line : l.laid.lines) {
                    left = std::min(left, line.x);
                    right = std::max(right, line.x + line.width);
                }
                const float top = l.laid.lines.front().top;
                // With a box 40 high, scale 2 and the label at y 100, lines from 5 to 35 land
                // between 70 and 130.
                const float bottom = top + l.laid.height();
                // The box's units from its top-left corner, y down, to world units, y up.
                l.ink = {at.x + (left - box.x / 2) * scale, at.y - (bottom - box.y / 2) * scale,
                         at.x + (right - box.x / 2) * scale, at.y - (top - box.y / 2) * scale};
            }
            found.push_back({std::move(l), order, inScroll, visible, view, shift});
        }
        // From here down the visible part is this view's rectangle, cut to that of any view around
        // it. The view's own label was recorded above and keeps the outer limits.
        if (o.scrollView() && shown) {
            CanvasEdges mine = edgesAt(at, o.worldSize());
            if (inScroll) intersect(mine, visible);
            visible = mine;
            inScroll = true;
        }
        const GameObject* content = o.scrollView() ? scroll::contentOf(o) : nullptr;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const GameObject& child = *o.child(i);
            Vec2 childShift = shift;
            std::string childView = view;
            if (&child == content) {
                // Only the content moves, by the gap between its scrolled and its present place in
                // world units: 300 up at scale 0.5 adds 150 for everything below it. Other
                // children keep the shift they came with.
                const Vec2 placed = scroll::placedContent(o, child);
                const Vec2 s = o.worldScale();
                const Vec2 now = child.localPosition();
                childShift = {shift.x + (placed.x - now.x) * s.x,
                              shift.y + (placed.y - now.y) * s.y};
                childView = path;
            }
            std::string childPath;
            // The surveyed object itself is named by the prefix alone, its children by name after
            // it; outside it paths stay empty.
            if (inside) {
                childPath = path.empty() ? child.name() : path + "/" + child.name();
            } else if (&child == &root) {
                childPath = prefix;
            }
            visit(child, shown, inside, childPath, childShift, inScroll, visible, childView);
        }
    }
};

bool isAncestor(const GameObject* a, const GameObject* of) {
    for (const GameObject* up = of->parent(); up; up = up->parent())
        if (up == a) return true;
    return false;
}

// Settles `seen` and the clashes of one label: first the scroll view, then covers and overlays,
// last the key. Hidden labels and those without lines are left unseen.
void judge(Found& f, const std::vector<Cover>& covers, const std::vector<DrawnOver>& over) {
    SurveyedLabel& l = f.label;
    if (!l.shown || l.laid.lines.empty()) return;
    l.seen = true;
    if (f.inScroll) {
        if (!f.visible.overlaps(l.ink)) {
            l.seen = false;
            return;
        }
        if (!f.visible.holds(l.ink)) l.clashes.push_back("cut by the scroll view " + f.view);
    }
    // Kept apart until the covers are through, since a later one may hide the label whole and void
    // them.
    std::vector<std::string> under;
    // Returns false once the label is hidden, which ends the search. A strip 900 by 120 over half
    // the letters is a clash; a 400 by 400 panel over the same half hides the label.
    auto overIt = [&](const CanvasEdges& e, const std::string& name) {
        if (!e.overlaps(l.ink)) return true;
        // A panel over part of a screen puts that screen behind it: the player reads the panel.
        const bool panel = e.right - e.left >= kPanelSide && e.top - e.bottom >= kPanelSide;
        if (panel || e.holds(l.ink, 0)) {
            l.seen = false;
            return false;
        }
        under.push_back("under " + name);
        return true;
    };
    for (const Cover& c : covers) {
        if (c.order <= f.order || c.object == l.object || isAncestor(l.object, c.object)) continue;
        if (!overIt(c.edges, c.object->name())) break;
    }
    for (const DrawnOver& d : over) {
        if (!l.seen) break;
        overIt(d.edges, d.name);
    }
    if (!l.seen) {
        l.clashes.clear();
        return;
    }
    l.clashes.insert(l.clashes.end(), under.begin(), under.end());
    // The key a caption sits on: its nearest ancestor with a picture.
    const GameObject* key = l.object->parent();
    // Stops at the first picture, key or not: a caption on a plate inside a key is not held to the
    // key's face.
    while (key && !key->image())
        key = key->parent();
    if (key && LabelSurvey::isKey(*key) && key->rect()) {
        const Vec2 size = key->worldSize();
        const float w = std::abs(size.x), h = std::abs(size.y);
        // A key 200 by 128 keeps the full insets: 8 at each side, 6 above, 17.84 below. At 60 by
        // 128 half the width is 30 of the 60 the corners want, so `k` is 64 and the insets halve.
        const float k = std::min(1.0f, w / 2 / (h * kKeyCorner)) * h;
        // Keys inside a scroll view move with it, as the label does.
        const Vec2 at = key->worldPosition();
        CanvasEdges face = edgesAt({at.x + f.shift.x, at.y + f.shift.y}, size);
        face = {face.left + LabelSurvey::kKeyFaceSide * k,
                face.bottom + LabelSurvey::kKeyFaceBottom * k,
                face.right - LabelSurvey::kKeyFaceSide * k,
                face.top - LabelSurvey::kKeyFaceTop * k};
        if (!face.holds(l.ink)) l.clashes.push_back("outside the face of " + key->name());
    }
}

}  // namespace

Vec2 LabelSurvey::boxOf(const GameObject& label) {
    const float scale = std::abs(label.worldScale().y);
    // A label scaled flat gets an empty box rather than a division by zero.
    if (scale <= 0) return {0, 0};
    // Both sides are divided by the vertical scale: 300 by 60 at 0.5 gives 600 by 120.
    const Vec2 size = label.worldSize();
    return {std::abs(size.x) / scale, std::abs(size.y) / scale};
}

std::vector<DrawnOver> LabelSurvey::drawnOver(Engine& engine) {
    const auto* ads = dynamic_cast<const SimulatedAdMediationSdk*>(&engine.adMediation());
    Scene* scene = engine.scenes().activeScene();
    const GameObject* canvas = scene ? scene->find("Canvas") : nullptr;
    // Empty with another ad service, a hidden banner or no Canvas. The banner runs the Canvas's
    // full width along its bottom edge.
    if (!ads || !ads->bannerShown() || !canvas) return {};
    const CanvasEdges c = edgesAt(canvas->worldPosition(), canvas->worldSize());
    return {
        DrawnOver{"the banner",
                  {c.left, c.bottom, c.right, c.bottom + SimulatedAdMediationSdk::kBannerHeight}}};
}

bool LabelSurvey::isKey(const GameObject& o) {
    const ImagePart* image = o.image();
    if (!image || image->gradient || !o.rect()) return false;
    // The key picture is enough by itself; a plain colour needs a button that is not also a slider
    // or an input field.
    if (image->picture == "button") return true;
    return image->picture.empty() && o.button() && !o.slider() && !o.inputField();
}

std::vector<SurveyedLabel> LabelSurvey::of(const GameObject& root, const FontSet& fonts,
                                           bool withHidden, const std::string& prefix,
                                           const std::vector<DrawnOver>& over) {
    const GameObject* top = &root;
    while (top->parent())
        top = top->parent();
    Walk walk{root, fonts, withHidden, {}, {}, 0, prefix};
    walk.visit(*top, true, false, top == &root ? prefix : std::string(), {0, 0}, false, {}, "");
    std::vector<SurveyedLabel> out;
    out.reserve(walk.found.size());
    for (Found& f : walk.found) {
        judge(f, walk.covers, over);
        out.push_back(std::move(f.label));
    }
    return out;
}

}  // namespace lettrail
