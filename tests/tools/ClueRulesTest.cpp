/*
 * Runs tables of sample clues through two checks: whether a clue gives away its answer, and
 * whether it stops before its phrase is complete. Both checks give an optional sentence that stays
 * empty when the clue passes, and the tables compare its wording in full. Each row looks up its
 * language by code, because capitals, endings and the words that cannot close a clue differ
 * between languages.
 */
#include "common/ClueRules.h"

#include <gtest/gtest.h>

#include <string>

namespace lettrail {
namespace {

// Matching goes by whole words in the language's own capitals: "ılık" becomes ILIK with dotless
// letters. The stem rule works in both directions, since the clue may hold the shorter form
// (PRINCE for PRINCESS) or the longer one (ATEŞE for ATEŞ).
TEST(ClueRules, NamesAnAnswerOrItsStemInAClue) {
    const struct {
        const char* code;
        const char* clue;
        const char* answer;
        const char* why;  // nullptr: the clue does not name it
    } cases[] = {
        {"EN", "Bed for a baby", "BED", "holds BED (the answer BED)"},
        {"EN", "A small prince", "PRINCESS",
         "holds PRINCE (PRINCESS: PRINCESS is PRINCE with an ending)"},
        {"DE", "Rohes Hack vom Schwein", "HACK", "holds HACK (the answer HACK)"},
        {"TR", "Ateşe atılır", "ATEŞ", "holds ATEŞE (ATEŞ: ATEŞE is ATEŞ with an ending)"},
        {"TR", "ılık su", "ILIK", "holds ILIK (the answer ILIK)"},  // Turkish capitals
        {"ES", "Se pone en la cabeza", "GORRO", nullptr},
        {"EN", "Worn on the head", "HAT", nullptr},
        {"EN", "Flies to the bedroom", "BED", nullptr},  // BEDROOM is not BED with an ending
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " \"" + c.clue + "\" / " + c.answer);
        const auto why = ClueRules::names(c.clue, c.answer, *languages::find(c.code));
        // A null `why` has to become nullopt first, as building a std::string from a null pointer
        // is undefined.
        EXPECT_EQ(why, c.why ? std::optional<std::string>(c.why) : std::nullopt);
    }
}

// Case counts here: German "große" leaves a clue open while "Große" closes it. A trailing comma or
// "..." is reported itself, but a single full stop is accepted.
TEST(ClueRules, TellsAnUnfinishedClueByItsLastWord) {
    const struct {
        const char* code;
        const char* clue;
        const char* why;  // nullptr: the clue reads whole
    } cases[] = {
        {"DE", "In Ägypten stehen große", "ends in \"große\", which leaves it unfinished"},
        {"DE", "Spielzeug für Große", nullptr},  // a capital: the noun
        {"DE", "Kommt nach dem", "ends in \"dem\", which leaves it unfinished"},
        {"DE", "Zeigt die Richtung an", nullptr},            // the particle of a separable verb
        {"DE", "Frühstück und Mittag in einem", nullptr},    // "einem" stands for a noun
        {"DE", "Tablette gegen Kopfweh von 1897", nullptr},  // a number closes it
        {"EN", "Something you write with", nullptr},
        {"EN", "Something you put on the", "ends in \"the\", which leaves it unfinished"},
        {"EN", "Cold and", "ends in \"and\", which leaves it unfinished"},
        {"EN", "Worn on the head.", nullptr},
        {"ES", "Se escribe antes de ir a", "ends in \"a\", which leaves it unfinished"},
        {"ES", "Fruta de color amarillo", nullptr},
        {"TR", "Sarı ve", "ends in \"ve\", which leaves it unfinished"},
        {"TR", "Kar gibi", nullptr},  // the postposition ends the phrase
        {"TR", "Taneleri kırmızı,", "ends in \",\""},
        {"EN", "To be continued...", "ends in \"...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " \"" + c.clue + "\"");
        const auto why = ClueRules::unfinished(c.clue, *languages::find(c.code));
        EXPECT_EQ(why, c.why ? std::optional<std::string>(c.why) : std::nullopt);
    }
}

}  // namespace
}  // namespace lettrail
