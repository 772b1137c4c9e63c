/*
 * Walks an object tree depth first, a parent before its children, and lays out each non-empty text
 * in its box. of() starts the walk with the active state of everything above the root; visit()
 * carries that state and the path down.
 */
#include "platform/LabelSurvey.h"

#include <cmath>

#include "platform/FontSet.h"
#include "platform/GameObject.h"

namespace lettrail {

namespace {

void visit(const GameObject& o, const FontSet& fonts, bool withHidden, bool shown,
           const std::string& path, std::vector<SurveyedLabel>& out) {
    if (o.isDestroyed()) return;
    shown = shown && o.activeSelf();
    // An inactive object hides everything below it, so the whole subtree can be skipped here.
    if (!shown && !withHidden) return;
    if (const TextPart* t = o.text(); t && !t->text.empty()) {
        const Vec2 box = LabelSurvey::boxOf(o);
        out.push_back(
            SurveyedLabel{path, &o, box, TextLayout::fit(fonts.face(t->bold), *t, box), shown});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& child = *o.child(i);
        visit(child, fonts, withHidden, shown,
              path.empty() ? child.name() : path + "/" + child.name(), out);
    }
}

}  // namespace

Vec2 LabelSurvey::boxOf(const GameObject& label) {
    // A 200 by 50 world rectangle at vertical scale 2 gives a 100 by 25 box: the width is divided
    // by the y scale too. Zero scale returns early to avoid dividing by it.
    const float scale = std::abs(label.worldScale().y);
    if (scale <= 0) return {0, 0};
    const Vec2 size = label.worldSize();
    return {std::abs(size.x) / scale, std::abs(size.y) / scale};
}

std::vector<SurveyedLabel> LabelSurvey::of(const GameObject& root, const FontSet& fonts,
                                           bool withHidden, const std::string& prefix) {
    std::vector<SurveyedLabel> out;
    bool shown = true;
    for (const GameObject* up = root.parent(); up; up = up->parent())
        shown = shown && up->activeSelf();
    visit(root, fonts, withHidden, shown, prefix, out);
    return out;
}

}  // namespace lettrail
