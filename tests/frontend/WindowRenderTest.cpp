// The window's picture of a real board, drawn offscreen by SDL's software renderer: a drag
// made with the pointer (as the mouse or a finger would) paints the boxes it crosses in the
// selection colour, and nothing else.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "board/LetterControl.h"
#include "frontend/window/ArtLibrary.h"
#include "frontend/window/PointerRouter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/Screenshot.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
#include "game/GlobalManager.h"
#include "platform/SceneManager.h"
#include "progress/IslandManager.h"
#include "support/WindowFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

// Tests here draw the active scene into the window and read the pixels back. Places are worked out
// in world units, with y growing upwards, and turned into pixels by the renderer's view.
class WindowRender : public test::WindowFixture {
protected:
    // The scene is 1080 units wide, so one pixel stands for four units.
    int windowWidth() const override { return 270; }

    // A box is named by its row and then its column, both from 0: "02" is the third box of the top
    // row.
    GameObject& box(const std::string& name) {
        GameObject* b =
            engine->scenes().activeScene()->find("Canvas/gameArea/board/spawnarea/" + name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    // The pixels are read straight after drawing, from the same SDL renderer. If the read fails,
    // the test is marked as failed and an empty image comes back, so check the width before asking
    // for a pixel.
    RgbaImage draw() {
        renderer->draw(*engine->scenes().activeScene(), engine->time());
        auto pixels = readPixels(window->renderer());
        EXPECT_TRUE(pixels) << (pixels ? "" : pixels.error().message);
        return pixels ? pixels.value() : RgbaImage{};
    }
    // The pixel at a point of the box's face: the upper-left part, clear of its letter.
    const std::uint8_t* faceOf(const RgbaImage& image, GameObject& b) {
        // The world position is the box's centre. For a box of 90 units the point lies about 30 to
        // the left and 30 up, still 15 inside the edge.
        const Vec2 size = b.worldSize();
        const Vec2 at = b.worldPosition() + Vec2{-0.33f * size.x, 0.33f * size.y};
        const Vec2 px = renderer->view().toPixels(at);
        return image.at(static_cast<int>(px.x), static_cast<int>(px.y));
    }
};

::testing::AssertionResult near(const std::uint8_t* px, int r, int g, int b, int tolerance) {
    // Red, green and blue are held to the tolerance one by one, bounds included: with 24, a wanted
    // 100 accepts 76 to 124. Alpha is not looked at.
    if (std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
        std::abs(px[2] - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // Without the casts to int the stream would print the bytes as characters.
    return ::testing::AssertionFailure()
           << "pixel " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]) << " is not near "
           << r << "," << g << "," << b;
}

bool whitish(const std::uint8_t* px) {
    return px[0] > 225 && px[1] > 225 && px[2] > 225;
}

// A window whose scene's signature has not changed presents nothing new, so every change that
// shows must change the signature, and one that cannot show (below an inactive object) not.
TEST_F(WindowRender, TheSignatureChangesWithEverythingThatShows) {
    // Each call builds the same tree afresh, so a case starts from the common state and not from
    // the one before. The signature must therefore come from what the objects hold, not from their
    // addresses: the "nothing" case compares two separate trees.
    auto tree = [] {
        auto root = std::make_unique<GameObject>("root");
        GameObject& panel = root->addChild(std::make_unique<GameObject>("panel"));
        panel.addRect({400, 200});
        panel.addImage({.color = {0.2f, 0.4f, 0.6f, 1}});
        panel.addGroup({.alpha = 1});
        GameObject& label = panel.addChild(std::make_unique<GameObject>("label"));
        label.addRect({300, 80});
        label.addText({.text = "Oyna", .fontSize = 40});
        GameObject& bar = panel.addChild(std::make_unique<GameObject>("bar"));
        bar.addRect({300, 20});
        bar.addSlider({.value = 0.5f});
        GameObject& field = panel.addChild(std::make_unique<GameObject>("field"));
        field.addRect({300, 60});
        field.addInputField({.text = "ab", .focused = true, .caret = 2});
        GameObject& hidden = root->addChild(std::make_unique<GameObject>("hidden"));
        // The parent is switched off and its child is not, so the last case checks that the whole
        // branch is skipped.
        hidden.setActive(false);
        hidden.addChild(std::make_unique<GameObject>("inside")).addText({.text = "x"});
        return root;
    };
    // A change only counts if it differs from the value the tree was built with, such as the
    // slider's 0.5 going to 0.6. Something new that can be seen needs a row here with shows set to
    // true.
    const struct {
        const char* change;
        bool shows;
        std::function<void(GameObject&)> apply;
    } cases[] = {
        {"nothing", false, [](GameObject&) {}},
        {"a move", true,
         [](GameObject& r) {
             r.find("panel/label")->setLocalPosition({0, 1});
         }},
        {"a parent's move", true,
         [](GameObject& r) {
             // The label's own local position stays the same here; only that of its parent
             // changes.
             r.find("panel")->setLocalPosition({3, 0});
         }},
        {"a scale", true,
         [](GameObject& r) {
             r.find("panel")->setLocalScale({0.9f, 0.9f});
         }},
        {"a colour", true, [](GameObject& r) { r.find("panel")->image()->color.a = 0.5f; }},
        {"a picture", true, [](GameObject& r) { r.find("panel")->image()->picture = "button"; }},
        {"a text", true, [](GameObject& r) { r.find("panel/label")->text()->text = "Oyna!"; }},
        {"a text colour", true,
         [](GameObject& r) {
             r.find("panel/label")->text()->color = {1, 0, 0, 1};
         }},
        {"a minimum text size", true,
         [](GameObject& r) { r.find("panel/label")->text()->minSize = 20; }},
        {"a slider", true, [](GameObject& r) { r.find("panel/bar")->slider()->value = 0.6f; }},
        {"a caret", true, [](GameObject& r) { r.find("panel/field")->inputField()->caret = 1; }},
        {"a group alpha", true, [](GameObject& r) { r.find("panel")->group()->alpha = 0.3f; }},
        {"a size", true, [](GameObject& r) { r.find("panel/bar")->rect()->width = 310; }},
        {"hiding", true, [](GameObject& r) { r.find("panel/bar")->setActive(false); }},
        {"a destroy", true, [](GameObject& r) { r.find("panel/bar")->destroy(); }},
        {"a new object", true,
         [](GameObject& r) { r.addChild(std::make_unique<GameObject>("new")); }},
        {"below an inactive object", false,
         [](GameObject& r) { r.find("hidden/inside")->text()->text = "y"; }},
    };
    const auto still = tree();
    const std::uint64_t before = renderer->signature(*still, 1.0);
    // The second argument is the time. This tree holds nothing that moves by itself, so a later
    // time must give the same signature.
    EXPECT_EQ(renderer->signature(*still, 2.0), before) << "time alone changes nothing";
    for (const auto& c : cases) {
        auto changed = tree();
        c.apply(*changed);
        // Comparing the inequality with shows tests both directions: a missed change fails, and so
        // does a needless one.
        EXPECT_EQ(renderer->signature(*changed, 1.0) != before, c.shows) << c.change;
    }
}

// What the renderer leaves out (objects under an opaque panel) and keeps (the picture up to the
// last full-screen shade, in a texture) never shows: frame after frame, through changes under
// the shade, over it and of the shade itself, the picture is the one drawn whole.
TEST_F(WindowRender, LeftOutAndKeptPartsGiveThePictureDrawnWhole) {
    // Siblings are drawn in the order they are added, so the backdrop comes first and the dot
    // last. This order decides what the shade and the panel cover.
    auto root = std::make_unique<GameObject>("root");
    auto add = [](GameObject& parent, const char* name, Vec2 size, Vec2 at) -> GameObject& {
        GameObject& o = parent.addChild(std::make_unique<GameObject>(name));
        o.addRect({size.x, size.y});
        o.setLocalPosition(at);
        return o;
    };
    add(*root, "backdrop", {1080, 1920}, {0, 0}).addImage({.color = {0.16f, 0.44f, 0.59f, 1}});
    add(*root, "title", {800, 120}, {0, 700}).addText({.text = "Lettrail", .fontSize = 80});
    // At the start this is wholly hidden: it reaches 150 by 100 units from the centre, and the
    // opaque panel reaches 450 by 550.
    add(*root, "under", {300, 200}, {0, 0}).addImage({.color = {0.9f, 0.2f, 0.2f, 1}});
    // It fills the screen but has an alpha of 0.7, so what lies below still shows through and
    // cannot simply be left out.
    add(*root, "shade", {1080, 1920}, {0, 0}).addImage({.color = {0.04f, 0.12f, 0.2f, 0.7f}});
    GameObject& panel = add(*root, "panel", {900, 1100}, {0, 0});
    panel.addImage({.color = {0.11f, 0.23f, 0.35f, 1}});
    add(panel, "label", {600, 100}, {0, 300}).addText({.text = "Ayarlar", .fontSize = 60});
    add(*root, "dot", {80, 80}, {0, -800}).addImage({.color = {1, 1, 1, 1}, .picture = "ui.round"});

    // The reference is a second renderer on the same window, with the same art and fonts and its
    // shortcuts off, so that a difference in the pixels can only come from the shortcuts.
    SceneRenderer whole(window->renderer(), *art, *fonts);
    whole.setShortcuts(false);
    // Both renderers draw to the one window, so the pixels are copied out before the other draws
    // over them. The time is held at 1.0 to keep it from changing the picture.
    auto picture = [&](SceneRenderer& r) {
        r.draw(*root, 1.0);
        auto pixels = readPixels(window->renderer());
        EXPECT_TRUE(pixels);
        return pixels ? pixels.value().pixels : std::vector<std::uint8_t>{};
    };
    // The steps work on one scene and add up, unlike the cases of the signature test. Their order
    // matters: the last one puts the panel back while the shade is still gone.
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"nothing", [] {}},
        {"a text under the shade", [&] { root->find("title")->text()->text = "Lettrail!"; }},
        {"the panel moved off what it hid",
         [&] {
             // The panel now spans 50 to 1150 in height and "under" spans -100 to 100, so 150 of
             // its 200 units come into view. A renderer that still left it out would fail here.
             panel.setLocalPosition({0, 600});
         }},
        {"a change over the shade",
         [&] {
             // The dot is drawn after the shade, so what is kept from below the shade stays valid
             // while the dot moves.
             root->find("dot")->setLocalPosition({100, -800});
         }},
        {"the shade lighter", [&] { root->find("shade")->image()->color.a = 0.4f; }},
        {"the shade gone", [&] { root->find("shade")->setActive(false); }},
        {"the panel back over it",
         [&] {
             panel.setLocalPosition({0, 0});
         }},
    };
    for (const auto& step : steps) {
        step.apply();
        const std::vector<std::uint8_t> expected = picture(whole);
        // Two failed reads would both be empty and compare as equal, so an empty reference has to
        // stop the test.
        ASSERT_FALSE(expected.empty());
        // More than one frame is compared because a texture filled on one frame may be used on a
        // later one, and a stale or wrong copy would show up only then.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(picture(*renderer) == expected) << step.change << ", frame " << frame;
    }
}

