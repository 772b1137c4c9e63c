/*
 * Builds the island map in a played scene and checks its trail, its look, its texts and its
 * scrolling. map() hands out a manager whose parts are built; at() then writes an island and a
 * level into perm() and calls updatePin, and from there the tests read the step, the pin's point,
 * the current and next part and the next point. A step is three levels long, and its pin stands on
 * the point numbered one less. generateLevels replaces the parts, so part and point pointers have
 * to be fetched again after it.
 */
#include "progress/IslandManager.h"

#include <set>

#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

class IslandMap : public test::GameFixture {
protected:
    /// The scene's map, built. The manager is attached here while the bootstrap has none.
    IslandManager& map(const std::string& scene = "Main") {
        // The scene is played again on each call, so a test either keeps the one manager it got or
        // takes a fresh one for each case.
        GlobalManager& g = *play(scene).globalManager;
        IslandManager* m = g.object().behaviour<IslandManager>();
        // awake and start alone leave the map without a pin, as the last test here shows;
        // generateLevels has to follow them before at() can move anything.
        if (!m) {
            m = &g.object().addBehaviour<IslandManager>(*engine);
            m->awake();
            m->start();
            g.islandManager = m;
            m->generateLevels();
        }
        return *m;
    }
    /// The player at `level` of `island` (memory only), and the pin moved there.
    void at(IslandManager& m, int island, int level) {
        // The number counts from 1 and the index from 0, so the two have to move together.
        // updatePin comes last because it works from the position just written.
        perm().currentIslandNo = island;
        perm().currentLevelNo = level;
        perm().currentLevelIndex = level - 1;
        m.updatePin();
    }
    /// The first level of `step` (islands 1..24).
    void atStep(IslandManager& m, int step) { at(m, (step - 1) / 10 + 1, (step - 1) % 10 * 3 + 1); }
    static std::string nameOf(const ObjectHandle& h) {
        return h.get() ? h.get()->name() : "<none>";
    }
    // Takes the first child for the marker. The pin also hangs on its point: behind the marker
    // where there is one, but as the first child of a bare point, where this would return the
    // pin's own name.
    static std::string markerOn(const GameObject& point) {
        return point.childCount() > 0 ? point.child(0)->name() : "";
    }
    // Takes a label's handle and, by C++ name lookup, hides the fixture's text() by scene path
    // inside this class.
    std::string text(const ObjectHandle& label) {
        GameObject* o = label.get();
        return o && o->text() ? o->text()->text : "<none>";
    }
};

TEST_F(IslandMap, TrailRunsFromPointZeroOnIslandOneUpToPoint240OnIsland25) {
    IslandManager& m = map();
    ASSERT_EQ(m.partCount(), IslandManager::kPartCount);
    // Both counters run on across the parts: the points must be named 0 to 240 without a gap,
    // which leaves expected at 241, and the islands 1 to 25, which leaves island at 26.
    int expected = 0;
    float below = -1e9f;
    int island = 1;
    for (std::size_t i = 0; i < m.partCount(); ++i) {
        GameObject* part = m.partAt(i);
        ASSERT_NE(part, nullptr) << i;
        EXPECT_GT(part->worldPosition().y, below) << "part " << i << " stands above the one before";
        below = part->worldPosition().y;
        GameObject* points = IslandManager::pointsOf(*part);
        ASSERT_NE(points, nullptr) << i;
        for (std::size_t k = 0; k < points->childCount(); ++k) {
            EXPECT_EQ(points->child(k)->name(), std::to_string(expected)) << "part " << i;
            EXPECT_EQ(m.stepPoint(expected), points->child(k));
            ++expected;
        }
        // The slot starts at 1 again in each part, as the object names nums1 and island1 do, while
        // the island number goes on from the part below.
        for (int slot = 1; slot <= IslandManager::kPartIslands[i]; ++slot, ++island) {
            GameObject* num = part->find("nums" + std::to_string(slot) + "/islandnumtext");
            ASSERT_TRUE(num && num->text()) << i;
            EXPECT_EQ(num->text()->text, std::to_string(island));
            GameObject* picture = part->find("island" + std::to_string(slot));
            ASSERT_TRUE(picture && picture->image());
            EXPECT_EQ(picture->image()->picture, "island" + std::to_string(island));
        }
    }
    EXPECT_EQ(expected, 241);
    EXPECT_EQ(island, 26);
    // Ten parts of three templates, each with a name of its own, so a scene path reaches every
    // part and every point.
    for (std::size_t i = 0; i < m.partCount(); ++i) {
        const std::string name = "part" + std::to_string(i + 1);
        EXPECT_EQ(m.partAt(i)->name(), name);
        EXPECT_EQ(engine->scenes().activeScene()->find("Canvas/islandMap/scroll/Content/" + name),
                  m.partAt(i));
    }
    EXPECT_EQ(engine->scenes().activeScene()->find("Canvas/islandMap/scroll/Content/part7/points/" +
                                                   m.stepPoint(150)->name()),
              m.stepPoint(150));
    EXPECT_EQ(m.basamak, -1) << "every point named, none left over";
    EXPECT_EQ(text(m.partAt(0)->find("nums1/island1nametext1")->handle()), "Mutfak");
    EXPECT_EQ(text(m.partAt(0)->find("nums1/island1nametext2")->handle()), "Adası");
}

