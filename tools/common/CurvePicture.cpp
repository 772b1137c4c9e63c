/*
 * Draws a content report's island figures as one picture of eight small charts and writes it as a
 * PNG. CurvePicture::draw turns the figures into panels, one value per island in each series, then
 * drawPanel scales each panel to its own values and paints it. All painting ends in Canvas::fill,
 * which clips to the picture, so lines, text and digits need no bounds checks of their own. A
 * negative value means "nothing here" throughout: such an island gets no mark and such a limit no
 * line.
 */
#include "common/CurvePicture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace lettrail {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour kBackground = {255, 255, 255};
constexpr Colour kInk = {40, 40, 40};
constexpr Colour kGridLine = {225, 225, 225};
// The heading written by draw() names these three colours in words (blue, orange, red), so a
// change here needs one there.
constexpr Colour kMean = {30, 100, 200};
constexpr Colour kWorst = {230, 120, 20};
constexpr Colour kLimit = {200, 30, 30};

// Columns times rows must cover the number of panels that panels() returns. A ninth panel would
// land in a third row, below the picture's edge, and be clipped away.
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kTop = 50;
constexpr int kMargin = 16;
constexpr int kTextScale = 2;

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        fill(0, 0, width, height, kBackground);
    }

    // The ranges are half-open: x1 and y1 are not painted. Corners outside the picture are clamped
    // to its edge, and a range that is empty or reversed paints nothing.
    void fill(int x0, int y0, int x1, int y1, Colour colour) {
        x0 = std::clamp(x0, 0, width_);
        x1 = std::clamp(x1, 0, width_);
        y0 = std::clamp(y0, 0, height_);
        y1 = std::clamp(y1, 0, height_);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t at =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)) *
                    3;
                pixels_[at] = colour[0];
                pixels_[at + 1] = colour[1];
                pixels_[at + 2] = colour[2];
            }
        }
    }

    // A line `thickness` pixels wide, in whole-pixel steps.
    void line(double x0, double y0, double x1, double y1, Colour colour, int thickness) {
        // One step more than the longer axis distance keeps neighbouring points less than a pixel
        // apart, so the line has no holes. It also keeps the divisor at 1 or more when both ends
        // coincide.
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // The square starts half a thickness before the point: thickness 1 paints the pixel
            // itself, thickness 2 the pixel and the one before it on both axes.
            fill(x - thickness / 2, y - thickness / 2, x - thickness / 2 + thickness,
                 y - thickness / 2 + thickness, colour);
        }
    }

    // stb_easy_font draws each glyph stroke as a quad of axis-aligned corners.
    void text(int x, int y, const std::string& words, Colour colour) {
        // The font needs roughly 270 bytes a character and drops what doesn't fit, so 300 leaves
        // some room.
        std::vector<char> buffer(words.size() * 300 + 64);
        // The font function takes a writable, null-terminated string, hence the copy with its own
        // terminator.
        std::vector<char> copy(words.begin(), words.end());
        copy.push_back('\0');
        const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                              static_cast<int>(buffer.size()));
        for (int q = 0; q < quads; ++q) {
            float corners[4][2];
            for (int v = 0; v < 4; ++v) {
                // Each vertex takes 16 bytes: x, y and z as floats, then four colour bytes. Only x
                // and y are used, and they are copied out bytewise because the buffer holds plain
                // chars.
                const char* vertex = buffer.data() + (q * 4 + v) * 16;
                std::copy(vertex, vertex + sizeof(float), reinterpret_cast<char*>(&corners[v][0]));
                std::copy(vertex + sizeof(float), vertex + 2 * sizeof(float),
                          reinterpret_cast<char*>(&corners[v][1]));
            }
            // Three corners of an axis-aligned rectangle already hold both extremes of each axis,
            // so the fourth isn't looked at.
            const float left = std::min({corners[0][0], corners[1][0], corners[2][0]});
            const float right = std::max({corners[0][0], corners[1][0], corners[2][0]});
            const float top = std::min({corners[0][1], corners[1][1], corners[2][1]});
            const float bottom = std::max({corners[0][1], corners[1][1], corners[2][1]});
            fill(x + static_cast<int>(left * kTextScale), y + static_cast<int>(top * kTextScale),
                 x + static_cast<int>(right * kTextScale),
                 y + static_cast<int>(bottom * kTextScale), colour);
        }
    }

    // Numbers in a plain 3x5 font: stb_easy_font's slashed zero reads as a 6 or an E when small.
    void digits(int x, int y, const std::string& number, Colour colour) {
        // Rows top to bottom, three bits each, the left column the highest bit.
        constexpr std::array<std::array<int, 5>, 10> kDigits = {{{7, 5, 5, 5, 7},
                                                                 {2, 6, 2, 2, 7},
                                                                 {7, 1, 7, 4, 7},
                                                                 {7, 1, 7, 1, 7},
                                                                 {5, 5, 7, 1, 1},
                                                                 {7, 4, 7, 1, 7},
                                                                 {7, 4, 7, 5, 7},
                                                                 {7, 1, 1, 1, 1},
                                                                 {7, 5, 7, 5, 7},
                                                                 {7, 5, 7, 1, 7}}};
        constexpr int kDot = 3;  // pixels a font cell
        for (const char c : number) {
            if (c == '.') {
                fill(x, y + 4 * kDot, x + kDot, y + 5 * kDot, colour);
                x += 2 * kDot;
                continue;
            }
            // Other characters, a minus sign included, are dropped without taking up space.
            if (c < '0' || c > '9') continue;
            const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
            for (int r = 0; r < 5; ++r) {
                for (int b = 0; b < 3; ++b) {
                    // The mask runs 4, 2, 1 from the left column to the right, so a row value of 6
                    // fills the left and middle cells.
                    if (rows[static_cast<std::size_t>(r)] & (4 >> b)) {
                        fill(x + b * kDot, y + r * kDot, x + (b + 1) * kDot, y + (r + 1) * kDot,
                             colour);
                    }
                }
            }
            // Three cells of glyph and one of space: a digit is 9 pixels wide and 15 high, and the
            // next one starts 12 further on.
            x += 4 * kDot;
        }
    }

    bool write(const std::filesystem::path& file) const {
        return stbi_write_png(file.string().c_str(), width_, height_, 3, pixels_.data(),
                              width_ * 3) != 0;
    }