// The map tells the way ahead from the way behind: an island not yet reached is drawn darker
// than the same island once the player has reached it, and a reached one keeps its colours.
TEST_F(WindowRender, AnIslandNotYetReachedIsDrawnDarkerThanOnceReached) {
    play();
    GlobalManager& g = *GlobalManager::instance();
    g.gameButtonManager->islandInfoArea();
    seconds(1);
    GameObject* part = g.islandManager->partAt(0);
    ASSERT_NE(part, nullptr);
    // The mean luminance of an island's picture where it is drawn, 0..255.
    auto brightness = [&](const RgbaImage& image, const std::string& island) {
        const GameObject& picture = *part->find(island);
        const Vec2 size = picture.worldSize();
        const PixelRect r = renderer->view().toPixels(picture.worldPosition(),
                                                      {std::abs(size.x), std::abs(size.y)});
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y + r.h * 0.3f); y < static_cast<int>(r.y + r.h * 0.7f);
             ++y) {
            for (int x = static_cast<int>(r.x + r.w * 0.3f); x < static_cast<int>(r.x + r.w * 0.7f);
                 ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const std::uint8_t* px = image.at(x, y);
                sum += 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
                ++n;
            }
        }
        EXPECT_GT(n, 100) << island << " is on screen";
        return n ? sum / n : 0.0;
    };
    const RgbaImage ahead = draw();
    perm().currentIslandNo = 2;
    g.islandManager->dimUnreached();  // as the map's next opening does (updatePin)
    const RgbaImage reached = draw();
    EXPECT_LT(brightness(ahead, "island2"), 0.8 * brightness(reached, "island2"))
        << "island 2 not yet reached looks the same as reached";
    EXPECT_NEAR(brightness(ahead, "island1"), brightness(reached, "island1"), 1.0)
        << "the island the player stands on keeps its colours";
}

