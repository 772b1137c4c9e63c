/*
 * Loads the regular face and then the bold one, stopping at the first that fails with its message,
 * so a FontSet exists only with both faces.
 */
#include "platform/FontSet.h"

namespace lettrail {

Result<std::unique_ptr<FontSet>> FontSet::open(const FontFiles& files) {
    using R = Result<std::unique_ptr<FontSet>>;
    auto regular = TrueTypeFont::open(files.regular);
    if (!regular) return R::failure(regular.error().message);
    auto bold = TrueTypeFont::open(files.bold);
    if (!bold) return R::failure(bold.error().message);
    return std::unique_ptr<FontSet>(
        new FontSet(std::move(regular.value()), std::move(bold.value())));
}

}  // namespace lettrail
