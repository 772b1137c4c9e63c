#pragma once
// FontMetrics: how wide and how tall the letters of one font face are, in ems (the font size is
// one em). Text layout asks nothing else of a font, so the window, the simulator and the tests
// lay text out alike from the same numbers, and a test can hand the layout a font of its own.

namespace lettrail {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    /// How far the pen moves after `letter` (a code point), ems. A letter the face lacks
    /// measures as the face's missing-letter box, the one that would be drawn for it.
    virtual float advance(char32_t letter) const = 0;
    /// Extra pen movement between `left` and `right` set next to each other, ems (negative
    /// pulls them together).
    virtual float kerning(char32_t left, char32_t right) const = 0;
    /// From the top of a line to its baseline, ems.
    virtual float ascent() const = 0;
    /// From one line's top to the next one's, ems.
    virtual float lineHeight() const = 0;
};

}  // namespace lettrail
