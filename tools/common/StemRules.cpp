#include "common/StemRules.h"

#include <algorithm>
#include <vector>

#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr std::size_t kShortStem = 3;   // a stem that is a whole word of its own
constexpr std::size_t kCutStem = 4;     // a stem cut out of both words
constexpr std::size_t kPrefixStem = 4;  // a word that begins or ends another, any ending
constexpr std::size_t kCompoundRest = 3;

// Endings that make a new word of the same stem: plural, feminine, small, trade, quality.
const std::vector<std::u32string>& endings(const std::string& code) {
    if (code == "TR") {
        static const std::vector<std::u32string> tr = {
            U"LER", U"LAR", U"CI",  U"Cİ",  U"CU",  U"CÜ",  U"ÇI", U"Çİ",  U"ÇU",  U"ÇÜ",  U"LIK",
            U"LİK", U"LUK", U"LÜK", U"LI",  U"Lİ",  U"LU",  U"LÜ", U"CIK", U"CİK", U"CUK", U"CÜK",
            U"SIZ", U"SİZ", U"SUZ", U"SÜZ", U"ET",  U"I",   U"İ",  U"U",   U"Ü",   U"SI",  U"Sİ",
            U"SU",  U"SÜ",  U"E",   U"A",   U"YE",  U"YA",  U"DE", U"DA",  U"TE",  U"TA",  U"IN",
            U"İN",  U"UN",  U"ÜN",  U"NIN", U"NİN", U"NUN", U"NÜN"};
        return tr;
    }
    if (code == "EN") {
        static const std::vector<std::u32string> en = {U"S",    U"ES",  U"ESS", U"ESSES",
                                                       U"ER",   U"ERS", U"ING", U"LET",
                                                       U"LING", U"IE",  U"ED",  U"ETTE"};
        return en;
    }
    if (code == "ES") {
        static const std::vector<std::u32string> es = {U"S",   U"ES",   U"A",    U"AS",  U"ITO",
                                                       U"ITA", U"ITOS", U"ITAS", U"ERO", U"ERA"};
        return es;
    }
    static const std::vector<std::u32string> de = {
        U"IN", U"INNEN", U"E", U"EN", U"N", U"ER", U"ERN", U"S", U"ES", U"CHEN", U"LEIN", U"NEN"};
    return de;
}

// Spanish accents and German umlauts read as their base letter: plurals move or add them.
std::u32string fold(const std::string& code, std::u32string word) {
    const std::u32string from = code == "ES" ? U"ÁÉÍÓÚÜ" : code == "DE" ? U"ÄÖÜ" : U"";
    const std::u32string to = code == "ES" ? U"AEIOUU" : code == "DE" ? U"AOU" : U"";
    for (char32_t& letter : word) {
        const std::size_t at = from.find(letter);
        if (at != std::u32string::npos) letter = to[at];
    }
    return word;
}

bool endsWith(const std::u32string& word, const std::u32string& end) {
    return word.size() >= end.size() &&
           word.compare(word.size() - end.size(), end.size(), end) == 0;
}

bool beginsWith(const std::u32string& word, const std::u32string& start) {
    return word.size() >= start.size() && word.compare(0, start.size(), start) == 0;
}

// `longer` is `shorter` with one of the endings: straight on, with English's silent E or Y
// dropped (PRINCE / PRINCESS, BERRY / BERRIES) or Spanish Z turned to C (LUZ / LUCES).
bool withEnding(const std::string& code, const std::u32string& shorter,
                const std::u32string& longer) {
    std::vector<std::u32string> bases = {shorter};
    if (code == "EN" && shorter.size() > kShortStem &&
        (shorter.back() == U'E' || shorter.back() == U'Y')) {
        bases.push_back(shorter.substr(0, shorter.size() - 1) +
                        (shorter.back() == U'Y' ? U"I" : U""));
    }
    if (code == "ES" && shorter.back() == U'Z') {
        bases.push_back(shorter.substr(0, shorter.size() - 1) + U"C");
    }
    for (const std::u32string& base : bases) {
        if (!beginsWith(longer, base) || longer.size() == base.size()) continue;
        const std::u32string rest = longer.substr(base.size());
        for (const std::u32string& ending : endings(code)) {
            if (rest == ending) return true;
        }
    }
    return false;
}

// `word` with each ending cut off (and, in Spanish, the gender vowel); the stems it may have.
std::vector<std::u32string> cutStems(const std::string& code, const std::u32string& word) {
    std::vector<std::u32string> stems;
    for (const std::u32string& ending : endings(code)) {
        if (endsWith(word, ending) && word.size() - ending.size() >= kCutStem) {
            stems.push_back(word.substr(0, word.size() - ending.size()));
        }
    }
    return stems;
}