private:
    int width_;
    int height_;
    // Rows from the top down, three bytes a pixel in red, green, blue order, with no padding
    // between rows; write() passes the matching stride.
    std::vector<std::uint8_t> pixels_;
};

struct Series {
    std::vector<double> mean;
    std::vector<double> worst;  // empty: none drawn
};

struct Panel {
    std::string title;
    Series series;
    double limit = -1;  // a rule's bound, drawn as a red line; -1 none
};

// Gives 0 for an empty whole instead of dividing by zero. The scale comes first, so the division
// is not an integer one: 3 of 8 at scale 100 gives 37.5.
double ratio(int part, int whole, double scale) {
    return whole > 0 ? scale * part / whole : 0.0;
}

std::string number(double value) {
    char buffer[32];
    // Grid values are quarters of a round top (1.25, 37.5): as many decimals as they have.
    const int decimals = value == std::floor(value)             ? 0
                         : value * 10 == std::floor(value * 10) ? 1
                                                                : 2;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The index decides the place in the picture: 0 to 3 fill the upper row, 4 to 7 the lower. Titles,
// limits and values are matched by that index alone, so moving a panel means changing all of them.
std::vector<Panel> panels(const ContentFigures& figures) {
    std::vector<Panel> out(8);
    out[0].title = "board cells";
    out[1].title = "words a level";
    out[2].title = "letters a word";
    out[3].title = "bent words %";
    out[4].title = "traceable at start (worst)";
    out[5].title = "words met before %";
    out[6].title = "category gap (closest)";
    out[7].title = "clued words % (mixed levels)";
    out[4].limit = 2;
    // The gap counts levels back, not the levels between: a category played in level 1 and again
    // in level 7 has five others between and a gap of 6, the smallest the rule allows.
    out[6].limit = ContentReport::kCategoryGap + 1;
    for (const IslandFigures& island : figures.islands) {
        out[0].series.mean.push_back(ratio(island.cells, island.levels, 1));
        out[1].series.mean.push_back(ratio(island.words, island.levels, 1));
        out[2].series.mean.push_back(ratio(island.letters, island.words, 1));
        out[3].series.mean.push_back(ratio(island.bent, island.words, 100));
        out[4].series.mean.push_back(ratio(island.traceable, island.levels, 1));
        out[4].series.worst.push_back(island.fewestTraceable);
        out[5].series.mean.push_back(ratio(island.met, island.words, 100));
        out[6].series.mean.push_back(island.closestCategory);  // -1: none came back
        out[7].series.mean.push_back(ratio(island.clued, island.words, 100));
        out[7].series.worst.push_back(ratio(island.mixedClueLevels, island.levels, 100));
    }
    return out;
}

// The smallest of 1, 2, 2.5, 5 times a power of ten at or above `value`, so the four grid
// lines fall on round numbers.
double niceTop(double value) {
    // The logarithm needs a positive value. A panel with only zeros, or with no values and no
    // limit, gets a top of 1, so drawPanel never divides by zero.
    if (value <= 0) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    // For 37 the power is 10 and the steps try 10, 20, 25 and 50; 50 is the first to reach it,
    // with grid lines at 12.5, 25 and 37.5 between.
    for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (step * power >= value) return step * power;
    }
    return 10 * power;
}

