// A panel declared in a scene file: what the reader makes of its back-key rule, modality and
// shade, and how panels stack (the one drawn last is on top; what is behind a modal one is out
// of reach).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/AssetStore.h"
#include "platform/ObjectReader.h"
#include "platform/Panels.h"
#include "platform/TemplateLibrary.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// Reads objects from JSON text without a scene file. The library is built from the store and the
// store from the folder, so the three members must stay declared in this order.
class Panels : public ::testing::Test {
protected:
    Result<std::unique_ptr<GameObject>> read(const std::string& text) {
        // The file name and the path given to read() are only labels for error messages, which the
        // refused cases check.
        ObjectReader reader("scenes/T.json", templates);
        return reader.read(nlohmann::json::parse(text), "$.objects[0]");
    }
    test::TempDir dir;
    AssetStore assets{dir.path()};
    TemplateLibrary templates{assets};
};

TEST_F(Panels, TheReaderTakesEachBackRuleAndRefusesAnyOther) {
    // An empty panel gives the defaults: the back key closes it, it is modal and it dims. Three
    // words are rules of their own, while a dotted name is taken as an operation; the operation
    // text stays empty in the other cases.
    const struct {
        const char* panel;
        PanelPart::Back back;
        const char* operation;
        bool modal, dim;
    } good[] = {
        {R"({})", PanelPart::Back::Close, "", true, true},
        {R"({"back": "close"})", PanelPart::Back::Close, "", true, true},
        {R"({"back": "ignore"})", PanelPart::Back::Ignore, "", true, true},
        {R"({"back": "quit", "dim": false})", PanelPart::Back::Quit, "", true, false},
        {R"({"back": "GameButtonManager.quitNo", "modal": false})", PanelPart::Back::Operation,
         "GameButtonManager.quitNo", false, true},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.panel);
        auto o = read(std::string(R"({"name": "p", "panel": )") + c.panel + "}");
        ASSERT_TRUE(o) << o.error().message;
        const PanelPart* p = o.value()->panel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->back, c.back);
        EXPECT_EQ(p->operation, c.operation);
        EXPECT_EQ(p->modal, c.modal);
        EXPECT_EQ(p->dim, c.dim);
        EXPECT_NE(o.value()->clone()->panel(), nullptr) << "a copy is a panel too";
    }
    // In order: a panel that isn't an object, an unknown word without a dot, a dotted name with
    // nothing before the dot, wrong types for back and modal, and an unknown key.
    for (const char* bad : {R"("close")", R"({"back": "shut"})", R"({"back": ".x"})",
                            R"({"back": 3})", R"({"modal": "yes"})", R"({"shade": true})"}) {
        SCOPED_TRACE(bad);
        auto o = read(std::string(R"({"name": "p", "panel": )") + bad + "}");
        ASSERT_FALSE(o);
        // The error has to lead to the file and the exact place in it, down to the panel key.
        EXPECT_NE(o.error().message.find("scenes/T.json: $.objects[0].panel"), std::string::npos)
            << o.error().message;
    }
}

TEST_F(Panels, TheOneDrawnLastIsOnTopAndWhatIsBehindAModalOneIsOutOfReach) {
    // Children are drawn in the order listed, each after its parent: screen, button, low, own,
    // alert, later. The inactive panel is last among its siblings but doesn't count.
    auto o = read(R"({"name": "root", "children": [
        {"name": "screen", "children": [{"name": "button"}]},
        {"name": "panels", "children": [
            {"name": "low", "panel": {}, "children": [{"name": "own"}]},
            {"name": "alert", "panel": {"modal": false}},
            {"name": "hidden", "active": false, "panel": {}}
        ]},
        {"name": "later"}
    ]})");
    ASSERT_TRUE(o) << o.error().message;
    GameObject& root = *o.value();
    GameObject* low = root.find("panels/low");
    GameObject* alert = root.find("panels/alert");
    EXPECT_EQ(panels::topmost(root), alert) << "drawn last among those shown";
    // The alert is drawn later but isn't modal, so the search passes over it and finds the one
    // below.
    EXPECT_EQ(panels::topmostModal(root), low);
    // The button is drawn before the modal panel and lies outside it, which puts it out of reach.
    EXPECT_TRUE(panels::behindModal(root, *root.find("screen/button")));
    EXPECT_FALSE(panels::behindModal(root, *root.find("panels/low/own"))) << "its own parts";
    EXPECT_FALSE(panels::behindModal(root, *alert)) << "drawn over it";
    EXPECT_FALSE(panels::behindModal(root, *root.find("later")));
    // This leaves the alert as the only panel shown, and one that isn't modal blocks nothing.
    low->setActive(false);
    EXPECT_FALSE(panels::behindModal(root, *root.find("screen/button"))) << "none modal shows";
    // The alert's own active flag is still set; it is the parent that takes it off the screen.
    root.find("panels")->setActive(false);
    EXPECT_EQ(panels::topmost(root), nullptr) << "a hidden parent hides its panels";
}

}  // namespace
}  // namespace lettrail
