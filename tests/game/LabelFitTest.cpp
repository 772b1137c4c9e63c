// Every label of every screen and panel, in the four languages with the packaged levels, laid
// out as the window draws it: none may leave its box or what it is drawn on, run under an icon
// beside it, lose letters to an ellipsis, spill past the face of the key it is a caption of, lie
// partly under a panel or the banner, or be cut by the edge of its scroll view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "game/GlobalManager.h"
#include "levels/LevelFileCodec.h"
#include "platform/FontSet.h"
#include "platform/Input.h"
#include "platform/LabelSurvey.h"
#include "platform/PreferencesStore.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Utf8.h"
#include "progress/GiftManager.h"
#include "progress/PermData.h"
#include "progress/ThemeManager.h"
#include "services/PrivateAdsManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

struct Language {
    const char* code;
    const char* scene;
};
constexpr float kCanvasWidth = 1080;  // UI units

constexpr Language kLanguages[] = {
    {"TR", "Main"}, {"EN", "MainEN"}, {"ES", "MainES"}, {"DE", "MainDE"}};

class LabelFit : public test::GameFixture {
protected:
    LabelFit() {
        // The packaged level files, with their real categories and clues.
        for (const Language& l : kLanguages)
            std::filesystem::remove(assets.file(std::string("data") + l.code + ".json"));
        auto opened = FontSet::open();
        if (opened) fonts = std::move(opened.value());
    }
    void SetUp() override {
        if (!fonts) GTEST_SKIP() << "the DejaVu fonts are not installed";
    }

