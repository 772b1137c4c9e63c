#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/FontMetrics.h"
#include "platform/Utf8.h"

namespace lettrail {

namespace {

// Rounding in the sums must not turn a text that fits exactly into one that does not.
constexpr float kSlack = 1e-3f;
// The most sizes tried for one layout, and the smallest size a label without a usable minimum
// shrinks to (box units).
constexpr float kMaxSteps = 100;
constexpr float kSmallestSize = 1;

bool joins(char32_t c) {
    // No-break spaces are blanks that hold their neighbours together.
    return c == U'\u00A0' || c == U'\u2007' || c == U'\u202F';
}

bool breaksAt(char32_t c) {
    return utf8::isBlank(c) && !joins(c);
}

bool isDash(char32_t c) {
    return c == U'-' || c == U'\u2010' || c == U'\u2013' || c == U'\u2014';
}

// One paragraph (a piece between hard line breaks) with the pen's way through it.
struct Paragraph {
    std::u32string letters;
    std::vector<float> pen;    // ems from the paragraph's start to where letter i is drawn
    std::vector<float> after;  // ... to the pen just past letter i, before any kerning

    Paragraph(std::u32string text, const FontMetrics& font) : letters(std::move(text)) {
        pen.resize(letters.size());
        after.resize(letters.size());
        float at = 0;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (i > 0) at += font.kerning(letters[i - 1], letters[i]);
            pen[i] = at;
            at += font.advance(letters[i]);
            after[i] = at;
        }
    }
    // The width of letters [from, to), ems, with the kerning between them but not around them.
    float width(std::size_t from, std::size_t to) const {
        if (to <= from) return 0;
        return after[to - 1] - pen[from];
    }
};

struct Word {  // letters [begin, end) that stay together
    std::size_t begin, end;
};

std::vector<Word> wordsOf(const std::u32string& s) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && breaksAt(s[i]))
            ++i;
        if (i >= s.size()) break;
        const std::size_t begin = i;
        while (i < s.size() && !breaksAt(s[i])) {
            // A dash between two letters of a word may end a line; the dash stays with the
            // piece before it.
            const bool dashBreak = isDash(s[i]) && i > begin && i + 1 < s.size() &&
                                   !breaksAt(s[i + 1]) && !isDash(s[i + 1]);
            ++i;
            if (dashBreak) break;
        }
        words.push_back(Word{begin, i});
    }
    return words;
}

struct Span {  // one line: letters [begin, end) of a paragraph
    std::size_t paragraph, begin, end;
};

