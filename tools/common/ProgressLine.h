#pragma once
// ProgressLine: a tool's progress on a terminal, one line redrawn in place ("dataTR.json: 312 of
// 750 levels"), wiped when the work is done; silent when the stream is not a terminal, so logs
// and piped output stay clean and byte for byte the same.

#include <cstddef>
#include <string>

#include "common/ForkedWork.h"

namespace lettrail {

class ProgressLine {
public:
    /// Progress of `what` ("dataTR.json") on the standard error, if that is a terminal.
    explicit ProgressLine(std::string what);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// Draws `done` of `count` `unit`; redraws only when the whole percent changes.
    void show(std::size_t done, std::size_t count, const char* unit = "levels");

    /// show() as a ForkedWork progress callback; this object must outlive its use.
    ForkedWork::Progress callback();

private:
    std::string what_;
    bool terminal_;
    int shownPercent_ = -1;
    bool drawn_ = false;
};

}  // namespace lettrail
