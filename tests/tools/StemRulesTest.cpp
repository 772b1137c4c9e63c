/*
 * Runs pairs of words through the stem rules and compares the reason given for treating them as
 * one word, or the absence of a reason. The rules depend on the language, so each pair carries its
 * language code. Each pair is asked in both orders, because a caller comparing the words of a list
 * has no fixed order to offer.
 */
#include "common/StemRules.h"

#include <gtest/gtest.h>

#include <string>

namespace lettrail {
namespace {

TEST(StemRules, TellsTheSameWordTwiceFromTwoWords) {
    // GORRA/GORRO and CASA/CASO differ in the same way, as do HIGHLAND and IRELAND before LAND,
    // yet the answers differ: the general rules need exceptions, and these rows hold both sides. A
    // change to a rule should keep both rows of such a pair passing.
    const struct {
        const char* code;
        const char* a;
        const char* b;
        const char* why;  // nullptr: two words
    } cases[] = {
        // Gender and number pairs, and one word with an ending.
        {"ES", "GORRA", "GORRO", "GORRA and GORRO are a gender or number pair"},
        {"ES", "HERMANO", "HERMANA", "HERMANO and HERMANA are a gender or number pair"},
        {"ES", "HERMANOS", "HERMANA", "HERMANOS and HERMANA are a gender or number pair"},
        {"ES", "CAMIÓN", "CAMIONES", "CAMIONES is CAMIÓN with an ending"},
        {"ES", "LUZ", "LUCES", "LUCES is LUZ with an ending"},
        {"DE", "KÖNIG", "KÖNIGIN", "KÖNIGIN is KÖNIG with an ending"},
        {"DE", "KÖNIGS", "KÖNIGIN", "KÖNIGS and KÖNIGIN share the stem KÖNIG"},
        {"DE", "BAUM", "BÄUME", "BÄUME is BAUM with an ending"},
        {"DE", "OHR", "OHREN", "OHREN is OHR with an ending"},
        {"DE", "SCHUH", "HANDSCHUH", "HANDSCHUH ends in SCHUH"},
        {"TR", "KAMYON", "KAMYONET", "KAMYONET is KAMYON with an ending"},
        {"TR", "ÇAY", "ÇAYCI", "ÇAYCI is ÇAY with an ending"},
        {"TR", "ATEŞ", "ATEŞE", "ATEŞE is ATEŞ with an ending"},
        {"EN", "PRINCE", "PRINCESS", "PRINCESS is PRINCE with an ending"},
        {"EN", "BERRY", "BERRIES", "BERRIES is BERRY with an ending"},
        {"EN", "ARMS", "ARM", "ARMS is ARM with an ending"},
        {"EN", "BED", "BED", "the same word"},
        // A change inside a word makes another word; so do short look-alikes.
        {"ES", "BATA", "BOTA", nullptr},
        {"ES", "MES", "DÍA", nullptr},
        {"ES", "BATA", "CORBATA", nullptr},
        {"EN", "CAR", "CARPET", nullptr},
        {"EN", "BEE", "BEER", nullptr},
        {"EN", "EAR", "BEAR", nullptr},
        {"DE", "MAUS", "MAUER", nullptr},
        {"DE", "ARM", "OHR", nullptr},
        {"TR", "KAZ", "KIZ", nullptr},
        {"TR", "ELMA", "ARMUT", nullptr},
        // Look-alikes the rules would join: a house is no case, Ireland no kind of land.
        {"ES", "CASA", "CASO", nullptr},
        {"ES", "RAMA", "RAMO", nullptr},
        {"EN", "IRELAND", "LAND", nullptr},
        {"EN", "HIGHLAND", "LAND", "HIGHLAND ends in LAND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.a + " / " + c.b);
        const languages::Language language = *languages::find(c.code);
        const auto why = StemRules::relation(language, c.a, c.b);
        // The exact text is compared in the listed order only. A gender pair is named in the order
        // given, so the swapped call need only find some reason.
        if (c.why) {
            EXPECT_EQ(why, std::optional<std::string>(c.why));
            // Either way round.
            EXPECT_TRUE(StemRules::relation(language, c.b, c.a).has_value());
        } else {
            // Two separate words must give no reason in either order; one stray match would join
            // them.
            EXPECT_EQ(why, std::nullopt);
            EXPECT_EQ(StemRules::relation(language, c.b, c.a), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace lettrail