// Spanish nouns and adjectives take their gender in the last vowel, after which a plural S or
// ES may follow: HERMANO / HERMANAS.
std::optional<std::u32string> genderStem(const std::u32string& word) {
    std::u32string stem = word;
    if (endsWith(stem, U"S") && stem.size() > kShortStem + 1) stem.pop_back();
    if (stem.empty()) return std::nullopt;
    const char32_t last = stem.back();
    if (last != U'O' && last != U'A' && last != U'E') return std::nullopt;
    stem.pop_back();
    if (stem.size() < kShortStem) return std::nullopt;
    return stem;
}

// Pairs the spelling rules join but the language keeps apart: Spanish nouns whose gender vowel
// makes another word (CASA house, CASO case), names that only end like a compound (IRELAND is
// no kind of LAND). Folded letters, the shorter or alphabetically first word first.
bool lookAlike(const std::string& code, const std::u32string& a, const std::u32string& b) {
    struct Pair {
        const char* code;
        const char32_t* first;
        const char32_t* second;
    };
    static const Pair kPairs[] = {
        {"ES", U"CASA", U"CASO"},    {"ES", U"RAMA", U"RAMO"},    {"ES", U"PALA", U"PALO"},
        {"ES", U"PLATA", U"PLATO"},  {"ES", U"MODA", U"MODO"},    {"ES", U"PUERTA", U"PUERTO"},
        {"ES", U"BANCA", U"BANCO"},  {"ES", U"CUBA", U"CUBO"},    {"ES", U"PASTA", U"PASTO"},
        {"ES", U"MANGA", U"MANGO"},  {"ES", U"LIMA", U"LIMO"},    {"ES", U"FRUTA", U"FRUTO"},
        {"EN", U"LAND", U"IRELAND"}, {"EN", U"LAND", U"ICELAND"}, {"EN", U"LAND", U"FINLAND"},
        {"EN", U"LAND", U"ENGLAND"}, {"EN", U"LAND", U"HOLLAND"}, {"EN", U"LAND", U"POLAND"},
    };
    for (const Pair& pair : kPairs) {
        if (code != pair.code) continue;
        if ((a == pair.first && b == pair.second) || (a == pair.second && b == pair.first)) {
            return true;
        }
    }
    return false;
}

std::string text(const std::u32string& letters) {
    return utf8::encode(letters);
}

}  // namespace

std::optional<std::string> StemRules::relation(const languages::Language& language,
                                               std::string_view a, std::string_view b) {
    const std::string& code = language.code;
    const std::u32string wordA = utf8::decode(a), wordB = utf8::decode(b);
    const std::u32string foldA = fold(code, wordA), foldB = fold(code, wordB);
    if (foldA.size() < kShortStem || foldB.size() < kShortStem) return std::nullopt;
    if (foldA == foldB) return std::string("the same word");
    if (lookAlike(code, foldA, foldB)) return std::nullopt;

    const bool aShorter = foldA.size() <= foldB.size();
    const std::u32string& shortFold = aShorter ? foldA : foldB;
    const std::u32string& longFold = aShorter ? foldB : foldA;
    const std::u32string& shortWord = aShorter ? wordA : wordB;
    const std::u32string& longWord = aShorter ? wordB : wordA;
    if (withEnding(code, shortFold, longFold) ||
        (shortFold.size() >= kPrefixStem && beginsWith(longFold, shortFold))) {
        return text(longWord) + " is " + text(shortWord) + " with an ending";
    }
    // Compounds put their head last in Turkish, English and German (KARAAĞAÇ, STARFISH,
    // HANDSCHUH); Spanish seldom compounds, and its endings are only look-alikes (CORBATA).
    if (code != "ES" && shortFold.size() >= kPrefixStem && endsWith(longFold, shortFold) &&
        longFold.size() - shortFold.size() >= kCompoundRest) {
        return text(longWord) + " ends in " + text(shortWord);
    }
    if (code == "ES") {
        const auto stemA = genderStem(foldA), stemB = genderStem(foldB);
        if (stemA && stemB && *stemA == *stemB) {
            return text(wordA) + " and " + text(wordB) + " are a gender or number pair";
        }
    }
    // A stem that one word is itself was looked at above; here both were cut.
    const std::vector<std::u32string> stemsA = cutStems(code, foldA);
    for (const std::u32string& stem : cutStems(code, foldB)) {
        if (std::find(stemsA.begin(), stemsA.end(), stem) != stemsA.end()) {
            return text(wordA) + " and " + text(wordB) + " share the stem " +
                   text(wordA.substr(0, stem.size()));
        }
    }
    return std::nullopt;
}

}  // namespace lettrail
