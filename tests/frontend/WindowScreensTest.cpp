// Pictures a player judges, measured in the window's own pixels (SDL's software renderer,
// offscreen): the island names of the map read against whatever is behind them, and the
// end-of-level fireworks are drawn at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/window/ArtLibrary.h"
#include "frontend/window/PointerRouter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/Screenshot.h"
#include "frontend/window/ScrollMotion.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
#include "platform/Input.h"
#include "platform/Panels.h"

#include "game/GlobalManager.h"
#include "platform/LabelSurvey.h"
#include "platform/SceneManager.h"
#include "progress/ThemeManager.h"
#include "support/WindowFixture.h"
#include "ui/GameButtonManager.h"
#include "ui/SaveLoadManager.h"

namespace lettrail {
namespace {

class WindowScreens : public test::WindowFixture {
protected:
    RgbaImage draw() {
        renderer->draw(engine->scenes().activeScene()->root(), engine->time());
        auto pixels = readPixels(window->renderer());
        EXPECT_TRUE(pixels) << (pixels ? "" : pixels.error().message);
        return pixels ? pixels.value() : RgbaImage{};
    }
    PixelRect pixelsOf(const GameObject& o) {
        const Vec2 size = o.worldSize();
        return renderer->view().toPixels(o.worldPosition(), {std::abs(size.x), std::abs(size.y)});
    }
};

// WCAG 2: the relative luminance of an sRGB colour, and the contrast of two luminances.
float luminance(float r, float g, float b) {
    auto lin = [](float c) {
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}
float contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

int difference(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The pixels of `r` that drawing an object of colour `ink` changed strongly (its cores: edges
// blend into what is behind by design), and the lowest contrast of `ink` against what those
// pixels show without the object.
struct CoreContrast {
    int cores = 0;
    float worst = 100;
};
CoreContrast coreContrast(const RgbaImage& with, const RgbaImage& without, const PixelRect& r,
                          const Color& ink) {
    const float inkLum = luminance(ink.r, ink.g, ink.b);
    CoreContrast out;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            const std::uint8_t* a = with.at(x, y);
            const std::uint8_t* b = without.at(x, y);
            if (difference(a, b) < 120) continue;
            ++out.cores;
            out.worst =
                std::min(out.worst,
                         contrast(inkLum, luminance(b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f)));
        }
    }
    return out;
}

// Every island's number, name and word for island, wherever the pin puts the map, in every
// language: the pixels a label's letters cover (the picture with and without the labels told
// apart) hold a background against which the label's colour has a contrast of 4.5 : 1 or more.
TEST_F(WindowScreens, MapLabelsReadAgainstThePixelsBehindThem) {
    for (const char* lang : {"TR", "EN", "ES", "DE"})
        assets.write(std::string("data") + lang + ".json",
                     test::levelFile(test::smallCatalog(25, 30, lang)));
    const char* labelNames[] = {"islandnumtext", "island1nametext1", "island1nametext2"};
    int measured = 0;
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        const std::string lang = GlobalManager::getLang(scene);
        for (int island : {1, 5, 9, 13, 17, 21, 25}) {
            SCOPED_TRACE(std::string(scene) + " island " + std::to_string(island));
            if (!engine) boot();
            engine->prefs().setInt("currentIslandNo" + lang, island);
            engine->prefs().setInt("currentLevelNo" + lang, 1);
            engine->prefs().setInt("currentLevelIndex" + lang, 0);
            // Rated already: the rating prompt of every third start would shade the map.
            engine->prefs().setInt("rateus", 1);
            play(scene);
            GlobalManager::instance()->gameButtonManager->islandInfoArea();
            seconds(1);
            GameObject* content = find("Canvas/islandMap/scroll/Content");
            ASSERT_NE(content, nullptr);
            std::vector<GameObject*> labels;
            for (std::size_t p = 0; p < content->childCount(); ++p) {
                for (const char* nums : {"nums1", "nums2", "nums3"}) {
                    GameObject* group = content->child(p)->find(nums);
                    if (!group) continue;
                    for (const char* name : labelNames) {
                        if (GameObject* l = group->find(name); l && l->text()) labels.push_back(l);
                    }
                }
            }
            const RgbaImage with = draw();
            for (GameObject* l : labels)
                l->setActive(false);
            const RgbaImage without = draw();
            for (GameObject* l : labels)
                l->setActive(true);
            ASSERT_GT(with.width, 0);
            for (GameObject* l : labels) {
                const PixelRect r = pixelsOf(*l);
                if (r.x < 0 || r.y < 0 || r.x + r.w > with.width || r.y + r.h > with.height)
                    continue;  // scrolled out of the window, or partly
                const CoreContrast letters = coreContrast(with, without, r, l->text()->color);
                if (letters.cores == 0) continue;  // an empty label, or one hidden behind the pin
                ++measured;
                EXPECT_GE(letters.worst, 4.5f)
                    << l->parent()->name() << "/" << l->name() << " \"" << l->text()->text
                    << "\" in " << l->parent()->parent()->name();
            }
        }
    }
    EXPECT_GT(measured, 4 * 7 * 3) << "every map seen shows at least one island's labels";
}

// The board's back arrow is white and the themes range from night to pastel: on every theme the
// pixels its core covers (its plate) keep the 3 : 1 a control's picture needs against its colour.
TEST_F(WindowScreens, TheBackArrowReadsOnEveryTheme) {
    for (int theme = 1; theme <= 12; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        boot();
        engine->prefs().setString("selectedId", std::to_string(theme));
        play("MainEN");
        GlobalManager::instance()->gameButtonManager->startGame();
        seconds(1);
        GameObject* arrow = find("Canvas/gameArea/topBar/backButton/arrow");
        ASSERT_NE(arrow, nullptr);
        const RgbaImage with = draw();
        arrow->setActive(false);
        const RgbaImage without = draw();
        arrow->setActive(true);
        ASSERT_GT(with.width, 0);
        const CoreContrast a = coreContrast(with, without, pixelsOf(*arrow), arrow->image()->color);
        EXPECT_GT(a.cores, 50) << "the arrow is drawn";
        EXPECT_GE(a.worst, 3.0f);
        engine.reset();
    }
}

// Small text (40 UI units and below) keeps 4.5 : 1 against the pixels its letters cover, drawn
// without it, on every theme: the board's header, counters and button captions, the themes
// screen over the theme's own backdrop, the menu, and the save panel's messages in both of their
// colours. Only the letters are taken away to see what is behind them, so a label's own plate
// stays in the picture.
TEST_F(WindowScreens, SmallTextReadsOnEveryTheme) {
    int measured = 0;
    auto measure = [&](const std::string& where) {
        GameObject& root = engine->scenes().activeScene()->root();
        scroll::applyAll(root);
        std::vector<std::pair<GameObject*, std::string>> small;
        for (const SurveyedLabel& l : LabelSurvey::of(root, fonts->fonts(), false)) {
            // What a modal panel shades is not there to be read while it is open.
            if (!l.seen || l.laid.size > 40 || panels::behindModal(root, *l.object)) continue;
            small.emplace_back(const_cast<GameObject*>(l.object), l.object->text()->text);
        }
        const RgbaImage with = draw();
        for (auto& [o, text] : small)
            o->text()->text.clear();
        const RgbaImage without = draw();
        for (auto& [o, text] : small)
            o->text()->text = text;
        ASSERT_GT(with.width, 0);
        for (auto& [o, text] : small) {
            const PixelRect r = pixelsOf(*o);
            if (r.x < 0 || r.y < 0 || r.x + r.w > with.width || r.y + r.h > with.height)
                continue;  // scrolled out of the window, or partly
            const CoreContrast letters = coreContrast(with, without, r, o->text()->color);
            if (letters.cores == 0) continue;
            ++measured;
            EXPECT_GE(letters.worst, 4.5f) << where << ": " << o->parent()->name() << "/"
                                           << o->name() << " \"" << text << "\"";
        }
    };
    for (int theme = 1; theme <= 12; ++theme) {
        const std::string name = "theme " + std::to_string(theme);
        boot();
        engine->prefs().setString("selectedId", std::to_string(theme));
        play("MainDE");
        GlobalManager& g = *GlobalManager::instance();
        g.gameButtonManager->startGame();
        seconds(3);
        measure(name + " board");
        g.gameButtonManager->backFromGameArea();
        g.gameButtonManager->themeArea();
        seconds(0.5);
        measure(name + " themes");
        engine.reset();
    }
    // The panels of a set's end and of the step it reaches, over the board.
    for (int level : {2, 3, 15, 30}) {
        boot();
        engine->prefs().setInt("currentLevelNoEN", level);
        engine->prefs().setInt("currentLevelIndexEN", level - 1);
        GlobalManager& g = *play("MainEN").globalManager;
        g.gameButtonManager->startGame();
        seconds(3);
        g.board->currentWords.clear();
        g.checkNextLevel();
        seconds(2);
        EXPECT_TRUE(shown("Canvas/panels/endLevelPanel") || shown("Canvas/panels/endSetPanel"))
            << "the panel of level " << level;
        measure("end of level " + std::to_string(level));
        engine.reset();
    }
    play("MainEN");
    GlobalManager& g = *GlobalManager::instance();
    measure("menu");
    for (const char* panel : {"GameButtonManager.openSettings", "GameButtonManager.openLanguage",
                              "GameButtonManager.closeLanguage", "GlobalManager.showRateUs",
                              "RateUsManager.closeIt", "GameButtonManager.closeSettings"}) {
        EXPECT_TRUE(engine->invokeOperation(panel)) << panel;
        seconds(0.5);
        measure(panel);
    }
    g.saveLoadManager->openSavePanel();
    seconds(0.5);
    measure("save panel");
    g.saveLoadManager->openSavePanelKaydetArea();
    g.saveLoadManager->saveGameActionError();
    seconds(1);
    measure("save error");
    g.saveLoadManager->openSavePanelYukleArea();
    typeInto("Canvas/panels/savePanel/Image/yuklearea/email", "ayse@example.com");
    typeInto("Canvas/panels/savePanel/Image/yuklearea/sifre", "Xk2Pq9Wm7Z");
    g.saveLoadManager->loadGameAction();
    seconds(1);
    measure("load in progress");
    EXPECT_GT(measured, 12 * 6) << "the small texts were found and drawn";
}

// Every dimming panel shades the whole screen behind it, in every language, and the window's
// touches on what it shades reach nothing: the Themes button behind a panel opens no list.
TEST_F(WindowScreens, APanelShadesTheScreenBehindItAndTakesItsTouches) {
    const char* dimmed[] = {"Canvas/panels/settings",     "Canvas/panels/languagePanel",
                            "Canvas/panels/rateUsPanel",  "Canvas/panels/consentPanel",
                            "Canvas/panels/mainGiftArea", "Canvas/panels/diamondArea",
                            "Canvas/panels/quitpanelMain"};
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        if (!engine) boot();
        engine->prefs().setInt("rateus", 1);
        play(scene);
        frames(2);
        GameObject* themes = find("Canvas/mainMenu/bottomBar/themesButton");
        ASSERT_NE(themes, nullptr);
        // A corner of the menu that no panel covers, and the Themes button.
        const PixelRect corner = pixelsOf(*find("Canvas/mainMenu"));
        const int cx = static_cast<int>(corner.x) + 6, cy = static_cast<int>(corner.y) + 6;
        const RgbaImage bare = draw();
        const std::uint8_t* before = bare.at(cx, cy);
        const int bareSum = before[0] + before[1] + before[2];
        for (const char* path : dimmed) {
            SCOPED_TRACE(std::string(scene) + " " + path);
            GameObject* panel = find(path);
            ASSERT_NE(panel, nullptr);
            panel->setActive(true);
            frames(1);
            const RgbaImage shaded = draw();
            const std::uint8_t* after = shaded.at(cx, cy);
            EXPECT_LT(after[0] + after[1] + after[2], bareSum * 6 / 10) << "the menu is shaded";
            PointerRouter router(engine->input());
            GameObject& root = engine->scenes().activeScene()->root();
            router.press(root, themes->worldPosition());
            router.release(root, themes->worldPosition());
            frames(1);
            EXPECT_FALSE(shown("Canvas/panels/themesPanel")) << "the Themes button behind";
            EXPECT_TRUE(shown("Canvas/mainMenu"));
            panel->setActive(false);
            frames(1);
        }
        // With nothing over it the same touch opens the list.
        PointerRouter router(engine->input());
        GameObject& root = engine->scenes().activeScene()->root();
        router.press(root, themes->worldPosition());
        router.release(root, themes->worldPosition());
        frames(1);
        EXPECT_TRUE(shown("Canvas/panels/themesPanel")) << scene;
    }
}

class WindowScreensSmall : public WindowScreens {
protected:
    int windowWidth() const override { return 360; }
};

// At a window size the themes are not painted at, the backdrop is drawn from a copy scaled
// once: a theme chosen afterwards shows at once, and the copy gives the same pixels every frame.
TEST_F(WindowScreensSmall, TheScaledBackdropFollowsTheTheme) {
    boot();
    engine->prefs().setString("selectedId", "1");
    play("MainEN");
    GlobalManager::instance()->gameButtonManager->startGame();
    seconds(1);
    auto pixel = [](const RgbaImage& image) {
        const std::uint8_t* p = image.at(8, image.height / 2);  // beside the board, on the backdrop
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const RgbaImage sky = draw();
    ASSERT_GT(sky.width, 0);
    EXPECT_EQ(pixel(draw()), pixel(sky)) << "the same frame twice";
    GlobalManager::instance()->themeManager->selectTheme(6);
    GlobalManager::instance()->gameButtonManager->backFromGameArea();
    GlobalManager::instance()->gameButtonManager->startGame();
    seconds(1);
    const RgbaImage night = draw();
    const std::vector<int> a = pixel(sky), b = pixel(night);
    EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 60)
        << "the night theme's backdrop, not the sky's copy";
}

// The panel in the middle of a set comes with fireworks: the picture with them differs from
// the one without in many pixels of bright colour, at their start and a little later.
TEST_F(WindowScreens, TheEndOfLevelFireworksDraw) {
    boot();
    engine->prefs().setInt("currentLevelNoTR", 2);  // every second level shows the panel
    engine->prefs().setInt("currentLevelIndexTR", 1);
    play();
    GlobalManager::instance()->gameButtonManager->startGame();
    seconds(3);
    for (const char* row : {"0", "1"}) {
        std::vector<ObjectHandle> boxes;
        for (const char* col : {"0", "1", "2"}) {
            GameObject* b = find(std::string("Canvas/gameArea/board/spawnarea/") + row + col);
            ASSERT_NE(b, nullptr) << row << col;
            boxes.push_back(b->handle());
        }
        engine->input().queue(Input::PointerPressed{boxes[0]});
        frames(1);
        for (std::size_t i = 1; i < boxes.size(); ++i) {
            engine->input().queue(Input::PointerEntered{boxes[i]});
            frames(1);
        }
        engine->input().queue(Input::PointerReleased{});
        seconds(1.5);  // the burst and the boxes above falling
    }
    GameObject* fireworks = find("Canvas/gameArea/fireworks");
    ASSERT_NE(fireworks, nullptr);
    ASSERT_TRUE(find("Canvas/panels/endLevelPanel")->activeInHierarchy());
    ASSERT_TRUE(fireworks->activeInHierarchy());
    draw();  // the effect's clock starts with its first picture
    for (int moment = 1; moment <= 2; ++moment) {
        SCOPED_TRACE(moment);
        seconds(0.45);
        const RgbaImage with = draw();
        fireworks->setActive(false);
        const RgbaImage without = draw();
        fireworks->setActive(true);
        const PixelRect r = pixelsOf(*fireworks);
        int sparks = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(with.height, static_cast<int>(r.y + r.h)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(with.width, static_cast<int>(r.x + r.w)); ++x) {
                if (difference(with.at(x, y), without.at(x, y)) > 90) ++sparks;
            }
        }
        EXPECT_GT(sparks, 150) << "pixels of sparks";
    }
}

}  // namespace
}  // namespace lettrail