// What the window makes ready in still frames (prepare()) is what the next screen needs: once a
// pass finds nothing left, opening the themes screen, the map or a panel paints no picture and
// renders no line of its own, and the picture is the one drawn without preparing. Resumed in
// small steps, the preparation still comes to an end.
TEST_F(WindowRender, PreparedScreensDrawWithoutMakingAnythingNew) {
    play();
    GlobalManager& g = *GlobalManager::instance();
    GameObject& root = engine->scenes().activeScene()->root();
    draw();  // the menu, as the window's first picture
    auto made = [&] { return art->made() + fonts->rendered(); };
    const struct {
        const char* screen;
        std::function<void()> open;
    } screens[] = {
        {"themes", [&] { g.gameButtonManager->themeArea(); }},
        {"map", [&] { g.gameButtonManager->islandInfoArea(); }},
        {"settings", [&] { engine->invokeOperation("GameButtonManager.openSettings"); }},
    };
    // Unprepared, the first screen paints its pictures in the frame that shows it.
    {
        const std::size_t before = made();
        g.gameButtonManager->themeArea();
        frames(1);
        draw();
        EXPECT_GT(made(), before) << "a first opening makes something: the test sees it";
        g.gameButtonManager->mainMenu();
        frames(1);
        draw();
    }
    int calls = 0;
    renderer->unprepared();
    while (!renderer->prepare(root, 0) && calls < 200000)
        ++calls;
    EXPECT_LT(calls, 200000) << "the preparation, a step at a time, comes to an end";
    EXPECT_GT(calls, 100) << "a budget of nothing does one object a call";
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        const std::size_t before = made();
        s.open();
        frames(1);
        const RgbaImage prepared = draw();
        EXPECT_EQ(made(), before) << "the screen's first picture made something";
        SceneRenderer fresh(window->renderer(), *art, *fonts);
        fresh.draw(root, engine->time());
        auto pixels = readPixels(window->renderer());
        ASSERT_TRUE(pixels);
        EXPECT_TRUE(pixels.value().pixels == prepared.pixels) << "preparing changed the picture";
        g.gameButtonManager->mainMenu();
        frames(1);
        draw();
    }
}