TEST_F(IslandMap, RebuildingReplacesTheMapAtOnce) {
    IslandManager& m = map();
    // Kept across the rebuild to show that the bottom part is a new object and that the old one is
    // switched off.
    GameObject* oldBottom = m.partAt(0);
    m.generateLevels();
    EXPECT_NE(m.partAt(0), oldBottom);
    EXPECT_FALSE(oldBottom->activeSelf()) << "out of the layout in the frame of the rebuild";
    EXPECT_EQ(m.stepPoint(0)->parent()->parent(), m.partAt(0));
    // The pin has to hang in the new map already; left on an old point, it would go when the old
    // parts go.
    EXPECT_EQ(m.currentPin.get()->parent(), m.stepPoint(0));
    // The children are counted only after a frame, when the replaced parts must have left the
    // container. oldBottom is not touched from here on.
    frames(1);
    EXPECT_EQ(m.container.get()->childCount(), IslandManager::kPartCount);
    EXPECT_NE(m.currentPin.get(), nullptr);
    EXPECT_EQ(m.nextPoint.get(), m.stepPoint(1));
}

TEST_F(IslandMap, PinStandsOnThePointOfTheCurrentStep) {
    IslandManager& m = map();
    struct Case {
        int island, level, step, point;
    };
    // The step is (island - 1) * 10 + (level - 1) / 3 + 1 in whole numbers: island 3, level 22
    // gives 20 + 7 + 1 = 28, on point 27. Levels 1 and 3 share step 1, and level 4 begins step 2.
    // Island 25 has steps 241 to 250 but only point 240 is left, so the pin stays there for all of
    // them.
    const Case cases[] = {{1, 1, 1, 0},      {1, 3, 1, 0},       {1, 4, 2, 1},
                          {1, 30, 10, 9},    {2, 1, 11, 10},     {3, 22, 28, 27},
                          {4, 1, 31, 30},    {24, 28, 240, 239}, {24, 30, 240, 239},
                          {25, 1, 241, 240}, {25, 30, 250, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.island) + "/" + std::to_string(c.level));
        at(m, c.island, c.level);
        EXPECT_EQ(m.currentStep(), c.step);
        EXPECT_TRUE(m.pinned);
        GameObject* pin = m.currentPin.get();
        ASSERT_NE(pin, nullptr);
        ASSERT_NE(pin->parent(), nullptr);
        EXPECT_EQ(pin->parent()->name(), std::to_string(c.point));
        // Two parents up from the point: first the part's points object, then the part itself.
        EXPECT_EQ(pin->parent()->parent()->parent(), m.currentPart.get());
    }
    at(m, 25, 7);
    EXPECT_EQ(m.currentPart.get(), m.partAt(m.partCount() - 1)) << "island 25 is on the top part";
    EXPECT_EQ(m.nextPart.get(), nullptr);
    // Going back down shows that nextPart is set anew, not left null from the top part.
    at(m, 1, 1);
    EXPECT_EQ(m.currentPart.get(), m.partAt(0));
    EXPECT_EQ(m.nextPart.get(), m.partAt(1));
}

