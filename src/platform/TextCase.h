#pragma once
// textcase: upper, lower and title case as a given culture writes them. The dotted and dotless
// i are why the culture is never optional: in Turkish "i" upper-cases to "İ" and "I" lower-cases
// to "ı", so "ADASI" becomes "adası", while English turns "İ" into "i" plus a combining dot
// (U+0307) that no normalisation removes.
//
// The culture is a name such as "tr", "tr-TR", "tr_TR", "en" or "de"; an unknown name gets the
// language-neutral rules, and so does "" (never the device's own locale, which would make the
// result depend on the machine).
//
// Input is UTF-8; a malformed sequence comes back as U+FFFD. Every result is NFC-normalised, so
// a decomposed "s" + U+0327 comes back as the single letter "ş". Casing may change the number of
// letters: German "straße" upper-cases to "STRASSE" (full Unicode casing, 7 letters for 6).
// Should ICU ever fail (missing data, no memory), the input comes back unchanged.

#include <string>
#include <string_view>

namespace lettrail::textcase {

/// `text` in capitals as `culture` writes them ("istanbul ılık" in "tr" gives "İSTANBUL ILIK").
std::string toUpper(std::string_view text, std::string_view culture);

/// `text` in small letters as `culture` writes them ("ADASI" in "tr" gives "adası").
std::string toLower(std::string_view text, std::string_view culture);

/// The first letter of each word upper, the rest of it lower ("İSTANBUL ADASI" in "tr" gives
/// "İstanbul Adası"). Words are split as `culture` splits them; a hyphen starts a new word, an
/// apostrophe between letters does not ("İSTANBUL'DA" gives "İstanbul'da"). Unlike some
/// platforms' title casing, a word written all in capitals is not kept as an acronym.
std::string toTitle(std::string_view text, std::string_view culture);

/// `text` in Unicode Normalization Form C: composed letters wherever Unicode has them.
std::string nfc(std::string_view text);

}  // namespace lettrail::textcase
