// Themes: the stored choice, the themes screen's tiles, buying, selecting, the free unlock on
// the checkpoint island and its alert, and the board background and word-count colour.

#include <cmath>
#include <set>

#include "game/GlobalManager.h"
#include "progress/DiamondManager.h"
#include "progress/ThemeManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

// Parent of the theme rows. tile(), the clear check and the click paths all append to it, so a
// renamed object in the scene needs a change here alone.
constexpr const char* kList = "Canvas/panels/themesPanel/scroll/Content";

class Themes : public test::GameFixture {
protected:
    ThemeManager& themes() { return *GlobalManager::instance()->themeManager; }
    /// The tile of the theme at `index` of the list.
    GameObject* tile(std::size_t index) {
        // Two tiles share a row: index 5 gives 5 / 2 = 2 and an odd remainder, so "/row2/t2". The
        // index is the position in the list, not the theme's id.
        return find(std::string(kList) + "/row" + std::to_string(index / 2) +
                    (index % 2 == 0 ? "/t1" : "/t2"));
    }
    // A missing tile or part counts as not shown. An EXPECT_FALSE on this therefore also passes
    // for a misspelt part, which is why the tests pair it with an EXPECT_TRUE on another part of
    // the tile.
    bool shown(GameObject* tile, const char* part) {
        GameObject* o = tile ? tile->find(part) : nullptr;
        return o && o->activeSelf();
    }
    void openThemes() {
        // ASSERT in a helper returns from the helper only; the test that called it goes on,
        // already marked as failed.
        ASSERT_TRUE(engine->invokeOperation("GameButtonManager.themeArea"));
        frames(1);  // the old rows go at the end of the frame
    }
    void setBalance(int diamonds) {
        // The manager takes a change, not a total, so the wanted balance is turned into a
        // difference: from 299 to 300 it passes 1, and lowering the balance passes a negative
        // number.
        GlobalManager::instance()->diamondManager->increaseDiamond(diamonds - perm().diamonds);
    }
    std::size_t indexOf(int id) {
        for (std::size_t i = 0; i < themes().themes.size(); ++i)
            if (themes().themes[i].id == id) return i;
        // An unknown id fails the test but still returns 0, a valid index, so the caller goes on
        // with the first theme instead of reading past the end.
        ADD_FAILURE() << "no theme " << id;
        return 0;
    }
    GameObject& alert() { return *GlobalManager::instance()->gameAlertPanel.get(); }
    void closeAlert() { alert().setActive(false); }
    /// Every theme but `keep` is given a checkpoint far away, so only `keep` can be freed.
    void onlyTheme(int keep) {
        // The themes are changed in place, so this must come after play(). Theme 1 is left alone
        // because it is the one selected on a first run.
        for (ThemeModel& t : themes().themes)
            if (t.id != keep && t.id != 1) t.checkpointIsland = 99;
        // The tiles and locked flags come from the list as it was built, so it has to be built
        // again after the islands changed; the frame then lets the old rows go.
        themes().initList();
        frames(1);
    }
};

TEST_F(Themes, TheSceneHasPairsOfCompleteThemes) {
    play();
    const auto& list = themes().themes;
    EXPECT_GE(list.size(), 12u);
    // Rows hold two tiles each, so an odd count would leave the last row half filled.
    EXPECT_EQ(list.size() % 2, 0u);
    std::set<int> ids;
    std::set<std::string> pictures;
    for (const ThemeModel& t : list) {
        ids.insert(t.id);
        pictures.insert(t.image);
        for (const std::string* name : {&t.name, &t.nameEN, &t.nameES, &t.nameDE})
            EXPECT_FALSE(name->empty()) << "theme " << t.id;
    }
    // A set drops duplicates, so equal sizes mean that no two themes share an id; the next check
    // does the same for pictures.
    EXPECT_EQ(ids.size(), list.size());
    EXPECT_EQ(pictures.size(), list.size()) << "a picture of its own for each";
    // These two ids are the ones the colour test expects to have the red word count.
    EXPECT_TRUE(ids.count(5) && ids.count(10));
}