// A landscape window (16 : 9) shows the canvas as a column between two bars. The bars go on
// with the screen's own backdrop: the menu's colours row by row, the board's theme picture
// mirrored at the canvas's edges; never the letterbox navy.
class WindowRenderWide : public WindowRender {
protected:
    int windowWidth() const override { return 640; }
    int windowHeight() const override { return 360; }
};

TEST_F(WindowRenderWide, TheBarsBesideTheCanvasShowTheScreensBackdrop) {
    auto letterbox = [](const std::uint8_t* px) {
        const Color& c = SceneRenderer::kLetterbox;
        return std::abs(px[0] - c.r * 255) < 3 && std::abs(px[1] - c.g * 255) < 3 &&
               std::abs(px[2] - c.b * 255) < 3;
    };
    play();
    const PixelRect canvas = renderer->view().canvasRect();
    ASSERT_GT(canvas.x, 100) << "bars of some width";
    const int left = static_cast<int>(std::ceil(canvas.x));
    const int right = static_cast<int>(std::floor(canvas.x + canvas.w)) - 1;
    // The menu: a flat backdrop with a light from above; each row of a bar is the canvas's row.
    seconds(0.5);
    RgbaImage menu = draw();
    ASSERT_GT(menu.width, 0);
    for (int y : {20, 180, 340}) {
        SCOPED_TRACE("menu row " + std::to_string(y));
        for (int x : {0, left / 2, left - 1, right + 1, menu.width - 1}) {
            EXPECT_FALSE(letterbox(menu.at(x, y))) << "x " << x;
            EXPECT_TRUE(near(menu.at(x, y), menu.at(left + 1, y)[0], menu.at(left + 1, y)[1],
                             menu.at(left + 1, y)[2], 2))
                << "x " << x;
        }
    }
    // A panel that shades the screen shades the bars with it: they stay the canvas's rows.
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.openSettings"));
    seconds(0.5);
    RgbaImage shaded = draw();
    for (int y : {20, 180}) {
        SCOPED_TRACE("shaded menu row " + std::to_string(y));
        const std::uint8_t* edge = shaded.at(left + 1, y);
        EXPECT_LT(edge[0] + edge[1] + edge[2],
                  menu.at(left + 1, y)[0] + menu.at(left + 1, y)[1] + menu.at(left + 1, y)[2])
            << "the canvas is shaded";
        for (int x : {0, left - 1, right + 1, shaded.width - 1})
            EXPECT_TRUE(near(shaded.at(x, y), edge[0], edge[1], edge[2], 2)) << "x " << x;
    }
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.closeSettings"));
    // The board: the theme picture goes on mirrored, so the pixels either side of an edge meet.
    engine->invokeOperation("GameButtonManager.startGame");
    seconds(3);
    RgbaImage board = draw();
    int compared = 0;
    for (int y = 10; y < board.height - 40; y += 7) {
        SCOPED_TRACE("board row " + std::to_string(y));
        EXPECT_FALSE(letterbox(board.at(0, y)));
        EXPECT_FALSE(letterbox(board.at(board.width - 1, y)));
        for (int k : {1, 5, 20}) {
            const std::uint8_t* inside = board.at(left + k, y);
            const std::uint8_t* mirrored = board.at(left - 1 - k, y);
            // Where nothing but the backdrop is drawn at the canvas's edge (the back button,
            // the report flags stand there at some rows).
            if (!near(inside, mirrored[0], mirrored[1], mirrored[2], 6)) continue;
            ++compared;
        }
    }
    EXPECT_GT(compared, 3 * (board.height - 50) / 7 * 3 / 4) << "the bars mirror the backdrop";

    // The map's parts go on across the bars too, each in its own rows: the islands' labels of
    // the part in view still show over the parts drawn after it.
    GlobalManager::instance()->gameButtonManager->backFromGameArea();
    perm().currentIslandNo = 12;
    GlobalManager::instance()->gameButtonManager->islandInfoArea();
    seconds(1);
    const RgbaImage map = draw();
    EXPECT_FALSE(letterbox(map.at(0, map.height / 2)));
    std::vector<GameObject*> labels;
    GameObject* content = engine->scenes().activeScene()->find("Canvas/islandMap/scroll/Content");
    ASSERT_NE(content, nullptr);
    for (std::size_t p = 0; p < content->childCount(); ++p) {
        for (const char* nums : {"nums1", "nums2", "nums3"}) {
            if (GameObject* group = content->child(p)->find(nums)) labels.push_back(group);
        }
    }
    for (GameObject* l : labels)
        l->setActive(false);
    const RgbaImage bare = draw();
    for (GameObject* l : labels)
        l->setActive(true);
    int changed = 0;
    for (int y = 0; y < map.height; ++y) {
        for (int x = left; x <= right; ++x)
            changed += std::abs(map.at(x, y)[0] - bare.at(x, y)[0]) > 40 ? 1 : 0;
    }
    EXPECT_GT(changed, 200) << "the islands' labels are hidden under the map's backdrops";
}

