/*
 * Cuts a text at each '\n' into numbered ContentLine records, keeping malformed lines so that the
 * numbering still holds.
 */
#include "common/ContentLines.h"

#include "platform/Utf8.h"

namespace lettrail {

std::vector<ContentLine> contentLines(std::string_view text, const std::string& fileName) {
    std::vector<ContentLine> lines;
    std::size_t start = 0;
    // With `<=`, "a\n" gives a second, empty line and an empty text gives one; after the last line
    // `start` is past the size and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ContentLine l;
        l.number = lines.size() + 1;
        l.where = fileName + ":" + std::to_string(l.number) + ": ";
        l.raw = std::string(line);
        l.utf8 = utf8::isValid(line);
        if (l.utf8) l.text = utf8::trim(line);
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace lettrail