TEST_F(Themes, FirstRunSelectsThemeOneAndOffersTheThemesOfIslandOne) {
    GlobalManager& g = *play().globalManager;
    EXPECT_EQ(themes().selectedId, "1");
    EXPECT_EQ(themes().unlockedThemes, "");
    EXPECT_EQ(themes().bg->image()->picture, "theme1");
    openThemes();
    for (std::size_t i = 0; i < themes().themes.size(); ++i) {
        const ThemeModel& t = themes().themes[i];
        GameObject* tl = tile(i);
        ASSERT_NE(tl, nullptr) << "theme " << t.id;
        SCOPED_TRACE("theme " + std::to_string(t.id));
        EXPECT_EQ(tl->find("name")->text()->text, t.name);
        EXPECT_EQ(tl->find("island")->text()->text, std::to_string(t.checkpointIsland) + ". Ada");
        EXPECT_EQ(tl->find("img")->image()->picture, t.image);
        const bool selected = t.id == 1;
        // A new player stands on island 1, so a theme whose checkpoint is 1 or lower is open from
        // the start and needs no purchase.
        const bool free = t.checkpointIsland <= 1;
        // For an open theme either "selected" or "select" shows, and for a closed one "unlock" and
        // "lock" show together.
        EXPECT_EQ(shown(tl, "selected"), selected);
        EXPECT_EQ(shown(tl, "select"), free && !selected);
        EXPECT_EQ(shown(tl, "unlock"), !free);
        EXPECT_EQ(shown(tl, "lock"), !free);
        EXPECT_EQ(t.locked, !free);
    }
    EXPECT_EQ(tile(0)->find("selected")->text()->text, "SEÇİLDİ");
    EXPECT_EQ(tile(1)->find("select/Text")->text()->text, "SEÇ");
    EXPECT_NE(find(std::string(kList) + "/emptyrow"), nullptr);

    g.gameButtonManager->mainMenu();
    // Removed rows stay in the scene until the end of the frame, so the child count is read after
    // one.
    frames(1);
    EXPECT_EQ(find(kList)->childCount(), 0u) << "the menu clears the list";
    g.gameButtonManager->startGame();
    EXPECT_EQ(g.background->image()->picture, "theme1");
    EXPECT_EQ(g.wordCount->text()->color, (Color{1, 1, 1, 1}));
}

TEST_F(Themes, TheCheckpointIslandFreesAThemeWithOneAlert) {
    play();
    const std::size_t three = indexOf(3);
    // The steps below rely on island 2: the first islandUp must reach the checkpoint and the
    // second must go past it. Changed scene data stops the test here.
    ASSERT_EQ(themes().themes[three].checkpointIsland, 2);
    onlyTheme(3);
    ASSERT_TRUE(themes().themes[three].locked);
    // A warning shown before must not lend its sign to the good news.
    alert().find("icon")->image()->picture = "alert";
    perm().islandUp("TR");  // to island 2
    EXPECT_TRUE(alert().activeSelf());
    EXPECT_EQ(alert().find("title")->text()->text, "YENİ BİR TEMA AÇILDI!");
    EXPECT_EQ(alert().find("icon")->image()->picture, "newTheme") << "a gift, not a warning";
    EXPECT_EQ(perm().diamonds, 250) << "free";
    // The alert stays open until closed; without this the next check would see the first alert and
    // not a second one.
    closeAlert();
    perm().islandUp("TR");  // to island 3: theme 3 was freed before
    EXPECT_FALSE(alert().activeSelf()) << "no second alert for the same theme";
    openThemes();
    EXPECT_TRUE(shown(tile(three), "select"));
    EXPECT_FALSE(shown(tile(three), "lock"));
    EXPECT_EQ(themes().unlockedThemes, "") << "freed, not bought";
}

TEST_F(Themes, BuyingTakesThePriceOrShakesTheBalanceAndNeverSelects) {
    play();
    const std::size_t seven = indexOf(7);
    ASSERT_EQ(themes().themes[seven].diamond, 300);
    // With the other themes far away, the climb to the island of theme 7 further down cannot free
    // one of them and raise its alert.
    onlyTheme(7);
    openThemes();
    GameObject* t = tile(seven);
    EXPECT_EQ(t->find("unlock/price")->text()->text, "300");

    // One diamond short of the price of 300; the second round has exactly 300 and must end at 0,
    // so both sides of the limit are tried.
    setBalance(299);
    ASSERT_TRUE(engine->click(*t->find("unlock")));
    // The shake is an animation and needs a few frames before the scale has left 1.
    frames(3);
    EXPECT_GT(themes().diamondText->localScale().x, 1) << "the balance shakes";
    EXPECT_EQ(perm().diamonds, 299);
    EXPECT_EQ(themes().unlockedThemes, "");
    EXPECT_TRUE(shown(t, "unlock"));

    setBalance(300);
    ASSERT_TRUE(engine->click(*t->find("unlock")));
    // The checks go through the pointer taken before the click, so the purchase has to show on
    // that very tile.
    EXPECT_EQ(perm().diamonds, 0);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(engine->prefs().getInt("diamonds", -1), 0);
    EXPECT_EQ(engine->prefs().getString("unlockedThemes", ""), "-7-");
    EXPECT_EQ(themes().diamondText->text()->text, "0");
    EXPECT_FALSE(shown(t, "unlock"));
    EXPECT_FALSE(shown(t, "lock"));
    EXPECT_TRUE(shown(t, "select"));
    EXPECT_EQ(t->find("select/Text")->text()->text, "SEÇ");
    EXPECT_EQ(themes().selectedId, "1") << "buying keeps the selection";
    EXPECT_EQ(engine->prefs().getString("selectedId", "1"), "1");

    // The bought theme is no longer locked: reaching its island raises no alert.
    for (int island = 2; island <= themes().themes[seven].checkpointIsland; ++island)
        perm().islandUp("TR");
    EXPECT_FALSE(alert().activeSelf());

    // And it stays bought after a restart.
    boot();
    play();
    EXPECT_TRUE(themes().isBought(7));
    EXPECT_FALSE(themes().isBought(1)) << "-1- is not in -7-";
}

