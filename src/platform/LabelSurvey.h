#pragma once
// LabelSurvey: every label of an object tree laid out as the window lays it out, with the box
// it is laid out in and where its letters land on the canvas. The simulator prints it and the
// tests hold each label to its box, so what they measure is what a player sees.
//
// Beyond its own box, a label seen by the player is held to three things, each a clash:
//  - the face of the key it is a caption of (a button drawn with the key picture, or a plain
//    coloured button): the key's lip and shadow below the face are no place for letters;
//  - what is drawn over it (the bottom banner, a key, a plate, a field): partly under it is a
//    clash, wholly under it is a label not seen; a panel (400 units or more each way) over any
//    part of it puts it behind that panel, not seen either;
//  - the visible part of the scroll view it is in, with the content placed where the view's
//    normalized position puts it: partly outside is a clash, wholly outside is not seen.
// Scroll views are read, never moved.

#include <string>
#include <vector>

#include "platform/TextLayout.h"
#include "platform/Vec2.h"

namespace lettrail {

class Engine;
class FontSet;
class GameObject;

/// A rectangle on the canvas: world UI units, y up.
struct CanvasEdges {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool overlaps(const CanvasEdges& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    /// True when `o` lies inside, give or take `slack` units.
    bool holds(const CanvasEdges& o, float slack = 0.5f) const {
        return o.left >= left - slack && o.bottom >= bottom - slack && o.right <= right + slack &&
               o.top <= top + slack;
    }
};

/// Something drawn over the scene that is not one of its objects (the ad service's banner).
struct DrawnOver {
    std::string name;
    CanvasEdges edges;
};

struct SurveyedLabel {
    std::string path;  ///< names from the surveyed object down, joined by "/"
    const GameObject* object = nullptr;
    Vec2 box;  ///< the label's own units: its rectangle as shown, before its world scale
    LaidOutText laid;
    bool shown = false;  ///< the label and everything above it are active
    /// Where its letters are drawn, scroll views placed (empty when it has no lines).
    CanvasEdges ink;
    /// Shown and neither wholly under something drawn over it nor scrolled out of view.
    bool seen = false;
    /// How a seen label is cut: "outside the face of KEY", "under OBJECT", "cut by the scroll
    /// view VIEW".
    std::vector<std::string> clashes;
};

class LabelSurvey {
public:
    LabelSurvey() = delete;

    /// The face of a key, inset from its rectangle by these fractions of the rectangle's
    /// height (the window's key picture paints its face so).
    static constexpr float kKeyFaceSide = 8.0f / 128;
    static constexpr float kKeyFaceTop = 6.0f / 128;
    static constexpr float kKeyFaceBottom = 17.84f / 128;

    /// Every label with text at or below `root`, in drawing order; hidden ones (an inactive
    /// label or parent) too when `withHidden`. Paths start with `prefix` ("Canvas/panels").
    /// `over` lists what is drawn over the whole scene besides its objects.
    static std::vector<SurveyedLabel> of(const GameObject& root, const FontSet& fonts,
                                         bool withHidden, const std::string& prefix = "",
                                         const std::vector<DrawnOver>& over = {});

    /// The box a label is laid out in: its rectangle as the world shows it, divided by the
    /// vertical world scale that its font size is drawn at.
    static Vec2 boxOf(const GameObject& label);

    /// What `engine`'s ad service draws over the scene: the simulated banner while it shows.
    static std::vector<DrawnOver> drawnOver(Engine& engine);

    /// True when `o` is drawn as a key: the key picture, or a plain colour on a button.
    static bool isKey(const GameObject& o);
};

}  // namespace lettrail