TEST_F(IslandMap, NextPointFollowsTheRuleAtPartJoins) {
    IslandManager& m = map();
    struct Case {
        int step;
        const char* next;
    };
    // Part 0 holds points 0..27 and part 1 begins with 28; the top part ends with 239, 240.
    const Case cases[] = {{1, "1"},   {14, "14"}, {26, "26"},   {27, "28"},
                          {28, "28"}, {29, "29"}, {239, "239"}, {240, "240"}};
    for (const Case& c : cases) {
        // Normally step s stands on point s - 1 and leads to point s. Step 27 is island 3, level
        // 19, on point 26, the last but one of its part, so point 27 is passed over and 28 comes
        // next. The top part has no part above it, so steps 239 and 240 keep to the plain rule.
        atStep(m, c.step);
        EXPECT_EQ(nameOf(m.nextPoint), c.next) << "step " << c.step;
    }
    at(m, 25, 1);
    EXPECT_EQ(m.nextPoint.get(), nullptr) << "nothing after the top point";

    // Every join: from either of the lower part's last two points, the upper part's first.
    for (std::size_t i = 0; i + 1 < m.partCount(); ++i) {
        GameObject* lower = IslandManager::pointsOf(*m.partAt(i));
        GameObject* upperFirst = IslandManager::pointsOf(*m.partAt(i + 1))->child(0);
        // Counts back from the end of the lower part. For part 0 that is points 27 and 26, so
        // steps 28 and 27, and both must lead to point 28.
        for (std::size_t back : {1u, 2u}) {
            const int point = std::stoi(lower->child(lower->childCount() - back)->name());
            atStep(m, point + 1);
            EXPECT_EQ(m.nextPoint.get(), upperFirst) << "part " << i << " point " << point;
        }
    }
}

TEST_F(IslandMap, EveryStepReadsItsRewardAndTheJoinsCarryNone) {
    IslandManager& m = map();
    GlobalManager& g = *GlobalManager::instance();
    int chests = 0, islands = 0;
    for (int step = 1; step <= 240; ++step) {
        atStep(m, step);
        // The pattern repeats every ten steps: the fifth leads to a chest and the tenth to an
        // island, so 240 steps hold 24 of each. The pin is moved first because the kind belongs to
        // the next point.
        const std::string want = step % 10 == 0 ? "island" : step % 10 == 5 ? "chest" : "";
        EXPECT_EQ(g.nextStepKind(), want) << "step " << step;
        chests += want == "chest";
        islands += want == "island";
    }
    EXPECT_EQ(chests, 24);
    EXPECT_EQ(islands, 24);

    // The loop above leaves the pin on point 239, which has no marker, so markerOn would return
    // the pin's name and add a fourth kind to the set. Point 10 carries an island marker, which
    // stays the first child.
    at(m, 2, 1);  // the pin on point 10 comes after its marker
    ASSERT_EQ(m.currentPin.get()->parent(), m.stepPoint(10));
    std::set<std::string> kinds;
    for (int n = 0; n <= 240; ++n) {
        ASSERT_NE(m.stepPoint(n), nullptr) << n;
        kinds.insert(markerOn(*m.stepPoint(n)));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"", "chest", "island"})) << "no \"final\" anywhere";

    for (std::size_t i = 0; i < m.partCount(); ++i) {
        GameObject* points = IslandManager::pointsOf(*m.partAt(i));
        EXPECT_EQ(markerOn(*points->child(0)), "") << "first point of part " << i;
        // The top part is left out because its last point, 240, does carry a marker.
        if (i + 1 < m.partCount()) {
            EXPECT_EQ(markerOn(*points->child(points->childCount() - 1)), "")
                << "last point of part " << i;
        }
    }
    EXPECT_EQ(markerOn(*m.stepPoint(240)), "island") << "the way onto island 25";
}

