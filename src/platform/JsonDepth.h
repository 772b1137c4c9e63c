#pragma once
// JsonDepth: how deeply a JSON text nests, found before any reader builds a value of it.
//
// nlohmann's parser itself keeps its own stack, but a value it builds is copied, compared,
// merged and printed by recursion, one frame per level: a valid text nested 100 000 deep (200 KB)
// overflows the stack in whatever touches the value next. Every reader of files the game does
// not make itself (level files, scene and template files) scans the text first and refuses it
// when it is deeper than kMaxDepth, so no value of that depth is ever built.
//
// The scan only counts brackets outside strings; it does not check the JSON, the reader does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lettrail::jsondepth {

/// The deepest nesting (arrays and objects, the outermost counting 1) any file may have. The
/// game's own files stay under 20; a scene's object tree may nest 64 objects of two levels each.
constexpr std::size_t kMaxDepth = 256;

/// nullopt when `text` nests no deeper than `maxDepth`; otherwise the fault in the words of a
/// parser error: "nested deeper than 256 levels at byte 1234" (the byte that opens level 257).
std::optional<std::string> tooDeep(std::string_view text, std::size_t maxDepth = kMaxDepth);

}  // namespace lettrail::jsondepth
