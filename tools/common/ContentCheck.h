#pragma once
// ContentCheck: one language's content folder read whole (category files and islands.map) and
// held against what the generator will ask of it, so a list writer learns what is missing
// before a build fails. The supply of an island is the distinct words of its own categories in
// the tiers it plays and no longer than its levels allow; the demand is the word slots its
// levels ask (DifficultyCurve), each word playing at most twice, split by length as the levels'
// mean lengths give it.
//
// Faults (the writer must mend them): what WordList and IslandMap refuse, a map with another
// number of islands than are built, an island whose supply is short of half its slots, a clue
// holding a word of its own word's stem, an unfinished clue. Notes (worth a look, no fault): a
// clue naming another word of its category, a word in two categories, words of a tier their
// island never plays. The straight rows that open the first island need a category of their
// own with three words of their one length each: that is checked as well.

#include <string>
#include <vector>

#include "common/DifficultyCurve.h"
#include "common/IslandMap.h"
#include "common/LanguageContent.h"
#include "common/Languages.h"
#include "common/WordList.h"
#include "platform/Result.h"

namespace lettrail {

/// What the check found.
struct ContentFindings {
    std::string text;                 ///< the summary line and the island lines, for a terminal
    std::vector<std::string> faults;  ///< each a line
    std::vector<std::string> notes;
};

class ContentCheck {
public:
    ContentCheck() = delete;

    /// The category files and islands.map of `contentDir`/<code>/.
    static Result<LanguageContent> read(const std::string& contentDir,
                                        const languages::Language& language);

    /// The check of `content` for a map of `islands` islands of `levels` levels.
    static ContentFindings check(const LanguageContent& content,
                                 const languages::Language& language, int islands, int levels);

private:
    // The opening levels in rows each need a category with enough words of their one length.
    static void checkStraightStart(const MapIsland& island, const LanguageContent& content,
                                   const DifficultyCurve& curve, int levels, ContentFindings& out);
};

}  // namespace lettrail
