#pragma once
// FontSet: the two faces every label is set in, regular and bold (DejaVu Sans from Debian's
// fonts-dejavu-core). The window draws with them and the simulator and the tests measure with
// them, so what is measured is what is drawn.

#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/TrueTypeFont.h"

namespace lettrail {

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FontSet {
public:
    /// Reads both faces; fails naming the file that cannot be read.
    static Result<std::unique_ptr<FontSet>> open(const FontFiles& files = {});

    const TrueTypeFont& face(bool bold) const { return bold ? *bold_ : *regular_; }

private:
    FontSet(std::unique_ptr<TrueTypeFont> regular, std::unique_ptr<TrueTypeFont> bold)
        : regular_(std::move(regular)), bold_(std::move(bold)) {}

    std::unique_ptr<TrueTypeFont> regular_;
    std::unique_ptr<TrueTypeFont> bold_;
};

}  // namespace lettrail
