#pragma once
// TextLayout: where the lines of a label go inside its box, the same way in every frontend. All
// lengths are the box's own units (a label's UI units before any scale), so a layout made on the
// canvas holds at every window size: the window only scales it.
//
// The rules, in order:
//  - Lines break at "\n" and, when a line is too wide, at word boundaries only: at blanks (a
//    no-break space joins its neighbours) and after a hyphen or dash inside a word. A word is
//    never cut in two.
//  - When the text does not fit at its size (a line wider than the box, or the lines taller than
//    it), the size goes down in steps of one unit until it fits, but not below the minimum size
//    (at most a hundred steps: a wider range is crossed in larger ones).
//  - At the minimum size, a word still wider than the box keeps what fits of its start and ends
//    in "…"; lines the box has no room for are left out, and the last line shown ends in "…".
//  - When a single line at the minimum size is taller than the box, that one line is shown and
//    the layout says it overflows: only then does text leave its box.
// Lines broken for want of width are made as even as the same number of lines allows. Letters
// are code points and each is measured on its own; blanks at the ends of a line take no width. The
// lines are centred vertically as a block and aligned horizontally one by one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ObjectParts.h"
#include "platform/Vec2.h"

namespace lettrail {

class FontMetrics;

/// One line of a laid-out text, in the box's units from the box's top-left corner (y down).
struct LaidOutLine {
    std::string text;  ///< UTF-8, without the blanks around it
    float x = 0;       ///< where the pen starts
    float top = 0;     ///< the line's top; its baseline is ascent() * size below
    float width = 0;
};

struct LaidOutText {
    float size = 0;        ///< the em chosen, between the minimum size and the label's size
    float lineHeight = 0;  ///< from one line's top to the next
    std::vector<LaidOutLine> lines;
    bool ellipsised = false;  ///< letters or lines were left out for want of room
    bool overflows = false;   ///< one line at the minimum size is taller than the box

    /// The widest line.
    float width() const;
    /// All the lines.
    float height() const { return lineHeight * static_cast<float>(lines.size()); }
    /// True when every letter shows and nothing leaves the box.
    bool fits() const { return !ellipsised && !overflows; }
};

struct TextStyle {
    float size = 32;     ///< the em wanted, box units
    float minSize = 24;  ///< the smallest em it may shrink to (at most size)
    TextAlign align = TextAlign::Center;
};

class TextLayout {
public:
    TextLayout() = delete;

    /// The lines of UTF-8 `text` in a box of `box` units (width, height), set in `font`.
    static LaidOutText fit(const FontMetrics& font, std::string_view text, const TextStyle& style,
                           Vec2 box);

    /// A label's layout in its own rectangle (width, height), by its size, minimum and
    /// alignment.
    static LaidOutText fit(const FontMetrics& font, const TextPart& label, Vec2 box);

    /// The minimum size of a label: its own minSize when it sets one, else 60 % of its size but
    /// not below 24 units (a third of that is still 8 pixels on a 360-pixel-wide phone), and
    /// never above its size.
    static float minSizeOf(const TextPart& label);

    /// The width of one line of UTF-8 `text` in ems, kerning included.
    static float measure(const FontMetrics& font, std::string_view text);

    /// The letter that ends a shortened line.
    static constexpr char32_t kEllipsis = U'\u2026';
};

}  // namespace lettrail
