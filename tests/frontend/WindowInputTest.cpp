// Where the window's pointer lands: the canvas placed in windows of any shape, the object under
// a point, and the pointer events a press, a drag and a release turn into.

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "frontend/window/CanvasView.h"
#include "frontend/window/HitTest.h"
#include "frontend/window/PointerRouter.h"

namespace lettrail {
namespace {

struct Placement {
    int width, height;
    float scale, left, top;  // expected: pixels per UI unit and the canvas's top-left corner
};

TEST(WindowCanvas, FitsTheCanvasUniformlyAndCentresItBetweenBars) {
    const Placement cases[] = {
        {540, 960, 0.5f, 0, 0},     // the default window: no bars
        {1000, 960, 0.5f, 230, 0},  // too wide: bars left and right
        {540, 1200, 0.5f, 0, 120},  // too tall: bars above and below
        {1080, 1920, 1.0f, 0, 0},   // the reference resolution itself
    };
    for (const Placement& c : cases) {
        const CanvasView view(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(view.scale(), c.scale);
        // The canvas's top-left corner is UI (-540, 960): y points up in the scene.
        const Vec2 corner = view.toPixels(Vec2{-540, 960});
        EXPECT_FLOAT_EQ(corner.x, c.left);
        EXPECT_FLOAT_EQ(corner.y, c.top);
        const Vec2 centre = view.toPixels(Vec2{0, 0});
        EXPECT_FLOAT_EQ(centre.x, static_cast<float>(c.width) / 2);
        EXPECT_FLOAT_EQ(centre.y, static_cast<float>(c.height) / 2);
        const Vec2 back = view.toUi(view.toPixels(Vec2{123, -456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, -456, 1e-3);
        if (c.left > 0) {
            EXPECT_FALSE(view.onCanvas({c.left - 1, 10}));
        }
        if (c.top > 0) {
            EXPECT_FALSE(view.onCanvas({10, c.top - 1}));
        }
        EXPECT_TRUE(view.onCanvas({c.left + 1, c.top + 1}));
    }
    // A minimised window has no canvas; mapping must not divide by zero.
    const CanvasView none(0, 0);
    EXPECT_EQ(none.toUi({5, 5}), (Vec2{0, 0}));
}

// A small tree: a panel with two overlapping boxes, a letter inside the first, a hidden layer
// over everything, and a scroll view whose content reaches beyond it.
class WindowHit : public ::testing::Test {
protected:
    WindowHit() {
        auto make = [](const char* name, Vec2 pos, Vec2 size) {
            auto o = std::make_unique<GameObject>(name);
            o->setLocalPosition(pos);
            o->addRect(RectPart{size.x, size.y});
            return o;
        };
        GameObject& panel = root.addChild(make("panel", {0, 0}, {600, 600}));
        a = &panel.addChild(make("a", {-40, 0}, {100, 100}));
        a->addPointerReceiver();
        a->addImage();
        letter = &a->addChild(make("letter", {0, 0}, {100, 100}));
        letter->addText();
        b = &panel.addChild(make("b", {40, 0}, {100, 100}));
        b->addPointerReceiver();
        b->addImage();
        hidden = &root.addChild(make("hidden", {0, 0}, {600, 600}));
        hidden->addButton();
        hidden->setActive(false);
        button = &root.addChild(make("button", {0, -200}, {200, 80}));
        button->addButton();
        button->addImage();
        GameObject& view = root.addChild(make("view", {0, 400}, {200, 100}));
        view.addScrollView();
        GameObject& content = view.addChild(make("Content", {0, 0}, {200, 400}));
        inside = &content.addChild(make("inside", {0, 0}, {80, 40}));
        inside->addButton();
        outside = &content.addChild(make("outside", {0, 150}, {80, 40}));
        outside->addButton();
    }

    GameObject root{"root"};
    GameObject *a, *letter, *b, *hidden, *button, *inside, *outside;
};

TEST_F(WindowHit, FindsTheTopmostActiveObjectUnderThePoint) {
    auto any = [](const GameObject&) { return true; };
    EXPECT_EQ(hit::topmost(root, {-80, 0}, any), letter) << "a child covers its parent";
    EXPECT_EQ(hit::topmost(root, {0, 0}, any), b) << "a later sibling covers an earlier one";
    EXPECT_EQ(hit::topmost(root, {0, 280}, any)->name(), "panel")
        << "the inactive layer over everything is not there";
    EXPECT_EQ(hit::topmost(root, {500, 500}, any), nullptr);
    EXPECT_EQ(hit::topmost(root, {0, 400}, any), inside);
    EXPECT_EQ(hit::topmost(root, {0, 550}, any), nullptr) << "clipped away by its scroll view";

    EXPECT_EQ(hit::pointerTarget(root, {-80, 0}), a) << "the letter passes the touch to its box";
    EXPECT_EQ(hit::pointerTarget(root, {0, 280}), nullptr) << "the panel catches, nobody listens";

    hidden->setActive(true);
    EXPECT_EQ(hit::pointerTarget(root, {-80, 0}), hidden) << "an active layer on top blocks";
    a->setActive(false);
    hidden->setActive(false);
    EXPECT_EQ(hit::topmost(root, {-80, 0}, any)->name(), "panel")
        << "an inactive box hides its letter too";
}

TEST_F(WindowHit, APictureThatIsNoRaycastTargetLetsTouchesThrough) {
    // The tutorial hand glides over the boxes the player is meant to touch.
    auto hand = std::make_unique<GameObject>("hand");
    hand->setLocalPosition({-40, 0});
    hand->addRect(RectPart{200, 200});
    hand->addImage().raycastTarget = false;
    GameObject& h = root.addChild(std::move(hand));
    EXPECT_EQ(hit::pointerTarget(root, {-80, 0}), a);
    h.image()->raycastTarget = true;
    EXPECT_EQ(hit::pointerTarget(root, {-80, 0}), nullptr) << "an ordinary picture catches it";
}

// What the engine would receive, in order, as names: "pressed:a", "entered:b", "released",
// "click:button".
std::vector<std::string> drain(Input& input) {
    std::vector<std::string> out;
    auto name = [](const ObjectHandle& h) { return h.get() ? h.get()->name() : std::string("-"); };
    for (const Input::Event& e : input.beginFrame()) {
        if (auto* p = std::get_if<Input::PointerPressed>(&e))
            out.push_back("pressed:" + name(p->target));
        if (auto* p = std::get_if<Input::PointerEntered>(&e))
            out.push_back("entered:" + name(p->target));
        if (std::holds_alternative<Input::PointerReleased>(e)) out.push_back("released");
        if (auto* c = std::get_if<Input::Click>(&e)) out.push_back("click:" + name(c->button));
    }
    return out;
}

TEST_F(WindowHit, AModalPanelTakesEveryTouchMeantForWhatIsBehindIt) {
    Input input;
    PointerRouter pointer(input);
    auto make = [](const char* name, Vec2 pos, Vec2 size) {
        auto o = std::make_unique<GameObject>(name);
        o->setLocalPosition(pos);
        o->addRect(RectPart{size.x, size.y});
        o->addImage();
        return o;
    };
    // A small panel in a corner: the touches it takes are not only those on its own rectangle.
    GameObject& modal = root.addChild(make("modal", {400, -400}, {200, 200}));
    modal.addPanel();
    GameObject& ok = modal.addChild(make("ok", {0, 0}, {100, 60}));
    ok.addButton();
    EXPECT_EQ(hit::pointerTarget(root, {0, -200}), nullptr) << "the button behind";
    EXPECT_EQ(hit::pointerTarget(root, {-80, 0}), nullptr) << "a box behind";
    EXPECT_EQ(hit::scrollViewAt(root, {0, 400}), nullptr) << "a scroll view behind";
    EXPECT_EQ(hit::pointerTarget(root, {400, -400}), &ok) << "the panel's own button";
    pointer.press(root, {0, -200});
    pointer.release(root, {0, -200});
    pointer.press(root, {-80, 0});
    pointer.move(root, {0, 0});
    pointer.release(root, {0, 0});
    EXPECT_EQ(drain(input),
              (std::vector<std::string>{"pressed:-", "released", "pressed:-", "released"}));
    // What is drawn after the panel is in front of it.
    GameObject& later = root.addChild(make("later", {0, -200}, {200, 80}));
    later.addButton();
    EXPECT_EQ(hit::pointerTarget(root, {0, -200}), &later);
    // A panel that is no modal one (a passing alert) lets the rest answer.
    later.setActive(false);
    modal.panel()->modal = false;
    EXPECT_EQ(hit::pointerTarget(root, {0, -200}), button);
    modal.setActive(false);
    modal.panel()->modal = true;
    EXPECT_EQ(hit::pointerTarget(root, {-80, 0}), a) << "a hidden panel blocks nothing";
}

TEST_F(WindowHit, ADragEntersEachNewBoxOnceAndAReleaseOverTheButtonClicks) {
    Input input;
    PointerRouter pointer(input);
    pointer.press(root, {-80, 0});   // box a, through its letter
    pointer.move(root, {-70, 10});   // still on a: nothing new
    pointer.move(root, {60, 0});     // onto b
    pointer.move(root, {70, 5});     // still on b
    pointer.move(root, {250, 250});  // onto the panel, where nobody listens
    pointer.move(root, {60, 0});     // back onto b: entered again, as a finger would
    pointer.release(root, {60, 0});
    EXPECT_EQ(drain(input),
              (std::vector<std::string>{"pressed:a", "entered:b", "entered:b", "released"}));

    pointer.press(root, {0, -200});
    pointer.release(root, {10, -190});
    EXPECT_EQ(drain(input), (std::vector<std::string>{"pressed:-", "released", "click:button"}));

    pointer.press(root, {0, -200});
    pointer.move(root, {0, 0});
    pointer.release(root, {0, 0});
    EXPECT_EQ(drain(input), (std::vector<std::string>{"pressed:-", "entered:b", "released"}))
        << "released away from the button it pressed: no click";
}

TEST_F(WindowHit, APressOnAnInputFieldFocusesItAndAPressElsewhereEndsTheFocus) {
    GameObject& field = root.addChild(std::make_unique<GameObject>("field"));
    field.setLocalPosition({0, -400});
    field.addRect(RectPart{300, 80});
    field.addInputField();
    GameObject& caption = field.addChild(std::make_unique<GameObject>("caption"));
    caption.addRect(RectPart{300, 80});
    caption.addText();
    Input input;
    PointerRouter pointer(input);
    auto focusOf = [&] {
        std::vector<std::string> out;
        for (const Input::Event& e : input.beginFrame()) {
            if (auto* f = std::get_if<Input::FocusField>(&e))
                out.push_back(f->field.get() ? f->field.get()->name() : "-");
        }
        return out;
    };
    pointer.press(root, {10, -400});  // on its caption
    pointer.release(root, {10, -400});
    EXPECT_EQ(focusOf(), (std::vector<std::string>{"field"}));
    pointer.press(root, {0, -200});  // the button
    pointer.release(root, {0, -200});
    EXPECT_EQ(focusOf(), (std::vector<std::string>{"-"}));
}

}  // namespace
}  // namespace lettrail
