#pragma once
// CurvePicture: the content report's curves as a PNG picture, for a designer who would rather
// look than read: one panel per figure (board cells, words a level, letters a word, bent words,
// words traceable at the start, words met before, category gap, clued words), islands from left
// to right, the island means as a line and, where it matters, the island's worst level as a
// second line in orange. Labels are drawn with stb_easy_font, so the picture needs no font file
// and is the same on every machine.

#include <filesystem>

#include "common/ContentReport.h"
#include "platform/Result.h"

namespace lettrail {

class CurvePicture {
public:
    CurvePicture() = delete;

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 760;

    /// Draws the curves of `figures` to `file` (its folder is made); fails naming the file when
    /// it cannot be written.
    static Status draw(const ContentFigures& figures, const std::filesystem::path& file);
};

}  // namespace lettrail
