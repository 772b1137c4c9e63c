#pragma once
// Languages: the four languages the game ships, with what the level tools need to know of each:
// the culture its words are upper-cased in and the capital letters its words may hold.
//
// Trap: the Turkish alphabet has no Q, W or X and tells dotted İ from dotless I, so a word list
// is checked against its own language's letters after upper-casing, never against A-Z.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lettrail::languages {

/// One language of the game.
struct Language {
    std::string code;        ///< "TR", "EN", "ES", "DE": the `language` field of its levels
    std::string culture;     ///< textcase culture: "tr", "en", "es", "de"
    std::u32string letters;  ///< every capital letter a word of the language may hold
};

/// The four codes in the order the tools write them: TR, EN, ES, DE.
std::vector<std::string> codes();

/// The language of `code` (exact, upper case); nullopt for any other text.
std::optional<Language> find(std::string_view code);

/// Whether `letter` is a capital letter of `language`.
bool isLetter(const Language& language, char32_t letter);

}  // namespace lettrail::languages