    // Lays out every shown label of the scene and keeps each one that does not fit, once per
    // label and text.
    void survey(const std::string& language, const std::string& screen, bool withHidden = false) {
        ++surveys;
        for (const SurveyedLabel& l :
             LabelSurvey::of(engine->scenes().activeScene()->root(), *fonts, withHidden, "",
                             LabelSurvey::drawnOver(*engine))) {
            if (l.shown) insideItsCard(language, screen, l);
            for (const std::string& clash : l.clashes) {
                if (!seen.insert(language + " " + clash + " " + l.path).second) continue;
                faults.push_back(language + " " + screen + ": " + l.path + " \"" +
                                 l.object->text()->text + "\" " + clash);
            }
            if (l.path == "Canvas/gameArea/catText") headers.insert(l.object->text()->text);
            if (l.laid.fits()) continue;
            const std::string key = language + " " + l.path + " " + l.object->text()->text;
            if (!seen.insert(key).second) continue;
            std::ostringstream why;
            why << language << " " << screen << ": " << l.path << " \"" << l.object->text()->text
                << "\" in " << l.box.x << " x " << l.box.y << " at " << l.laid.size << " (min "
                << TextLayout::minSizeOf(*l.object->text()) << ") shows";
            for (const LaidOutLine& line : l.laid.lines)
                why << " [" << line.text << "]";
            why << (l.laid.overflows ? ", taller than its box" : "");
            faults.push_back(why.str());
        }
    }
    // A label's lines lie inside what it is drawn on (a button, a card, a panel): text that fits
    // its own box can still spill over the edge of a button narrower than that box. A screen's
    // background, as wide as the canvas, holds everything.
    void insideItsCard(const std::string& language, const std::string& screen,
                       const SurveyedLabel& l) {
        const GameObject* card = l.object->parent();
        while (card && !(card->image() && card->rect() &&
                         std::abs(card->worldSize().x) < kCanvasWidth - 1)) {
            card = card->parent();
        }
        if (!card || l.laid.lines.empty()) return;
        const float scale = std::abs(l.object->worldScale().y);
        const Vec2 at = l.object->worldPosition();
        float left = l.box.x, right = 0;
        for (const LaidOutLine& line : l.laid.lines) {
            left = std::min(left, line.x);
            right = std::max(right, line.x + line.width);
        }
        const float top = l.laid.lines.front().top;
        const float bottom = top + l.laid.height();
        // The box's units from its top-left corner, y down, to world units, y up.
        const float inner[4] = {
            at.x + (left - l.box.x / 2) * scale, at.y - (bottom - l.box.y / 2) * scale,
            at.x + (right - l.box.x / 2) * scale, at.y - (top - l.box.y / 2) * scale};
        const Vec2 centre = card->worldPosition(), size = card->worldSize();
        const float outer[4] = {centre.x - std::abs(size.x) / 2, centre.y - std::abs(size.y) / 2,
                                centre.x + std::abs(size.x) / 2, centre.y + std::abs(size.y) / 2};
        constexpr float kSlack = 0.5f;
        // Nor do they run under a picture beside them (a button's icon).
        for (std::size_t i = 0; i < l.object->parent()->childCount(); ++i) {
            const GameObject& icon = *l.object->parent()->child(i);
            if (&icon == l.object || !icon.activeSelf() || !icon.image() ||
                icon.image()->picture.empty()) {
                continue;
            }
            const Vec2 c = icon.worldPosition(), z = icon.worldSize();
            if (inner[0] < c.x + std::abs(z.x) / 2 - kSlack &&
                c.x - std::abs(z.x) / 2 + kSlack < inner[2] &&
                inner[1] < c.y + std::abs(z.y) / 2 - kSlack &&
                c.y - std::abs(z.y) / 2 + kSlack < inner[3]) {
                if (!seen.insert(language + " under " + l.path).second) continue;
                faults.push_back(language + " " + screen + ": " + l.path + " \"" +
                                 l.object->text()->text + "\" runs under the icon " + icon.name());
            }
        }
        if (inner[0] >= outer[0] - kSlack && inner[1] >= outer[1] - kSlack &&
            inner[2] <= outer[2] + kSlack && inner[3] <= outer[3] + kSlack) {
            return;
        }
        if (!seen.insert(language + " outside " + l.path).second) return;
        std::ostringstream why;
        why << language << " " << screen << ": " << l.path << " \"" << l.object->text()->text
            << "\" spills out of " << card->name() << " (" << inner[0] << ".." << inner[2] << " x "
            << inner[1] << ".." << inner[3] << " in " << outer[0] << ".." << outer[2] << " x "
            << outer[1] << ".." << outer[3] << ")";
        faults.push_back(why.str());
    }
    void operation(const std::string& name) {
        EXPECT_TRUE(engine->invokeOperation(name)) << name;
        seconds(1);
    }
    void at(int island, int levelNo, const std::string& code) {
        perm().currentIslandNo = island;
        perm().currentLevelNo = levelNo;
        perm().currentLevelIndex = levelNo - 1;
        perm().saveData(code);
    }
    // The current level won at once: the end-of-level flow and its panel.
    void win(GlobalManager& g) {
        g.board->currentWords.clear();
        g.checkNextLevel();
        seconds(1.1);
    }

    std::unique_ptr<FontSet> fonts;
    std::set<std::string> seen;
    std::vector<std::string> faults;
    int surveys = 0;
    std::set<std::string> headers;  // the categories and clues the board showed
};