TEST_F(WindowRender, DraggingAcrossTwoBoxesPaintsExactlyThoseInTheSelectionColour) {
    play();
    engine->invokeOperation("GameButtonManager.startGame");
    seconds(3);  // the boxes drop and settle
    GameObject& first = box("00");
    GameObject& second = box("01");
    GameObject& third = box("02");

    PointerRouter pointer(engine->input());
    GameObject& root = engine->scenes().activeScene()->root();
    // The router passes pointer events to the engine's input. A frame is run after each one so
    // that the game acts on the press before the move arrives.
    pointer.press(root, first.worldPosition());
    frames(1);
    pointer.move(root, second.worldPosition());
    frames(1);

    const RgbaImage image = draw();
    ASSERT_GT(image.width, 0);
    constexpr int kTolerance = 24;
    const Color sel = LetterControl::kSelected;
    // Colour parts run from 0 to 1. Adding a half before the cast rounds to the nearest byte: 0.5
    // gives 127.5, then 128.
    const int r = static_cast<int>(sel.r * 255 + 0.5f), g = static_cast<int>(sel.g * 255 + 0.5f),
              b = static_cast<int>(sel.b * 255 + 0.5f);
    EXPECT_TRUE(near(faceOf(image, first), r, g, b, kTolerance)) << "the box the drag began on";
    EXPECT_TRUE(near(faceOf(image, second), r, g, b, kTolerance)) << "the box it moved onto";
    // Without this, a drag that painted the whole board would pass.
    EXPECT_TRUE(whitish(faceOf(image, third))) << "a box the drag never reached";

    // The sky above the board is neither a box at rest nor a selected one.
    const Vec2 sky =
        renderer->view().toPixels(second.worldPosition() + Vec2{0, 4 * second.worldSize().y});
    const std::uint8_t* background = image.at(static_cast<int>(sky.x), static_cast<int>(sky.y));
    // This guards the checks themselves: if the picture were all white or all in the selection
    // colour, the background would give it away.
    EXPECT_FALSE(whitish(background));
    EXPECT_FALSE(near(background, r, g, b, kTolerance));

    // Lifting the finger ends the selection: the boxes are white again on the next frame.
    pointer.release(root, second.worldPosition());
    frames(1);
    const RgbaImage after = draw();
    EXPECT_TRUE(whitish(faceOf(after, first)));
    EXPECT_TRUE(whitish(faceOf(after, second)));
}

