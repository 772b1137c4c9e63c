// After a report flag is pressed the player reads a short thanks over the board, in the
// scene's language, for a moment; a tick alone does not say that the press did anything.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "i18n/LanguageTexts.h"
#include "platform/GameObject.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

class ReportThanks : public test::GameFixture {};

TEST_F(ReportThanks, EachFlagThanksInTheScenesLanguageForAMoment) {
    const char* const thanks = "Canvas/gameArea/reportThanks";
    std::set<std::string> texts;
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        SCOPED_TRACE(scene);
        play(scene);
        engine->log().takeNew();
        click("Canvas/mainMenu/playButton");
        seconds(3);
        ASSERT_TRUE(shown("Canvas/gameArea"));
        EXPECT_FALSE(shown(thanks)) << "nothing to thank for yet";

        const std::string header = this->text("Canvas/gameArea/catText");
        click("Canvas/gameArea/corruptButton");
        EXPECT_TRUE(shown(thanks));
        EXPECT_FALSE(shown("Canvas/gameArea/catText")) << "the thanks takes the header's place";
        EXPECT_FALSE(shown("Canvas/gameArea/catLine")) << "and the category line above it";
        EXPECT_FALSE(shown("Canvas/gameArea/corruptButton"));
        EXPECT_TRUE(shown("Canvas/gameArea/corruptButtonSent")) << "the tick stays beside it";
        const std::string text = this->text(std::string(thanks) + "/text");
        EXPECT_EQ(text, texts::getReportThanks(scene));
        texts.insert(text);

        // The other flag, pressed while the thanks shows, thanks anew for the whole moment.
        seconds(GameButtonManager::kReportThanksSeconds - 0.5);
        click("Canvas/gameArea/corruptButtonApp");
        seconds(1);
        EXPECT_TRUE(shown(thanks));
        seconds(GameButtonManager::kReportThanksSeconds - 0.9);
        EXPECT_FALSE(shown(thanks));
        EXPECT_TRUE(shown("Canvas/gameArea/catText"));
        EXPECT_EQ(this->text("Canvas/gameArea/catText"), header);
        EXPECT_TRUE(shown("Canvas/gameArea/catLine")) << "the first level's word has a clue";
        const std::vector<std::string> lines = engine->log().takeNew();
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "informCorrupt " + std::to_string(levels().boardLevel()->id)),
                  2)
            << "each flag reports once";
    }
    EXPECT_EQ(texts.size(), 4u) << "one text for each language";
}

}  // namespace
}  // namespace lettrail
