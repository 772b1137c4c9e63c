/*
 * Changes case and normalises UTF-8 text through ICU. Each public function converts to UTF-16,
 * applies its case change, if it has one, in place and passes the result to toNfcUtf8(), which
 * gives back UTF-8. Detected failures are not reported to the caller, who simply gets the original
 * text. No state is kept between calls.
 */
#include "platform/TextCase.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace lettrail::textcase {

namespace {

// Tries the name as a language tag first, then as an ICU locale ID. The root locale is asked for
// explicitly, since a default-constructed icu::Locale would follow the machine's setting.
icu::Locale localeFor(std::string_view culture) {
    if (culture.empty()) return icu::Locale::getRoot();
    const std::string name(culture);
    // Culture names arrive as "tr-TR" (a language tag) or "tr_TR" (ICU's own spelling).
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = icu::Locale::forLanguageTag(name, status);
    if (U_SUCCESS(status) && !tagged.isBogus()) return tagged;
    icu::Locale named(name.c_str());
    if (named.isBogus()) return icu::Locale::getRoot();
    return named;
}

std::optional<icu::UnicodeString> fromUtf8(std::string_view text) {
    // The length is handed to ICU as an int32_t. A text over 2147483647 bytes would not fit the
    // cast below, so it yields no value and the callers return it unchanged.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Falls back to `original` so a failure inside ICU never loses the player's text.
std::string toNfcUtf8(const icu::UnicodeString& text, std::string_view original) {
    if (text.isBogus()) return std::string(original);
    UErrorCode status = U_ZERO_ERROR;
    // This instance belongs to ICU and must not be deleted.
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) return std::string(original);
    const icu::UnicodeString normalized = normalizer->normalize(text, status);
    if (U_FAILURE(status) || normalized.isBogus()) return std::string(original);
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

}  // namespace

std::string toUpper(std::string_view text, std::string_view culture) {
    std::optional<icu::UnicodeString> unicode = fromUtf8(text);
    if (!unicode) return std::string(text);
    unicode->toUpper(localeFor(culture));
    // Normalising comes after the case change, so a decomposed "s" + U+0327 becomes "S" + U+0327
    // and then the single letter "Ş".
    return toNfcUtf8(*unicode, text);
}

std::string toLower(std::string_view text, std::string_view culture) {
    std::optional<icu::UnicodeString> unicode = fromUtf8(text);
    if (!unicode) return std::string(text);
    unicode->toLower(localeFor(culture));
    return toNfcUtf8(*unicode, text);
}

std::string toTitle(std::string_view text, std::string_view culture) {
    std::optional<icu::UnicodeString> unicode = fromUtf8(text);
    if (!unicode) return std::string(text);
    const icu::Locale locale = localeFor(culture);
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the iterator that createWordInstance() returns, hence the unique_ptr.
    const std::unique_ptr<icu::BreakIterator> words(
        icu::BreakIterator::createWordInstance(locale, status));
    if (U_FAILURE(status) || !words) return std::string(text);
    // ICU lower-cases the rest of each word with the same culture's rules, which is what keeps
    // the Turkish "I" of "ADASI" a dotless "ı".
    unicode->toTitle(words.get(), locale);
    return toNfcUtf8(*unicode, text);
}

// Takes no culture because normalisation is the same in every language.
std::string nfc(std::string_view text) {
    std::optional<icu::UnicodeString> unicode = fromUtf8(text);
    if (!unicode) return std::string(text);
    return toNfcUtf8(*unicode, text);
}

}  // namespace lettrail::textcase