void drawPanel(Canvas& canvas, const Panel& panel, int x0, int y0, int width, int height) {
    canvas.text(x0, y0, panel.title, kInk);
    const int left = x0 + 40, right = x0 + width - 24, top = y0 + 26, bottom = y0 + height - 24;
    // Starting from the limit keeps the red line inside the chart even when every value lies below
    // it; a limit of -1 has no effect.
    double top_value = panel.limit;
    for (const double v : panel.series.mean)
        top_value = std::max(top_value, v);
    for (const double v : panel.series.worst)
        top_value = std::max(top_value, v);
    top_value = niceTop(top_value);
    const std::size_t count = panel.series.mean.size();
    auto px = [&](std::size_t i) {
        // A single island sits at the left edge; without this case count - 1 would be a zero
        // divisor. With five islands the third lands halfway.
        return count <= 1 ? left : left + static_cast<double>(right - left) * i / (count - 1);
    };
    // Pixel rows grow downwards, so values are taken off the bottom: 0 lies on it and top_value at
    // the top.
    auto py = [&](double v) { return bottom - (bottom - top) * v / top_value; };

    for (int g = 0; g <= 4; ++g) {
        const double v = top_value * g / 4;
        canvas.line(left, py(v), right, py(v), kGridLine, 1);
        // Moving up 7 centres the 15-pixel digits on the grid line. A number such as 37.5 takes 12
        // + 12 + 6 + 9 = 39 pixels, just within the 40 kept free left of the axis.
        canvas.digits(x0, static_cast<int>(py(v)) - 7, number(v), kInk);
    }
    canvas.line(left, top, left, bottom, kInk, 1);
    // Only every fourth island is numbered (1, 5, 9), which leaves room for numbers of two digits.
    for (std::size_t i = 0; i < count; i += 4) {
        canvas.digits(static_cast<int>(px(i)) - 4, bottom + 6, std::to_string(i + 1), kInk);
    }
    if (panel.limit >= 0) canvas.line(left, py(panel.limit), right, py(panel.limit), kLimit, 1);
    // The worst values are painted first, so the mean stays visible where both meet.
    for (const auto& [values, colour] :
         {std::make_pair(&panel.series.worst, kWorst), std::make_pair(&panel.series.mean, kMean)}) {
        for (std::size_t i = 0; i < values->size(); ++i) {
            if ((*values)[i] < 0) continue;  // nothing to show on this island
            const double x = px(i), y = py((*values)[i]);
            canvas.fill(static_cast<int>(x) - 2, static_cast<int>(y) - 2, static_cast<int>(x) + 3,
                        static_cast<int>(y) + 3, colour);
            // Only direct neighbours are joined: values of 8, -1 and 6 give two separate marks
            // with no line across the gap.
            if (i > 0 && (*values)[i - 1] >= 0)
                canvas.line(px(i - 1), py((*values)[i - 1]), x, y, colour, 2);
        }
    }
}

}  // namespace

Status CurvePicture::draw(const ContentFigures& figures, const std::filesystem::path& file) {
    Canvas canvas(kWidth, kHeight);
    canvas.text(kMargin, 14,
                figures.language + ": the levels by island (1 to " +
                    std::to_string(figures.islands.size()) +
                    "); blue the island's mean, orange its worst level, red a rule's bound",
                kInk);
    const std::vector<Panel> all = panels(figures);
    const int width = (kWidth - kMargin) / kColumns, height = (kHeight - kTop) / kRows;
    for (std::size_t p = 0; p < all.size(); ++p) {
        // Panels fill the grid row by row: panel 5 goes to column 1 of row 1, counted from 0.
        const int column = static_cast<int>(p) % kColumns, row = static_cast<int>(p) / kColumns;
        drawPanel(canvas, all[p], kMargin + column * width, kTop + row * height, width - kMargin,
                  height - kMargin);
    }
    std::error_code error;
    // A bare file name has no directory to create. An error here is not reported by itself: if the
    // directory is missing, the write below fails and returns the failure.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (!canvas.write(file)) return Status::failure(file.string() + ": cannot be written");
    return success();
}

}  // namespace lettrail
