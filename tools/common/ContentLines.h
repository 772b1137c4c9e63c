#pragma once
// ContentLines: the lines of a hand-written content file (a category list, an island map), split
// as a designer counts them: from 1, "\r\n" or "\n", each with its "file:line: " prefix for the
// messages that name it, trimmed. Whether a line is blank or a comment is the reader's to judge.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lettrail {

struct ContentLine {
    std::size_t number = 0;  ///< from 1
    std::string where;       ///< "file:12: "
    bool utf8 = true;        ///< false: the line is malformed UTF-8 and `text` is empty
    std::string raw;         ///< as written, without its line end
    std::string text;        ///< trimmed of blanks
};

/// Every line of `text`, the file `fileName`, the last one included even when empty.
std::vector<ContentLine> contentLines(std::string_view text, const std::string& fileName);

}  // namespace lettrail
