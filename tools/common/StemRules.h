#pragma once
// StemRules: whether two words of one language are, to a player, the same word twice: one is
// the other with an ending (KÖNIG / KÖNIGIN, KAMYON / KAMYONET, PRINCE / PRINCESS, OHR / OHREN),
// one is the head of the other as a compound (SCHUH / HANDSCHUH; not in Spanish), both are one
// stem with different endings (KÖNIGS / KÖNIGIN), or, in Spanish, they differ only
// in the gender vowel (GORRA / GORRO, HERMANO / HERMANA). Used for the words of one level and
// for a clue's words against its level's answers.
//
// The rules read spelling only, so they are deliberately narrow: a change inside a word is
// another word (BATA / BOTA, robe and boot), a three-letter stem counts only with one of the
// language's own endings after it (ARM / ARMS, ÇAY / ÇAYCI; not CAR / CARPET), and a stem found
// by cutting an ending off both words needs four letters (MAUS / MAUER stay apart). Spanish
// accents and German umlauts are read as their base letter, so BAUM / BÄUME and CAMIÓN /
// CAMIONES are plural pairs. What such rules cannot tell they take as a pair, which costs the
// generator one choice, never the player a repeat; the look-alikes the lists do hold (Spanish
// CASA / CASO, RAMA / RAMO; English IRELAND / LAND) are named in a table as two words.
//
// Words are compared as given (the tools pass upper-cased words, letters as code points).

#include <optional>
#include <string>
#include <string_view>

#include "common/Languages.h"

namespace lettrail {

class StemRules {
public:
    StemRules() = delete;

    /// Why `a` and `b` read as one word in `language` ("KÖNIGIN is KÖNIG with an ending",
    /// "GORRA and GORRO are a gender pair", "KÖNIGS and KÖNIGIN share the stem KÖNIG", "the
    /// same word"); nullopt when they are two words. Symmetric.
    static std::optional<std::string> relation(const languages::Language& language,
                                               std::string_view a, std::string_view b);
};

}  // namespace lettrail