/// A level of `rows` x `cols` letters with one word, the bottom row.
LevelCatalog gridLevel(int rows, int cols) {
    TheGrid grid;
    Lettrails word;
    // Letters run along the diagonals, so row 1, column 2 holds 'D'. For 5 x 5 the bottom row, and
    // so the word, is EFGHI, with the places "40" to "44".
    for (int r = 0; r < rows; ++r) {
        grid.theGrid.emplace_back();
        for (int c = 0; c < cols; ++c) {
            grid.theGrid.back().push_back(std::string(1, static_cast<char>('A' + (r + c) % 26)));
            if (r == rows - 1) {
                word.realWord += grid.theGrid.back().back();
                // Row and column are joined with nothing between them, so keep both sizes to ten
                // or less: "111" could be row 1, column 11 or row 11, column 1.
                word.mapList.push_back(std::to_string(r) + std::to_string(c));
            }
        }
    }
    word.word = word.realWord;
    grid.lettrails.push_back(word);
    LevelCatalog catalog;
    catalog[1].push_back(
        LevelData{1001, "Harfler", rows, cols, 1, LevelFileCodec::gridJson(grid), "TR"});
    return catalog;
}

// Twice the width of the other tests, one pixel to two units, which leaves more pixels for
// measuring the middles of the boxes.
class WindowRenderBoard : public WindowRender {
protected:
    int windowWidth() const override { return 540; }
    // The pixel run of box face colour through `from` along one axis: its middle, in pixels.
    static float runMiddle(const RgbaImage& image, int x, int y, bool horizontal) {
        // The starting pixel is taken as part of the run without a test, so the caller must pick a
        // point on the face, clear of the letter.
        int lo = horizontal ? x : y, hi = lo;
        auto face = [&](int i) { return whitish(horizontal ? image.at(i, y) : image.at(x, i)); };
        while (face(lo - 1) && lo > 0)
            --lo;
        while (face(hi + 1) && hi < (horizontal ? image.width : image.height) - 1)
            ++hi;
        // A run from 100 to 139 gives 119.5. The run stops at the first pixel that is not whitish,
        // so neighbouring boxes need a darker edge between them; otherwise two would be measured
        // as one.
        return (static_cast<float>(lo) + static_cast<float>(hi)) / 2;
    }
};