TEST_F(IslandMap, BackgroundsBlendIntoEachOtherAndShowOneCloudLayer) {
    IslandManager& m = map();
    // Copied before the rebuilds further down and used as the palette for the table, in which the
    // top colour of one part is the bottom colour of the next.
    const Color c1 = m.custom1, c2 = m.custom2, c3 = m.custom3, c4 = m.custom4;
    // Bottom and top colour of part1 .. part10; part1 shows its template's own.
    const std::pair<Color, Color> want[] = {{c4, c1}, {c1, c2}, {c2, c4}, {c4, c1}, {c1, c2},
                                            {c2, c4}, {c4, c3}, {c3, c1}, {c1, c2}, {c2, c4}};
    ASSERT_EQ(m.partCount(), std::size(want));
    for (std::size_t i = 0; i < m.partCount(); ++i) {
        const ImagePart* bg = m.partAt(i)->find("bg")->image();
        ASSERT_TRUE(bg && bg->gradient) << i;
        EXPECT_EQ(bg->gradient->bottom, want[i].first) << "part" << i + 1;
        EXPECT_EQ(bg->gradient->top, want[i].second) << "part" << i + 1;
        if (i + 1 < m.partCount()) {
            EXPECT_EQ(m.partAt(i + 1)->find("bg")->image()->gradient->bottom, bg->gradient->top);
        }
        const bool first = m.partAt(i)->find("clouds")->activeSelf();
        const bool second = m.partAt(i)->find("clouds2")->activeSelf();
        // Comparing two bools for inequality demands exactly one active layer: both on or both off
        // fails.
        EXPECT_NE(first, second) << "part" << i + 1;
    }
    // Only the parts between the bottom and the top choose their clouds.
    int draws = 0;
    // Eight builds with eight middle parts make 64 choices. A count strictly between 0 and 64
    // means that both layers have come up, without fixing which part gets which. The parts are
    // fetched anew after each build.
    for (int build = 0; build < 8; ++build) {
        m.generateLevels();
        for (std::size_t i = 1; i + 1 < m.partCount(); ++i)
            draws += m.partAt(i)->find("clouds2")->activeSelf();
        EXPECT_TRUE(m.partAt(0)->find("clouds")->activeSelf());
        EXPECT_TRUE(m.partAt(m.partCount() - 1)->find("clouds")->activeSelf());
    }
    EXPECT_GT(draws, 0);
    EXPECT_LT(draws, 8 * 8);
    // The table above compares the gradients with the manager's own fields and would hold for any
    // palette; this ties one of them to its actual value.
    EXPECT_EQ(m.custom1, (Color{0.1215686f, 0.8745099f, 1, 1}));
    // The gradients meet colour to colour: no band of surf draws a seam over a join.
    for (std::size_t i = 0; i < m.partCount(); ++i)
        EXPECT_FALSE(m.partAt(i)->find("bg2")->activeSelf()) << "part" << i + 1;
}

