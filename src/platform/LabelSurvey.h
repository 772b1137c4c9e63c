#pragma once
// LabelSurvey: every label of an object tree laid out as the window lays it out, with the box
// it is laid out in. The simulator prints it and the tests hold each label to its box, so what
// they measure is what a player sees.

#include <string>
#include <vector>

#include "platform/TextLayout.h"
#include "platform/Vec2.h"

namespace lettrail {

class FontSet;
class GameObject;

struct SurveyedLabel {
    std::string path;  ///< names from the surveyed object down, joined by "/"
    const GameObject* object = nullptr;
    Vec2 box;  ///< the label's own units: its rectangle as shown, before its world scale
    LaidOutText laid;
    bool shown = false;  ///< the label and everything above it are active
};

class LabelSurvey {
public:
    LabelSurvey() = delete;

    /// Every label with text at or below `root`, in drawing order; hidden ones (an inactive
    /// label or parent) too when `withHidden`. Paths start with `prefix` ("Canvas/panels").
    static std::vector<SurveyedLabel> of(const GameObject& root, const FontSet& fonts,
                                         bool withHidden, const std::string& prefix = "");

    /// The box a label is laid out in: its rectangle as the world shows it, divided by the
    /// vertical world scale that its font size is drawn at.
    static Vec2 boxOf(const GameObject& label);
};

}  // namespace lettrail
