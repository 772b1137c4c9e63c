#pragma once
// SpellCoverage: how many of a language's listed words the Hunspell dictionary of that language
// knows, the rest to be listed in content/<LANG>/accepted.txt with a reason ("KOKOREÇ # a dish
// the dictionary lacks"). Each word is looked up as written in small letters, in capitals and
// with its first letter capital, and is known when any of them is: German nouns are known only
// with their capital, Turkish dictionaries do not know every word in capitals.
//
// Runs the `hunspell` program (the Debian packages hunspell, hunspell-tr, hunspell-en-us,
// hunspell-es, hunspell-de-de); where it or the dictionary is missing, the check is skipped with
// the reason, never failed.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Languages.h"
#include "common/WordList.h"
#include "platform/Result.h"

namespace lettrail {

/// The words accepted without the dictionary: upper-cased word -> its reason.
using AcceptedWords = std::map<std::string, std::string>;

/// What the check found.
struct SpellFindings {
    std::string skipped;               ///< why the check did not run; "" when it ran
    std::size_t words = 0;             ///< distinct listed words
    std::size_t known = 0;             ///< of them known to the dictionary
    std::size_t accepted = 0;          ///< of the others listed in accepted.txt
    std::vector<std::string> unknown;  ///< the others, neither known nor accepted, sorted
};

class SpellCoverage {
public:
    SpellCoverage() = delete;

    static constexpr int kMinPercent = 97;  ///< known or accepted, of all words

    /// The dictionary name of `language`: "tr_TR", "en_US", "es_ES", "de_DE".
    static std::string dictionary(const languages::Language& language);

    /// `contentDir`/<code>/accepted.txt; no file is an empty list. Refuses, "file:line: ...", a
    /// line without " # " and a reason, and a word twice.
    static Result<AcceptedWords> readAccepted(const std::filesystem::path& contentDir,
                                              const languages::Language& language);

    /// The words of `categories` looked up with `dictionaryFolder`/<dictionary>.dic (the
    /// system's /usr/share/hunspell by default).
    static SpellFindings check(
        const std::vector<WordCategory>& categories, const AcceptedWords& accepted,
        const languages::Language& language,
        const std::filesystem::path& dictionaryFolder = "/usr/share/hunspell");

    /// Whether `findings` keep the rule: at least kMinPercent known or accepted (skipped: kept).
    static bool keeps(const SpellFindings& findings);
};

}  // namespace lettrail