// The map stays readable: a cloud over no island (the picture less its margin of sea) and no
// label, and the pin, wherever it stands, over no island's number or name. Rectangles in the
// part's own units; the pin stands on its point, as updatePin puts it.
TEST_F(IslandMap, NoCloudOverAnIslandAndThePinOverNoLabel) {
    IslandManager& m = map();
    struct Box {
        float left, bottom, right, top;
    };
    // The position is the middle of the rectangle, so half of the size goes to either side. The
    // shares shrink the box around that middle: a picture 100 wide with share 0.85 reaches 42.5 to
    // the left and to the right.
    auto boxOf = [](const GameObject& o, float shareW = 1, float shareH = 1) {
        const Vec2 p = o.localPosition();
        const float w = o.rect()->width * shareW / 2, h = o.rect()->height * shareH / 2;
        return Box{p.x - w, p.y - h, p.x + w, p.y + h};
    };
    // The comparisons are strict, so boxes that only touch along an edge do not count as
    // overlapping.
    auto overlap = [](const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
    };
    const GameObject* pin = m.currentPin.get();
    ASSERT_TRUE(pin && pin->rect());
    const float pinW = pin->rect()->width, pinH = pin->rect()->height;
    int points = 0;
    for (std::size_t i = 0; i < m.partCount(); ++i) {
        const GameObject& part = *m.partAt(i);
        SCOPED_TRACE(part.name());
        std::vector<std::pair<std::string, Box>> kept;
        for (const char* n : {"1", "2", "3"}) {
            if (const GameObject* island = part.find(std::string("island") + n))
                kept.emplace_back(island->name(), boxOf(*island, 0.85f, 0.7f));
            if (const GameObject* nums = part.find(std::string("nums") + n))
                kept.emplace_back(nums->name(), boxOf(*nums));
        }
        // Objects that are not found are skipped above, since parts differ in how many islands
        // they hold. This bound keeps a renamed object from leaving the checks below with nothing
        // to compare.
        ASSERT_GE(kept.size(), 4u);
        for (const char* c : {"clouds", "clouds2"}) {
            const GameObject* cloud = part.find(c);
            // Only the layer on show can cover anything; the other one may lie over an island.
            if (!cloud || !cloud->activeSelf()) continue;
            for (const auto& [name, box] : kept)
                EXPECT_FALSE(overlap(boxOf(*cloud), box)) << c << " over " << name;
        }
        const GameObject* steps = part.find("points");
        ASSERT_NE(steps, nullptr);
        for (std::size_t k = 0; k < steps->childCount(); ++k, ++points) {
            const Vec2 at = steps->child(k)->localPosition();
            // The pin is centred on the point sideways but stands on it: its box begins at the
            // point's height and reaches one pin height up.
            const Box onPoint{at.x - pinW / 2, at.y, at.x + pinW / 2, at.y + pinH};
            for (const auto& [name, box] : kept) {
                // rfind with position 0 matches only at the start of the name, so this keeps the
                // number and name boxes. The pin may stand over an island's picture.
                if (name.rfind("nums", 0) != 0) continue;
                EXPECT_FALSE(overlap(onPoint, box))
                    << "pin on " << steps->child(k)->name() << " over " << name;
            }
        }
    }
    // Makes sure that the inner loop really ran over the trail, as it would pass with no points at
    // all.
    EXPECT_GT(points, 200);
}

TEST(IslandModelName, ByScene) {
    // The names stand in the order Turkish, English, Spanish, German. A scene without a language
    // of its own, such as Loader, gets the first one.
    const IslandModel island{3, "island3", "İnci", "Pearl", "Perla", "Perlen"};
    const std::pair<const char*, const char*> cases[] = {{"Main", "İnci"},    {"MainEN", "Pearl"},
                                                         {"MainES", "Perla"}, {"MainDE", "Perlen"},
                                                         {"Loader", "İnci"},  {"", "İnci"}};
    for (auto [scene, name] : cases)
        EXPECT_EQ(island.getName(scene), name) << scene;
}

