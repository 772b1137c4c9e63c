#include "common/Languages.h"

#include <utility>

namespace lettrail::languages {
namespace {

// Built on each call rather than kept in a table, so that the tools hold no global state.
std::vector<Language> all() {
    return {
        Language{"TR", "tr", U"ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"},
        Language{"EN", "en", U"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        Language{"ES", "es", U"ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÑÓÚÜ"},
        Language{"DE", "de", U"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜẞ"},
    };
}

}  // namespace

std::vector<std::string> codes() {
    std::vector<std::string> out;
    for (const Language& language : all())
        out.push_back(language.code);
    return out;
}

std::optional<Language> find(std::string_view code) {
    for (Language& language : all()) {
        if (language.code == code) return std::move(language);
    }
    return std::nullopt;
}

bool isLetter(const Language& language, char32_t letter) {
    return language.letters.find(letter) != std::u32string::npos;
}

}  // namespace lettrail::languages