// Greedy lines no wider than `widthEm`; a word wider than that has a line of its own.
std::vector<Span> wrap(const std::vector<Paragraph>& paragraphs,
                       const std::vector<std::vector<Word>>& words, float widthEm) {
    std::vector<Span> lines;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        const std::vector<Word>& ws = words[p];
        if (ws.empty()) {
            lines.push_back(Span{p, 0, 0});
            continue;
        }
        Span line{p, ws[0].begin, ws[0].end};
        for (std::size_t w = 1; w < ws.size(); ++w) {
            if (paragraphs[p].width(line.begin, ws[w].end) <= widthEm + kSlack) {
                line.end = ws[w].end;
            } else {
                lines.push_back(line);
                line = Span{p, ws[w].begin, ws[w].end};
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The longest start of `letters` that, followed by the ellipsis, is no wider than `widthEm`;
// empty when not even the ellipsis fits.
std::u32string shortened(const FontMetrics& font, std::u32string letters, float widthEm) {
    while (!letters.empty()) {
        while (!letters.empty() && breaksAt(letters.back()))
            letters.pop_back();
        std::u32string candidate = letters + TextLayout::kEllipsis;
        if (TextLayout::measure(font, utf8::encode(candidate)) <= widthEm + kSlack) {
            return candidate;
        }
        if (!letters.empty()) letters.pop_back();
    }
    const std::u32string alone(1, TextLayout::kEllipsis);
    if (TextLayout::measure(font, utf8::encode(alone)) <= widthEm + kSlack) return alone;
    return {};
}

}  // namespace

float LaidOutText::width() const {
    float widest = 0;
    for (const LaidOutLine& l : lines)
        widest = std::max(widest, l.width);
    return widest;
}

float TextLayout::measure(const FontMetrics& font, std::string_view text) {
    const Paragraph p(utf8::decode(text), font);
    return p.width(0, p.letters.size());
}

float TextLayout::minSizeOf(const TextPart& label) {
    const float wanted = label.minSize ? *label.minSize : std::max(label.fontSize * 0.6f, 24.0f);
    return std::min(wanted, label.fontSize);
}

LaidOutText TextLayout::fit(const FontMetrics& font, const TextPart& label, Vec2 box) {
    return fit(font, label.text,
               TextStyle{.size = label.fontSize, .minSize = minSizeOf(label), .align = label.align},
               box);
}

LaidOutText TextLayout::fit(const FontMetrics& font, std::string_view text, const TextStyle& style,
                            Vec2 box) {
    LaidOutText out;
    // A size that is no finite positive number draws nothing (and must not hang the search).
    const float size = style.size;
    if (!(size > 0) || !std::isfinite(size) || text.empty()) return out;
    const float minSize =
        style.minSize > 0 ? std::min(style.minSize, size) : std::min(kSmallestSize, size);

    std::vector<Paragraph> paragraphs;
    std::vector<std::vector<Word>> words;
    {
        const std::u32string all = utf8::decode(text);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= all.size(); ++i) {
            if (i < all.size() && all[i] != U'\n') continue;
            std::u32string piece = all.substr(start, i - start);
            if (!piece.empty() && piece.back() == U'\r') piece.pop_back();
            paragraphs.emplace_back(std::move(piece), font);
            words.push_back(wordsOf(paragraphs.back().letters));
            start = i + 1;
        }
    }

    auto fitsAt = [&](float s, std::vector<Span>& lines) {
        lines = wrap(paragraphs, words, box.x / s);
        if (static_cast<float>(lines.size()) * font.lineHeight() * s > box.y + kSlack) return false;
        return std::all_of(lines.begin(), lines.end(), [&](const Span& l) {
            return paragraphs[l.paragraph].width(l.begin, l.end) * s <= box.x + kSlack;
        });
    };

    std::vector<Span> spans;
    float chosen = size;
    bool fitted = box.x > 0 && box.y > 0 && fitsAt(size, spans);
    // Whole steps down from the label's size, then the minimum itself; a range wider than
    // kMaxSteps units is crossed in kMaxSteps larger steps.
    const float step = std::max(1.0f, (size - minSize) / kMaxSteps);
    for (int k = 1; !fitted && box.x > 0 && box.y > 0 && chosen > minSize; ++k) {
        chosen = std::max(size - static_cast<float>(k) * step, minSize);
        fitted = fitsAt(chosen, spans);
    }

    if (fitted && spans.size() > paragraphs.size()) {
        // Lines as even as they can be in as many lines: the narrowest width that needs no more
        // lines than the box's width does ("Bei Ebbe läuft man / hier an der Nordsee", not
        // "Bei Ebbe läuft man hier an der / Nordsee").
        float narrow = 0, wide = box.x / chosen;
        for (int i = 0; i < 16; ++i) {
            const float mid = (narrow + wide) / 2;
            if (wrap(paragraphs, words, mid).size() <= spans.size()) {
                wide = mid;
            } else {
                narrow = mid;
            }
        }
        spans = wrap(paragraphs, words, wide);
    }

    out.size = chosen;
    out.lineHeight = font.lineHeight() * chosen;
    std::vector<std::u32string> shown;
    if (fitted) {
        for (const Span& l : spans) {
            shown.push_back(paragraphs[l.paragraph].letters.substr(l.begin, l.end - l.begin));
        }
    } else {
        if (spans.empty()) spans = wrap(paragraphs, words, box.x > 0 ? box.x / chosen : 0);
        const float widthEm = std::max(box.x, 0.0f) / chosen;
        const std::size_t room =
            static_cast<std::size_t>(std::max(1.0f, std::floor((box.y + kSlack) / out.lineHeight)));
        out.overflows = out.lineHeight > box.y + kSlack;
        for (std::size_t i = 0; i < spans.size() && i < room; ++i) {
            const Span& l = spans[i];
            const Paragraph& p = paragraphs[l.paragraph];
            std::u32string letters = p.letters.substr(l.begin, l.end - l.begin);
            const bool cutShort = i + 1 == room && spans.size() > room;
            if (cutShort || p.width(l.begin, l.end) > widthEm + kSlack) {
                letters = shortened(font, std::move(letters), widthEm);
                out.ellipsised = true;
            }
            shown.push_back(std::move(letters));
        }
        if (box.x <= 0) out.overflows = true;
    }

    const float blockTop = (box.y - out.lineHeight * static_cast<float>(shown.size())) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        LaidOutLine line;
        line.text = utf8::encode(shown[i]);
        line.width = measure(font, line.text) * chosen;
        line.top = blockTop + out.lineHeight * static_cast<float>(i);
        line.x = style.align == TextAlign::Left    ? 0
                 : style.align == TextAlign::Right ? box.x - line.width
                                                   : (box.x - line.width) / 2;
        out.lines.push_back(std::move(line));
    }
    return out;
}

}  // namespace lettrail