TEST_F(IslandMap, MainTextsCaseNamesInTheSceneLanguage) {
    struct Case {
        const char* scene;
        int island;
        const char* override;  // name written over the data's, or nullptr
        const char* want;
    };
    const Case cases[] = {
        {"Main", 3, nullptr, "Hayvan Adası"},      {"Main", 25, nullptr, "İnsan Adası"},
        {"Main", 21, "ILGIN", "Ilgın Adası"},      {"Main", 1, "ADALAR", "Adalar Adası"},
        {"Main", 1, "İSTANBUL", "İstanbul Adası"}, {"MainEN", 1, "PINE", "Pine Island"},
        {"MainEN", 3, nullptr, "People Island"},   {"MainDE", 4, nullptr, "Verspielte Insel"},
        {"MainES", 9, "ÁGUILA", "Águila Isla"},    {"MainES", 13, nullptr, "Sana Isla"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.want);
        IslandManager& m = map(c.scene);
        if (c.override) {
            // Islands count from 1, the vector from 0. The override goes into the field that this
            // scene reads; the German row has none, so the last branch serves only the Turkish
            // scene.
            IslandModel& island = m.islands[static_cast<std::size_t>(c.island - 1)];
            const std::string scene = c.scene;
            (scene == "MainEN"   ? island.nameEN
             : scene == "MainES" ? island.nameES
                                 : island.name) = c.override;
        }
        perm().currentIslandNo = c.island;
        m.setMainTexts();
        EXPECT_EQ(text(m.islandNameText), c.want);
    }
}

TEST_F(IslandMap, PercentIsTheShareOfIslandsReached) {
    IslandManager& m = map();
    // From island 2 on the value is island * 100 / 25, so 13 gives 52 and 25 gives 100. Island 1
    // is the exception: it shows 0, not 4.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 8}, {13, 52}, {25, 100}};
    for (auto [island, percent] : cases) {
        perm().currentIslandNo = island;
        m.setMainTexts();
        EXPECT_EQ(text(m.percentText), LanguageManager::getPercentKesfedildi(percent)) << island;
    }
    // Still the text of the last case, island 25. The literal fixes the wording, with the percent
    // sign in front, which the comparison in the loop takes from LanguageManager itself.
    EXPECT_EQ(text(m.percentText), "%100 Keşfedildi");
}

TEST_F(IslandMap, SeenStepSurvivesARestart) {
    IslandManager& first = map();
    // Step 1 counts as seen without a call to seen(), so a new player gets no notice.
    at(first, 1, 1);
    first.unseenDataChecker();
    EXPECT_TRUE(first.isSeen()) << "a new player has seen the start";
    EXPECT_FALSE(first.unseenData.get()->activeSelf());

    at(first, 2, 4);  // step 12
    first.unseenDataChecker();
    EXPECT_FALSE(first.isSeen());
    EXPECT_TRUE(first.unseenData.get()->activeSelf());
    first.seen();
    EXPECT_TRUE(first.isSeen());
    EXPECT_FALSE(first.unseenData.get()->activeSelf());
    EXPECT_EQ(engine->prefs().getInt("lastStep"), 12);
    EXPECT_EQ(engine->prefs().getInt("lastIsland"), 2);

    // The restart ends the manager behind first, so a new one is fetched. at() writes to memory
    // only, so the position has to be set again, while lastStep and lastIsland must come back from
    // the preferences.
    boot();
    IslandManager& again = map();
    EXPECT_EQ(again.lastStep, 12);
    EXPECT_EQ(again.lastIsland, 2);
    at(again, 2, 6);
    EXPECT_TRUE(again.isSeen()) << "level 6 is still step 12";
    // Level 7 is the first level of step 13, so the step stored as 12 no longer matches and the
    // notice returns.
    at(again, 2, 7);
    again.unseenDataChecker();
    EXPECT_FALSE(again.isSeen());
    EXPECT_TRUE(again.unseenData.get()->activeSelf());
    at(again, 3, 4);  // step 22: the same step number on another island would not do
    // lastIsland is still 2, so only the step agrees with the position; isSeen needs both to
    // match.
    again.lastStep = 22;
    EXPECT_FALSE(again.isSeen());
}

