// Where and how StoreNotice shows: its texts fit their box at full size in every language, and
// its strip lies where neither a screen nor a panel has a control, so it never hides one.

#include <gtest/gtest.h>

#include <string>

#include "frontend/window/HitTest.h"
#include "i18n/LanguageTexts.h"
#include "platform/FontSet.h"
#include "platform/LabelSurvey.h"
#include "platform/Scene.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

constexpr const char* kScenes[] = {"Main", "MainEN", "MainES", "MainDE"};

class StoreNoticeLayout : public test::GameFixture {
protected:
    GameObject& notice() { return *find("Canvas/storeNotice"); }
    // A grid of points over the notice's strip, edges included.
    std::vector<Vec2> pointsOver(const GameObject& object) {
        const hit::UiRect r = hit::worldRect(object);
        std::vector<Vec2> points;
        for (int i = 0; i <= 12; ++i) {
            for (int j = 0; j <= 4; ++j) {
                points.push_back({r.left + (r.right - r.left - 1) * static_cast<float>(i) / 12,
                                  r.bottom + (r.top - r.bottom - 1) * static_cast<float>(j) / 4});
            }
        }
        return points;
    }
    // No control of what is shown now lies under the notice's strip.
    void expectNothingToPressUnderIt(const std::string& screen) {
        notice().setActive(false);
        for (const Vec2& p : pointsOver(notice())) {
            const GameObject* target =
                hit::pointerTarget(engine->scenes().activeScene()->root(), p);
            EXPECT_EQ(target, nullptr)
                << screen << ": " << target->path() << " at " << p.x << ", " << p.y;
            if (target) return;
        }
    }
};

TEST_F(StoreNoticeLayout, EveryTextFitsItsBoxInEveryLanguage) {
    auto fonts = FontSet::open();
    if (!fonts) GTEST_SKIP() << "the DejaVu fonts are not installed";
    for (const char* scene : kScenes) {
        play(scene);
        for (const std::string& text :
             {texts::getLevelFileDamaged(scene), texts::getProgressNotSaved(scene)}) {
            SCOPED_TRACE(std::string(scene) + ": " + text);
            find("Canvas/storeNotice/storeNoticeText")->text()->text = text;
            notice().setActive(true);
            const auto labels = LabelSurvey::of(notice(), *fonts.value(), false);
            ASSERT_EQ(labels.size(), 1u);
            const SurveyedLabel& l = labels[0];
            EXPECT_TRUE(l.laid.fits());
            EXPECT_EQ(l.laid.size, l.object->text()->fontSize) << "drawn at its full size";
            EXPECT_LE(l.laid.lines.size(), 2u);
            for (const LaidOutLine& line : l.laid.lines) {
                EXPECT_GE(line.x, 0);
                EXPECT_LE(line.x + line.width, l.box.x);
            }
        }
    }
}

TEST_F(StoreNoticeLayout, NoScreenOrPanelHasAControlUnderIt) {
    Managers& g = play();
    frames(1);
    expectNothingToPressUnderIt("menu");
    GameObject* panels = find("Canvas/panels");
    ASSERT_NE(panels, nullptr);
    for (std::size_t i = 0; i < panels->childCount(); ++i) {
        GameObject& panel = *panels->child(i);
        // The two panels as large as the screen hold their own lists and fields there.
        if (panel.name() == "savePanel" || panel.name() == "themesPanel") continue;
        if (panel.name() == "testArea") continue;  // test mode only
        const bool was = panel.activeSelf();
        panel.setActive(true);
        expectNothingToPressUnderIt("panel " + panel.name());
        panel.setActive(was);
    }
    g.gameButtonManager->startGame();
    seconds(3);
    expectNothingToPressUnderIt("board");
}

}  // namespace
}  // namespace lettrail