// The picture, not the model: the drawn boxes stand in a neat grid, centred on the column lines
// of the spawn points and one drawn box apart from row to row.
TEST_F(WindowRenderBoard, ADroppedBoardIsDrawnAsANeatGrid) {
    for (auto [rows, cols] : {std::pair{5, 5}, std::pair{8, 8}}) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
        assets.write("dataTR.json", test::levelFile(gridLevel(rows, cols)));
        // The level file is written and the old engine dropped before play, so that the second
        // round runs on a new engine with the 8 x 8 level in place.
        engine.reset();
        play();
        engine->invokeOperation("GameButtonManager.startGame");
        seconds(4);
        const RgbaImage image = draw();
        ASSERT_GT(image.width, 0);
        GameObject* points =
            engine->scenes().activeScene()->find("Canvas/gameArea/board/spawnPointArea");
        ASSERT_NE(points, nullptr);
        // Scene units become pixels by the window's share of 1080: a box 120 units high is drawn
        // 60 pixels high in a window of 540.
        const float drawnBox = box("00").worldSize().y * image.width / 1080.0f;
        EXPECT_GT(drawnBox, 40) << "big enough for a finger at 540 x 960";
        std::vector<float> rowMiddles;
        for (int r = 0; r < rows; ++r) {
            std::vector<float> middles;
            for (int c = 0; c < cols; ++c) {
                GameObject& b = box(std::to_string(r) + std::to_string(c));
                // Two lines are measured for each box: a level one above the letter gives its
                // middle across, and an upright one left of the letter gives its middle in height.
                const Vec2 size = b.worldSize();
                // Lines through the face clear of the letter: above it, and left of it.
                const Vec2 h =
                    renderer->view().toPixels(b.worldPosition() + Vec2{0, 0.38f * size.y});
                const Vec2 v =
                    renderer->view().toPixels(b.worldPosition() - Vec2{0.38f * size.x, 0});
                // Spawn points are counted from 1 and boxes from 0, so the box in column 3 belongs
                // under "pt4".
                const float column =
                    renderer->view()
                        .toPixels(points->find("pt" + std::to_string(c + 1))->worldPosition())
                        .x;
                EXPECT_NEAR(runMiddle(image, static_cast<int>(h.x), static_cast<int>(h.y), true),
                            column, 2.0f)
                    << "box " << r << c << " on its column line";
                middles.push_back(
                    runMiddle(image, static_cast<int>(v.x), static_cast<int>(v.y), false));
            }
            // Every box is held to the first of its row and not to its neighbour, so a slow slant
            // across the row cannot slip through in small steps.
            for (float m : middles)
                EXPECT_NEAR(m, middles.front(), 2.0f) << "row " << r << " on one line";
            rowMiddles.push_back(middles.front());
        }
        for (std::size_t r = 1; r < rowMiddles.size(); ++r) {
            // Pixel rows grow downwards, so a positive distance also means that a higher row
            // number lies lower on the screen. A gap or an overlap of more than two pixels between
            // rows fails.
            EXPECT_NEAR(rowMiddles[r] - rowMiddles[r - 1], drawnBox, 2.0f)
                << "rows " << r - 1 << " and " << r << " one box apart";
        }
    }
}

}  // namespace
}  // namespace lettrail
