#pragma once
// ClueRules: what a clue may not do, read the same way by the list check, the generator and the
// content report: hold an answer of its level or a word of the same stem (COT "Bed for a baby"
// beside BED), or stop mid-sentence ("In Ägypten stehen große").
//
// An unfinished clue is told by its last word, from a short table per language of words that
// cannot end a phrase: articles, prepositions that come before their noun, conjunctions, and, in
// German, the common adjectives in an inflected form (lower case: "große" hangs, "Große" is a
// noun). Turkish puts its postpositions after the noun ("Kar gibi" is whole), so its table holds
// conjunctions and determiners only. A clue ending in a comma, colon, dash or an ellipsis is
// unfinished too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Languages.h"

namespace lettrail {

class ClueRules {
public:
    ClueRules() = delete;

    /// The runs of letters of `clue`, upper-cased in the language: the words it is read as.
    static std::vector<std::string> words(std::string_view clue,
                                          const languages::Language& language);

    /// Why `clue` names `answer` (both as given: the answer upper-cased), "holds BED (the answer
    /// BED)" or "holds PRINCES (PRINCESS: PRINCESS is PRINCES with an ending)"; nullopt when not.
    static std::optional<std::string> names(std::string_view clue, std::string_view answer,
                                            const languages::Language& language);

    /// names() for a clue already split into words().
    static std::optional<std::string> names(const std::vector<std::string>& clueWords,
                                            std::string_view answer,
                                            const languages::Language& language);

    /// Why `clue` reads as unfinished ("ends in \"große\""); nullopt when it reads whole.
    static std::optional<std::string> unfinished(std::string_view clue,
                                                 const languages::Language& language);
};

}  // namespace lettrail