TEST_F(LabelFit, EveryLabelOfEveryScreenFitsItsBoxInEveryLanguage) {
    boot();
    ASSERT_TRUE(engine->scenes().loadScene("Loader"));
    seconds(1);
    survey("--", "language choice");

    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        GlobalManager& g = *play(lang.scene).globalManager;
        seconds(1);
        survey(lang.code, "menu");
        for (const char* panel :
             {"GameButtonManager.openSettings", "GameButtonManager.openLanguage",
              "GameButtonManager.closeLanguage", "GameButtonManager.closeSettings",
              "GameButtonManager.themeArea", "GameButtonManager.mainMenu",
              "GameButtonManager.islandInfoArea", "GameButtonManager.mainMenu",
              "GlobalManager.showRateUs", "RateUsManager.closeIt"}) {
            operation(panel);
            survey(lang.code, panel);
        }
        // A theme chosen on the themes screen: the list stays where it was, above the banner.
        operation("GameButtonManager.themeArea");
        click("Canvas/panels/themesPanel/scroll/Content/row0/t2/select");
        seconds(0.5);
        survey(lang.code, "theme selected");
        g.themeManager->selectTheme(1);
        operation("GameButtonManager.mainMenu");
        // The save panel's areas, each as its button opens it.
        for (const char* area :
             {"SaveLoadManager.openSavePanel", "SaveLoadManager.openSavePanelKaydetArea",
              "SaveLoadManager.openSavePanelYukleArea", "SaveLoadManager.openSavePanelSaved",
              "SaveLoadManager.closeSavePanel"}) {
            operation(area);
            EXPECT_EQ(shown("Canvas/panels/savePanel"),
                      std::string(area) != "SaveLoadManager.closeSavePanel")
                << area;
            survey(lang.code, area);
        }
        // The consent question, as the ad manager asks it where the consent rule applies.
        g.gameButtonManager->consentShow();
        seconds(1);
        EXPECT_TRUE(shown("Canvas/panels/consentPanel"));
        survey(lang.code, "consent question");
        g.gameButtonManager->consent.get()->setActive(false);
        // The in-house promotion's pieces, switched off and on again.
        g.privateAdsManager->setIsActive(0);
        seconds(1);
        survey(lang.code, "promotion off");
        engine->prefs().setInt("privateads", PrivateAdsManager::kActive);
        g.privateAdsManager->setIsActive(PrivateAdsManager::kActive);
        seconds(1);
        survey(lang.code, "promotion on");
        // The gift offer (a server's answer opens it), in its normal look, at its largest day.
        g.privateAdsManager->setIsActive(0);
        perm().mainGiftDay = 2147483647;
        g.giftManager->showMainGift();
        seconds(0.5);
        EXPECT_TRUE(shown("Canvas/panels/mainGiftArea"));
        survey(lang.code, "gift offer");
        setShown(g.giftManager->mainGiftArea, false);
        engine->input().queue(Input::BackKey{});
        seconds(0.5);
        survey(lang.code, "quit from the menu");
        operation("GameButtonManager.quitNoMain");

        // The board of a level with a clue, the level's end, and the step panels of island 1.
        operation("GameButtonManager.startGame");
        seconds(2);
        survey(lang.code, "board");
        // The thanks for a report, over the board.
        operation("GameButtonManager.informCorrupt");
        seconds(0.2);
        survey(lang.code, "thanks for a report");
        // The dead-end offer, shown over the board as its watch shows it.
        GameObject* deadEnd = engine->scenes().activeScene()->find("Canvas/gameArea/deadEndPanel");
        ASSERT_NE(deadEnd, nullptr);
        deadEnd->setActive(true);
        seconds(0.5);
        EXPECT_TRUE(deadEnd->activeInHierarchy());
        survey(lang.code, "dead end");
        deadEnd->setActive(false);
        engine->input().queue(Input::BackKey{});
        seconds(0.5);
        survey(lang.code, "quit from a level");
        operation("GameButtonManager.quitNo");
        for (int level = 1; level <= 30; ++level) {
            at(1, level, lang.code);
            g.gameButtonManager->startGame();
            seconds(2.5);
            survey(lang.code, "board of level " + std::to_string(level));
            const std::string kind = g.nextStepKind();
            if (level > 3 && kind.empty() && level != 30) continue;
            win(g);
            survey(lang.code, "end of level " + std::to_string(level) + " (" + kind + ")");
            seconds(3);
            survey(lang.code, "after level " + std::to_string(level));
        }
        at(25, 30, lang.code);
        g.gameButtonManager->startGame();
        seconds(2.5);
        win(g);
        survey(lang.code, "end of the game");
        // Whatever stays hidden still carries texts that must fit once shown.
        survey(lang.code, "hidden panels", true);
    }

    EXPECT_GT(surveys, 200) << "the screens were reached";
    // Island 1 plays its own seven or eight categories in each language, some of them clued.
    EXPECT_GT(headers.size(), 50u) << "the boards showed their levels' headers";
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

