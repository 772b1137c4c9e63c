/*
 * Checks the nesting limit for JSON text: tooDeep returns nothing when the text stays within the
 * depth, or else a message with the zero-based byte of the first bracket beyond it.
 */
#include "platform/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace lettrail {
namespace {

TEST(JsonDepth, CountsBracketsOutsideStringsOnly) {
    const struct {
        std::string text;
        std::size_t maxDepth;
        std::string fault;  // "" when within the depth
    } cases[] = {
        {"[]", 1, ""},
        {"[[]]", 1, "nested deeper than 1 levels at byte 1"},
        {R"({"a": [1, {"b": []}]})", 4, ""},
        {R"({"a": [1, {"b": []}]})", 3, "nested deeper than 3 levels at byte 16"},
        // A level file carries each levelarea as a JSON text inside a string.
        {R"([{"levelarea": "{\"theGrid\": [[[[[[\"A\"]]]]]]}"}])", 2, ""},
        {R"(["\\", [[]]])", 2, "nested deeper than 2 levels at byte 8"},
        {R"(["\"[[[[", []])", 2, ""},
        {"]]]][[", 2, ""},
        {std::string(300, '['), 256, "nested deeper than 256 levels at byte 256"},
        {"", 1, ""},
    };
    // In the object with "a" and "b" the brackets open at bytes 0, 6, 10 and 16, so a limit of 3
    // is first broken at byte 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const auto fault = jsondepth::tooDeep(c.text, c.maxDepth);
        EXPECT_EQ(fault.value_or(""), c.fault);
    }
}

}  // namespace
}  // namespace lettrail
