/*
 * Looks for reasons to reject a clue: one of its words gives the answer away, or its phrase stops
 * short. The text is decoded into characters and cut into runs of letters, so spaces, digits and
 * punctuation all separate words. The search for the answer compares those runs in capitals, so
 * the answer must come in capitals too, and then turns to StemRules for related forms; the check
 * for an unfinished phrase looks only at the ending. A returned string is the reason, and an empty
 * optional means none was found.
 */
#include "common/ClueRules.h"

#include <algorithm>

#include "common/StemRules.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

// Words that leave a phrase hanging, in small letters.
const std::vector<std::string>& hanging(const std::string& code) {
    // The tables are static because a reference to one of them is returned; they are built once
    // and never changed.
    static const std::vector<std::string> tr = {"ve",  "veya", "ya",  "ama", "fakat", "ancak",
                                                "hem", "bir",  "çok", "en",  "daha",  "ile"};
    // English strands its prepositions ("Something you write with") and German ends on the
    // particle of a separable verb ("Zeigt die Richtung an"), so neither table holds those.
    static const std::vector<std::string> en = {"a",   "an",   "the",  "and",  "or",    "but",
                                                "nor", "than", "very", "its",  "their", "your",
                                                "my",  "our",  "some", "each", "every", "whose"};
    static const std::vector<std::string> es = {
        "el",  "la",   "los",  "las", "un",    "de",    "del", "a",  "al",   "en",
        "con", "por",  "para", "sin", "sobre", "entre", "y",   "e",  "o",    "u",
        "ni",  "pero", "que",  "muy", "su",    "sus",   "mi",  "tu", "cuyo", "cuya"};
    // Words are matched whole, so each inflected form needs its own entry: "kleine" and "kleinen"
    // are held, while "kleinem" would pass.
    static const std::vector<std::string> de = {
        "der",     "die",     "das",     "den",      "dem",       "des",    "und",    "oder",
        "aber",    "von",     "zum",     "zur",      "im",        "am",     "für",    "gegen",
        "ohne",    "als",     "sehr",    "große",    "großen",    "großer", "großes", "kleine",
        "kleinen", "kleiner", "kleines", "alte",     "alten",     "neue",   "neuen",  "vielen",
        "hohe",    "hohen",   "langen",  "schöne",   "schönen",   "gute",   "guten",  "weiße",
        "weißen",  "rote",    "roten",   "schwarze", "schwarzen", "dicke",  "dicken", "kalte",
        "kalten",  "warme",   "warmen"};
    // A code other than these four, compared exactly and in capitals, gets the empty table, so no
    // word counts as hanging.
    static const std::vector<std::string> none;
    return code == "TR" ? tr : code == "EN" ? en : code == "ES" ? es : code == "DE" ? de : none;
}

// A character counts as a letter when its small and capital forms differ. Digits, marks and spaces
// have no such pair, and neither do letters of scripts without case.
bool isLetter(char32_t letter) {
    const std::string one = utf8::encode(letter);
    return textcase::toLower(one, "") != textcase::toUpper(one, "");
}

// The last run of letters of `clue`, as written.
std::string lastWord(std::string_view clue) {
    // Two scans from the back: the first skips what follows the last letter, the second runs to
    // where that word begins. "write with." gives "with", and a text without letters gives an
    // empty string.
    const std::u32string letters = utf8::decode(clue);
    std::size_t end = letters.size();
    while (end > 0 && !isLetter(letters[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && isLetter(letters[start - 1]))
        --start;
    return utf8::encode(letters.substr(start, end - start));
}

}  // namespace

std::vector<std::string> ClueRules::words(std::string_view clue,
                                          const languages::Language& language) {
    std::vector<std::string> out;
    std::u32string run;
    auto close = [&] {
        // The test for an empty run keeps neighbouring separators, such as a comma and a space,
        // from adding empty words. Capitals follow the language's culture, since a Turkish "i"
        // becomes "İ" and not "I".
        if (!run.empty()) out.push_back(textcase::toUpper(utf8::encode(run), language.culture));
        run.clear();
    };
    for (const char32_t letter : utf8::decode(clue)) {
        if (isLetter(letter)) {
            run += letter;
        } else {
            close();
        }
    }
    // The last word has no separator after it when the clue ends in a letter, so it has to be
    // closed here or it would be lost.
    close();
    return out;
}

std::optional<std::string> ClueRules::names(std::string_view clue, std::string_view answer,
                                            const languages::Language& language) {
    // A caller with several answers to try against one clue can split it once and use the overload
    // below.
    return names(words(clue, language), answer, language);
}

std::optional<std::string> ClueRules::names(const std::vector<std::string>& clueWords,
                                            std::string_view answer,
                                            const languages::Language& language) {
    for (const std::string& token : clueWords) {
        // Equality is tested before the relation, so the answer itself gets its own message. The
        // first matching word in clue order ends the search.
        if (token == answer) return "holds " + token + " (the answer " + token + ")";
        if (const auto why = StemRules::relation(language, token, answer)) {
            return "holds " + token + " (" + std::string(answer) + ": " + *why + ")";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ClueRules::unfinished(std::string_view clue,
                                                 const languages::Language& language) {
    const std::string text = utf8::trim(clue);
    for (const std::string_view end : {",", ":", ";", "-", "...", "…", "–"}) {
        // The length is compared first because the subtraction is unsigned and would wrap round
        // for a text shorter than the ending. The comparison is by bytes, which also works for the
        // multi-byte "…" and "–".
        if (text.size() >= end.size() &&
            text.compare(text.size() - end.size(), end.size(), end) == 0) {
            return "ends in \"" + std::string(end) + "\"";
        }
    }
    // A number may close a phrase ("Tablette gegen Kopfweh von 1897").
    const std::u32string letters = utf8::decode(text);
    // Steps back over closing marks and blanks to the last character that matters. For "von 1897."
    // the full stop is skipped and the 7 accepts the clue; without this, the last word would be
    // "von", which the German table holds.
    for (std::size_t i = letters.size(); i > 0; --i) {
        const char32_t c = letters[i - 1];
        if (c == U'.' || c == U'!' || c == U'?' || c == U')' || c == U'"' || utf8::isBlank(c)) {
            continue;
        }
        if (c >= U'0' && c <= U'9') return std::nullopt;
        break;
    }
    const std::string last = lastWord(text);
    // Reached by an empty clue or one made only of marks, such as "?!".
    if (last.empty()) return std::string("has no word");
    // German adjectives hang in small letters only: a capital makes the word a noun.
    const std::string probe =
        language.code == "DE" ? last : textcase::toLower(last, language.culture);
    const auto& table = hanging(language.code);
    if (std::find(table.begin(), table.end(), probe) != table.end()) {
        // Quotes the word as the clue writes it, not the lowered form used for the search.
        return "ends in \"" + last + "\", which leaves it unfinished";
    }
    return std::nullopt;
}

}  // namespace lettrail