// The checker on a small tree, one case each: a caption on its key's face or past it, a strip
// drawn over part of a label or all of it, a panel over part of a screen, a label in a scroll
// view (placed as its position says) inside, across the edge or out of view, and the banner.
TEST_F(LabelFit, TheCheckerHoldsALabelToItsKeyWhatIsOverItAndItsScrollView) {
    struct Case {
        const char* what;
        float keyCaptionY;  // where the caption stands on a 300 x 170 key
        float stripY;       // a 1080 x 60 strip drawn after the label at (0, stripY), far: none
        float panelSide;    // a square drawn over the label's right end, 0: none
        float scrollY;      // the label's place in a 400-high scroll view's content
        bool banner;        // the ad service's banner shows (bottom 64 units)
        float labelY;       // where a free label stands (with the banner case)
        bool seen;
        const char* clash;  // the start of the one clash, or empty
    } cases[] = {
        {"a caption on the face", -36, 900, 0, 9999, false, 0, true, ""},
        {"a caption past the face's bottom", -60, 900, 0, 9999, false, 0, true,
         "outside the face of key"},
        {"a strip over half the caption", 0, -30, 0, 9999, false, 0, true, "under strip"},
        {"a strip over all of it", 0, 0, 0, 9999, false, 0, false, ""},
        {"a panel over part of it", 0, 900, 500, 9999, false, 0, false, ""},
        {"inside its scroll view", 0, 900, 0, 100, false, 0, true, ""},
        {"across its scroll view's edge", 0, 900, 0, 400, false, 0, true,
         "cut by the scroll view view"},
        {"scrolled out of view", 0, 900, 0, 900, false, 0, false, ""},
        {"across the banner's edge", 0, 900, 0, 9999, true, -890, true, "under the banner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject root("root");
        root.addRect({1080, 1920});
        auto make = [](const std::string& name, Vec2 at, Vec2 size) {
            auto o = std::make_unique<GameObject>(name);
            o->setLocalPosition(at);
            o->addRect({size.x, size.y});
            return o;
        };
        auto caption = [&](Vec2 at) {
            auto l = make("caption", at, {260, 44});
            l->addText({.text = "Einstellungen", .fontSize = 30, .minSize = 30.0f});
            return l;
        };
        GameObject* label = nullptr;
        if (c.scrollY != 9999) {
            GameObject& view = root.addChild(make("view", {0, 0}, {1080, 400}));
            view.addScrollView(
                {.content = "Content", .vertical = true, .normalizedPosition = {0, 1}});
            // 1000 high: at the top (1) its upper 400 show; the label stands from its top down.
            GameObject& content = view.addChild(make("Content", {0, 0}, {1080, 1000}));
            label = &content.addChild(caption({0, 500 - c.scrollY}));
        } else if (c.banner) {
            label = &root.addChild(caption({0, c.labelY}));
        } else {
            GameObject& key = root.addChild(make("key", {0, 0}, {300, 170}));
            key.addImage({.color = {0.2f, 0.3f, 0.4f, 1}, .picture = "button"});
            key.addButton();
            label = &key.addChild(caption({0, c.keyCaptionY}));
        }
        GameObject& strip = root.addChild(make("strip", {0, c.stripY}, {1080, 60}));
        strip.addImage({.color = {0, 0, 0, 1}});
        if (c.panelSide > 0) {
            GameObject& panel = root.addChild(make("panel", {350, 0}, {c.panelSide, c.panelSide}));
            panel.addImage({.color = {1, 1, 1, 1}, .picture = "ui.panel"});
        }
        std::vector<DrawnOver> over;
        if (c.banner) over.push_back({"the banner", {-540, -960, 540, -896}});
        const std::vector<SurveyedLabel> all = LabelSurvey::of(root, *fonts, false, "", over);
        const auto l = std::find_if(all.begin(), all.end(),
                                    [&](const SurveyedLabel& s) { return s.object == label; });
        ASSERT_NE(l, all.end());
        ASSERT_TRUE(l->laid.fits()) << "the caption fits its own box";
        EXPECT_EQ(l->seen, c.seen);
        if (std::string(c.clash).empty()) {
            EXPECT_TRUE(l->clashes.empty()) << l->clashes.front();
        } else {
            ASSERT_EQ(l->clashes.size(), 1u);
            EXPECT_EQ(l->clashes.front(), c.clash);
        }
    }
}

struct Edges {
    float left, bottom, right, top;
};
Edges edgesOf(const GameObject& o) {
    const Vec2 at = o.worldPosition(), size = o.worldSize();
    return {at.x - std::abs(size.x) / 2, at.y - std::abs(size.y) / 2, at.x + std::abs(size.x) / 2,
            at.y + std::abs(size.y) / 2};
}
bool overlap(const Edges& a, const Edges& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The board's header shows the level's category, or the clue of its first word when it has one;
// clues of 32 letters and more are in every language.
TEST_F(LabelFit, TheHeaderFitsEveryCategoryAndClueOfEveryPackagedFileClearOfItsNeighbours) {
    play("MainEN");
    Scene& scene = *engine->scenes().activeScene();
    const GameObject* header = scene.find("Canvas/gameArea/catText");
    ASSERT_TRUE(header && header->text());
    const Edges box = edgesOf(*header);
    for (const char* neighbour :
         {"corruptButton", "corruptButtonApp", "wordCount", "progressBar", "progressChip"}) {
        const GameObject* o = scene.find(std::string("Canvas/gameArea/") + neighbour);
        ASSERT_NE(o, nullptr) << neighbour;
        EXPECT_FALSE(overlap(box, edgesOf(*o))) << "the header's box touches " << neighbour;
    }
    const Edges card = edgesOf(*scene.find("Canvas/gameArea/headerCard"));
    EXPECT_TRUE(box.left >= card.left && box.right <= card.right && box.bottom >= card.bottom &&
                box.top <= card.top)
        << "the header's box lies on its card";

    const TextPart style = *header->text();
    const TrueTypeFont& face = fonts->face(style.bold);
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/data" + lang.code + ".json",
                         std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const auto joined = LevelFileCodec::joinPieces(file);
        ASSERT_TRUE(joined) << joined.error().message;
        const auto catalog = LevelFileCodec::decodeCatalog(joined.value());
        ASSERT_TRUE(catalog) << catalog.error().message;
        std::vector<std::string> headers;
        for (const auto& [island, levels] : catalog.value()) {
            for (const LevelData& level : levels) {
                headers.push_back(level.kategori);
                const auto grid = LevelFileCodec::parseGrid(level.levelarea);
                ASSERT_TRUE(grid) << grid.error().message;
                for (const Lettrails& word : grid.value().lettrails) {
                    if (!word.soru.empty()) headers.push_back(word.soru);
                }
            }
        }
        std::size_t longest = 0;
        int faults = 0;
        for (const std::string& text : headers) {
            longest = std::max(longest, utf8::letterCount(text));
            TextPart label = style;
            label.text = text;
            const LaidOutText laid = TextLayout::fit(face, label, LabelSurvey::boxOf(*header));
            if (laid.fits() || ++faults > 5) continue;
            ADD_FAILURE() << "\"" << text << "\" shows as " << laid.lines.size() << " lines at "
                          << laid.size << ", the last \"" << laid.lines.back().text << "\"";
        }
        EXPECT_EQ(faults, 0);
        EXPECT_GE(longest, 32u) << "the file's longest header";
    }
}

}  // namespace
}  // namespace lettrail