TEST_F(IslandMap, IslandButtonsChooseAnIslandOnlyOnceTheGameIsFinished) {
    IslandManager& m = map();
    // Stores island 1, level 1 at the outset, so that the stored values read after the click can
    // show whether the choice was written.
    perm().saveData("TR");
    GameObject* button = engine->scenes().activeScene()->find(
        "Canvas/islandMap/scroll/Content/part3/buttons/Button1");  // island 6
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(engine->click(*button)) << "hidden while the game is on";
    // Calls the listener past the hidden button: it has to refuse by itself while the game is not
    // finished.
    m.islandClickListener(6);
    EXPECT_EQ(perm().currentIslandNo, 1);

    perm().gamefinished = 1;
    // gamefinished was changed by hand after the map was built, so the buttons have to be told to
    // appear.
    m.showIslandButtons();
    // Values other than the first level, so that the reset to level 1 and index 0 after the click
    // can be seen.
    perm().currentLevelNo = 14;
    perm().currentLevelIndex = 13;
    GameObject* mapScreen = engine->scenes().activeScene()->find("Canvas/islandMap");
    // Opened here, so that finding it closed further down is the work of the click.
    mapScreen->setActive(true);
    ASSERT_TRUE(engine->click(*button));
    EXPECT_TRUE(engine->log().contains("CLICKED: 6"));
    EXPECT_EQ(perm().currentIslandNo, 6);
    EXPECT_EQ(perm().currentLevelNo, 1);
    EXPECT_EQ(perm().currentLevelIndex, 0);
    EXPECT_EQ(engine->prefs().getInt("currentIslandNoTR"), 1) << "chosen, not stored";
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoTR"), 1);
    EXPECT_EQ(text(m.islandNameText), "Oyun Adası");
    EXPECT_FALSE(mapScreen->activeSelf()) << "back on the main menu";
    EXPECT_TRUE(engine->scenes().activeScene()->find("Canvas/mainMenu")->activeSelf());

    GameObject* top = m.partAt(m.partCount() - 1);
    EXPECT_EQ(top->child(top->childCount() - 1)->childCount(), 0u) << "the top part has none";
}

TEST_F(IslandMap, SnapToCentresThePinWithinTheContent) {
    IslandManager& m = map();
    GameObject* view = m.scrollRect.get();
    ASSERT_TRUE(view && view->scrollView());
    // Step 114 on point 113, near the middle of the trail, where the content can scroll far enough
    // either way to bring the pin to the centre of the view.
    at(m, 12, 10);
    m.SnapTo();
    EXPECT_NEAR(m.currentPin.get()->worldPosition().y, view->worldPosition().y, 0.5);
    const float middle = view->scrollView()->normalizedPosition.y;
    EXPECT_GT(middle, 0.3f);
    EXPECT_LT(middle, 0.7f);

    at(m, 1, 1);
    // The lowest point cannot be centred without pulling the content's lower end into the view, so
    // the scroll stops at 0, with the two bottom edges together.
    m.SnapTo();
    EXPECT_EQ(view->scrollView()->normalizedPosition.y, 0) << "the content ends at the bottom";
    GameObject* content = m.container.get();
    const float bottomEdge = content->worldPosition().y - content->worldSize().y / 2;
    EXPECT_NEAR(bottomEdge, view->worldPosition().y - view->worldSize().y / 2, 0.5);

    // The same limit at the other end: the pin stands on the highest point and the scroll stops at
    // 1.
    at(m, 25, 3);
    m.SnapTo();
    EXPECT_EQ(view->scrollView()->normalizedPosition.y, 1);
}

TEST_F(IslandMap, SnapToWithoutAPinLogsAndLeavesTheMap) {
    GlobalManager& g = *play().globalManager;
    // Attached without map(), so generateLevels is not called: the manager is awake and started
    // but has no parts, no points and no pin.
    IslandManager& m = g.object().addBehaviour<IslandManager>(*engine);
    m.awake();
    m.start();
    // Taken before both calls and compared at the end, so neither SnapTo nor updatePin may move
    // the container.
    const Vec2 before = m.container.get()->localPosition();
    m.SnapTo();
    EXPECT_TRUE(engine->log().contains("SnapTo Err: the map has no pin"));
    m.updatePin();
    EXPECT_FALSE(m.pinned);
    EXPECT_EQ(m.nextPoint.get(), nullptr);
    EXPECT_EQ(m.container.get()->localPosition(), before);
}

}  // namespace
}  // namespace lettrail
