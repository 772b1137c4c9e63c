// textcase in the browser: the page's own locale-aware String functions (toLocaleUpperCase,
// toLocaleLowerCase, normalize, Intl.Segmenter for the words of a title) stand in for ICU, whose
// data alone would be thirty times the size of the game. The browser's engine carries ICU's rules
// itself, so "ADASI" in "tr" still lower-cases to "adası".
#include "platform/TextCase.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// kind: 0 upper, 1 lower, 2 title, 3 NFC only. Returns a malloc'd UTF-8 string, or null when
// the browser failed (the caller keeps the input then). A culture the browser refuses gets the
// language-neutral rules, as "" does.
// clang-format off
EM_JS(char*, lettrailCase, (const char* text, int length, const char* culture, int kind), {
    try {
        var s = UTF8ToString(text, length);
        var tag = UTF8ToString(culture).replace(/_/g, "-");
        var locales = tag ? [tag] : [];
        var upper = function(t) {
            try { return t.toLocaleUpperCase(locales); } catch (e) { return t.toUpperCase(); }
        };
        var lower = function(t) {
            try { return t.toLocaleLowerCase(locales); } catch (e) { return t.toLowerCase(); }
        };
        var out;
        if (kind == 0) out = upper(s);
        else if (kind == 1) out = lower(s);
        else if (kind == 2) {
            var segmenter;
            try { segmenter = new Intl.Segmenter(locales, {granularity: "word"}); }
            catch (e) { segmenter = new Intl.Segmenter([], {granularity: "word"}); }
            out = "";
            for (var part of segmenter.segment(s)) {
                var word = part.segment;
                if (!part.isWordLike) { out += word; continue; }
                var first = String.fromCodePoint(word.codePointAt(0));
                out += upper(first) + lower(word.slice(first.length));
            }
        } else out = s;
        out = out.normalize("NFC");
        var size = lengthBytesUTF8(out) + 1;
        var buffer = _malloc(size);
        if (!buffer) return 0;
        stringToUTF8(out, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::string convert(std::string_view text, std::string_view culture, int kind) {
    const std::string source(text);
    const std::string name(culture);
    std::unique_ptr<char, decltype(&std::free)> out(
        lettrailCase(source.c_str(), static_cast<int>(source.size()), name.c_str(), kind),
        &std::free);
    if (!out) return source;
    return std::string(out.get());
}

}  // namespace

namespace lettrail::textcase {

std::string toUpper(std::string_view text, std::string_view culture) {
    return convert(text, culture, 0);
}

std::string toLower(std::string_view text, std::string_view culture) {
    return convert(text, culture, 1);
}

std::string toTitle(std::string_view text, std::string_view culture) {
    return convert(text, culture, 2);
}

std::string nfc(std::string_view text) {
    return convert(text, "", 3);
}

}  // namespace lettrail::textcase
