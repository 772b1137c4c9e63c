#include "platform/TextCase.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lettrail::textcase {
namespace {

enum class Casing { kUpper, kLower, kTitle };

std::string apply(Casing casing, std::string_view text, std::string_view culture) {
    switch (casing) {
        case Casing::kUpper:
            return toUpper(text, culture);
        case Casing::kLower:
            return toLower(text, culture);
        case Casing::kTitle:
            return toTitle(text, culture);
    }
    return {};
}

struct CaseCase {
    Casing casing;
    std::string_view culture;
    std::string_view text;
    std::string_view expected;
};

const CaseCase kCases[] = {
    // Turkish dotted and dotless i, with and without a region, in either spelling.
    {Casing::kLower, "tr", "ADALAR ADASI", "adalar adası"},
    {Casing::kTitle, "tr", "ADALAR ADASI", "Adalar Adası"},
    {Casing::kTitle, "tr", "İSTANBUL ADASI", "İstanbul Adası"},
    {Casing::kTitle, "tr", "istanbul ılık", "İstanbul Ilık"},
    {Casing::kUpper, "tr", "istanbul ılık", "İSTANBUL ILIK"},
    {Casing::kUpper, "tr-TR", "istanbul ılık", "İSTANBUL ILIK"},
    {Casing::kUpper, "tr_TR", "istanbul ılık", "İSTANBUL ILIK"},
    {Casing::kLower, "tr-TR", "DIŞ KAPI", "dış kapı"},
    // The same letters under English rules.
    {Casing::kUpper, "en", "istanbul", "ISTANBUL"},
    {Casing::kLower, "en", "ISTANBUL", "istanbul"},
    {Casing::kLower, "en", "İSTANBUL", "i\u0307stanbul"},
    {Casing::kLower, "", "ADASI", "adasi"},
    // Full casing can change the letter count.
    {Casing::kUpper, "de", "straße", "STRASSE"},
    {Casing::kLower, "de", "STRASSE", "strasse"},
    {Casing::kUpper, "es", "ñandú", "ÑANDÚ"},
    {Casing::kTitle, "es", "ÑANDÚ SALVAJE", "Ñandú Salvaje"},
    // Word boundaries for title case.
    {Casing::kTitle, "tr", "İSTANBUL'DA", "İstanbul'da"},
    {Casing::kTitle, "en", "WELL-KNOWN  WORDS", "Well-Known  Words"},
    {Casing::kTitle, "en", "", ""},
    // Results come back composed even when the input was not.
    {Casing::kUpper, "tr", "s\u0327is\u0327e", "ŞİŞE"},
    {Casing::kLower, "es", "N\u0303", "ñ"},
    // Malformed input is replaced, not passed on.
    {Casing::kUpper, "en", "a\xFF", "A\uFFFD"},
};

TEST(TextCase, FollowsTheCulturesRules) {
    for (const CaseCase& c : kCases) {
        SCOPED_TRACE(std::string(c.culture) + " " + std::string(c.text));
        EXPECT_EQ(apply(c.casing, c.text, c.culture), c.expected);
    }
}

TEST(TextCase, NfcComposesWhatUnicodeCanCompose) {
    const struct {
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"e\u0301", "é"},
        {"S\u0327", "Ş"},
        {"Ş", "Ş"},
        {"\u212B", "Å"},         // the angstrom sign is canonically the same letter as Å
        {"i\u0307", "i\u0307"},  // there is no composed small i with a dot above
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nfc(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace lettrail::textcase