TEST_F(Themes, TheSelectedThemeIsTheBoardBackgroundAndTellsTheWordCountColour) {
    const Color red = ThemeManager::kRedWordCount;
    const Color white{1, 1, 1, 1};
    // The plate under the count: white under the red, dark under the white.
    const Color light{1, 1, 1, 0.92f};
    const Color dark{0.043f, 0.122f, 0.2f, 0.8f};
    struct Case {
        int id;
        Color wordCount, plate;
    } cases[] = {
        {5, red, light}, {10, red, light}, {2, white, dark}, {11, white, dark}, {1, white, dark}};
    GlobalManager& g = *play().globalManager;
    for (const Case& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.id));
        // The themes screen is not opened here: selecting rebuilds the list by itself, and the
        // frame after it removes the old rows before tile() looks up paths.
        themes().selectTheme(c.id);
        frames(1);
        EXPECT_EQ(engine->prefs().getString("selectedId", ""), std::to_string(c.id));
        const std::string picture = themes().themes[indexOf(c.id)].image;
        EXPECT_EQ(themes().bg->image()->picture, picture);
        EXPECT_TRUE(shown(tile(indexOf(c.id)), "selected"));
        // The board takes its picture and colours when a game starts, so each case enters the
        // board and leaves it again.
        g.gameButtonManager->startGame();
        EXPECT_EQ(g.background->image()->picture, picture);
        EXPECT_EQ(g.wordCount->text()->color, c.wordCount);
        EXPECT_EQ(find("Canvas/gameArea/wordCountPlate")->image()->color, c.plate);
        g.gameButtonManager->backFromGameArea();
        frames(1);
    }
    boot();
    GlobalManager& again = *play().globalManager;
    // The last case selected theme 1, so that is the choice the restart reads back.
    EXPECT_EQ(themes().selectedId, "1");
    again.gameButtonManager->startGame();
    EXPECT_EQ(again.background->image()->picture, "theme1");
}

// The list opens at its top; selecting a theme further down rebuilds it where the player had
// scrolled it, so the tile just chosen stays in view. The scroll view ends above the bottom
// banner, so no row is drawn under it.
TEST_F(Themes, SelectingKeepsTheScrollPositionAndTheListEndsAboveTheBanner) {
    play();
    openThemes();
    GameObject* view = find("Canvas/panels/themesPanel/scroll");
    ASSERT_TRUE(view && view->scrollView());
    EXPECT_EQ(view->scrollView()->normalizedPosition.y, 1) << "opens at the top";
    // The position runs from 1 at the top to 0 at the bottom; 0.35 is neither, so a reset to
    // either end would be noticed.
    view->scrollView()->normalizedPosition.y = 0.35f;  // the player scrolled down
    ASSERT_NE(tile(indexOf(2)), nullptr);
    click(std::string(kList) + "/row0/t2/select");
    frames(1);
    EXPECT_EQ(themes().selectedId, "2");
    EXPECT_TRUE(shown(tile(indexOf(2)), "selected"));
    // The view itself outlives the rebuild, which replaces the rows inside it, so the same pointer
    // serves before and after.
    EXPECT_FLOAT_EQ(view->scrollView()->normalizedPosition.y, 0.35f) << "kept after select";
    GlobalManager::instance()->gameButtonManager->mainMenu();
    openThemes();
    EXPECT_EQ(view->scrollView()->normalizedPosition.y, 1) << "opens at the top again";

    const GameObject* banner = find("Canvas/promoBanner");
    ASSERT_NE(banner, nullptr);
    // worldPosition is taken as the centre: half the height above it is the banner's top, half
    // below it the view's bottom. A centre at 100 with height 50 gives a top of 125.
    const float bannerTop = banner->worldPosition().y + std::abs(banner->worldSize().y) / 2;
    const float viewBottom = view->worldPosition().y - std::abs(view->worldSize().y) / 2;
    EXPECT_GE(viewBottom, bannerTop);
}

}  // namespace
}  // namespace lettrail
