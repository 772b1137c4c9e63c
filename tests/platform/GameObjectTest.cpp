/*
 * Checks the object tree from naming and placement to destruction and layout. Each test builds a
 * root on the stack and hands children over with addChild, which takes ownership and returns a
 * reference that the rest of the test works through. Destruction has two phases: destroy() only
 * marks an object and its subtree, and collectDestroyed() on the root frees them, empties their
 * handles and lets layouts close up. References to destroyed objects may therefore be used up to
 * that call and not after it.
 */
#include "platform/GameObject.h"

#include <gtest/gtest.h>

namespace lettrail {
namespace {

// The rect is added only when w is above zero, so boxed("a") gives an object without one and h
// alone has no effect.
std::unique_ptr<GameObject> boxed(const std::string& name, float w = 0, float h = 0) {
    auto o = std::make_unique<GameObject>(name);
    if (w > 0) o->addRect({w, h});
    return o;
}

TEST(GameObjectTree, FindsByPathAndIndex) {
    GameObject root("root");
    GameObject& normal = root.addChild(boxed("normal"));
    GameObject& panel = normal.addChild(boxed("Panel"));
    panel.addChild(boxed("diamondText"));
    panel.addChild(boxed("diamondText"));  // the first of a name wins

    EXPECT_EQ(root.find("normal/Panel/diamondText"), panel.child(0));
    EXPECT_EQ(root.find(""), &root);
    EXPECT_EQ(root.find("normal/Missing"), nullptr);
    EXPECT_EQ(root.find("normal/Panel/diamondText/deeper"), nullptr);
    EXPECT_EQ(panel.child(2), nullptr);
    // Two siblings may share a name: find() stops at the first, so the second is reached by index.
    EXPECT_EQ(panel.child(1)->siblingIndex(), 1u);
    EXPECT_EQ(panel.child(0)->path(), "normal/Panel/diamondText");
}

TEST(GameObjectTree, WorldPositionFollowsParentsScale) {
    GameObject root("root");
    GameObject& a = root.addChild(boxed("a", 10, 20));
    a.setLocalPosition({100, 50});
    a.setLocalScale({2, 2});
    GameObject& b = a.addChild(boxed("b", 10, 20));
    b.setLocalPosition({10, -5});

    // The parent's scale applies to the child's offset before the parent's position is added: 100
    // + 10 * 2 = 120 and 50 - 5 * 2 = 40. The size 10 x 20 doubles likewise.
    EXPECT_EQ(b.worldPosition(), (Vec2{120, 40}));
    EXPECT_EQ(b.worldSize(), (Vec2{20, 40}));
    // Setting a world position solves the same sum backwards for the local one: (0 - 100) / 2 =
    // -50 and (0 - 50) / 2 = -25.
    b.setWorldPosition({0, 0});
    EXPECT_EQ(b.localPosition(), (Vec2{-50, -25}));

    // Moving under another parent keeps the place on screen.
    GameObject& c = root.addChild(boxed("c"));
    c.setLocalPosition({-10, 0});
    b.setWorldPosition({30, 30});
    b.setParent(c);
    EXPECT_EQ(b.parent(), &c);
    EXPECT_EQ(b.worldPosition(), (Vec2{30, 30}));
    EXPECT_EQ(b.worldScale(), (Vec2{2, 2}));
    EXPECT_EQ(a.childCount(), 0u);
}

TEST(GameObjectTree, ActiveInHierarchyNeedsEveryAncestor) {
    GameObject root("root");
    GameObject& a = root.addChild(boxed("a"));
    GameObject& b = a.addChild(boxed("b"));
    // Switching off a parent leaves the child's own flag alone, so switching the parent on again
    // brings the child back without touching it.
    a.setActive(false);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST(GameObjectDestruction, DestroyedObjectStaysReadableUntilCollected) {
    GameObject root("root");
    GameObject& a = root.addChild(boxed("a"));
    GameObject& b = a.addChild(boxed("b"));
    ObjectHandle ha = a.handle();
    ObjectHandle hb = b.handle();

    a.destroy();
    EXPECT_TRUE(a.isDestroyed());
    EXPECT_TRUE(b.isDestroyed()) << "the subtree goes with it";
    EXPECT_EQ(ha.get(), &a) << "still there in the frame that destroyed it";
    // Path lookup does not skip marked objects; they leave the tree only when they are collected.
    EXPECT_EQ(root.find("a/b"), &b);

    root.collectDestroyed();
    EXPECT_EQ(ha.get(), nullptr);
    EXPECT_EQ(hb.get(), nullptr);
    EXPECT_FALSE(ha);
    EXPECT_EQ(root.childCount(), 0u);
}

// The end of a frame looks only where something was destroyed: an object destroyed deep in a
// branch, in a branch moved elsewhere before the frame ended, or while detached, must still go.
TEST(GameObjectDestruction, IsCollectedWhereverTheObjectIs) {
    GameObject root("root");
    GameObject& a = root.addChild(std::make_unique<GameObject>("a"));
    GameObject& b = a.addChild(std::make_unique<GameObject>("b"));
    GameObject& deep = b.addChild(std::make_unique<GameObject>("deep"));
    GameObject& other = root.addChild(std::make_unique<GameObject>("other"));
    // A collection with nothing destroyed comes first, so the next one must find the object
    // through what deep.destroy() records and not through anything left from building the tree.
    root.collectDestroyed();
    ObjectHandle deepHandle = deep.handle();
    deep.destroy();
    root.collectDestroyed();
    EXPECT_FALSE(deepHandle.get()) << "destroyed deep in a branch";
    EXPECT_EQ(b.childCount(), 0u);

    GameObject& moved = b.addChild(std::make_unique<GameObject>("moved"));
    GameObject& doomed = moved.addChild(std::make_unique<GameObject>("doomed"));
    ObjectHandle doomedHandle = doomed.handle();
    doomed.destroy();
    // The move comes between destroy() and the collection, so whatever leads the collection to the
    // doomed object must follow the branch from b to its new parent.
    moved.setParent(other);
    root.collectDestroyed();
    EXPECT_FALSE(doomedHandle.get()) << "destroyed in a branch that moved";

    auto loose = std::make_unique<GameObject>("loose");
    ObjectHandle looseHandle = loose->handle();
    // There is no parent to notify at this point, so addChild has to take the news into the tree
    // when the object joins it.
    loose->destroy();
    other.addChild(std::move(loose));
    root.collectDestroyed();
    EXPECT_FALSE(looseHandle.get()) << "destroyed before it joined the tree";
    // What remains is "moved", which lost its doomed child but was not destroyed itself.
    EXPECT_EQ(other.childCount(), 1u);
}

TEST(GameObjectDestruction, HandleOfAClonedObjectIsItsOwn) {
    GameObject root("root");
    GameObject& a = root.addChild(boxed("a", 5, 5));
    // addButton returns the object's own button, so the listener is added to the original and the
    // clone can be seen to start without it.
    a.addButton({.operation = "Game.play", .interactable = true, .listeners = {}})
        .listeners.push_back([] {});
    auto copy = a.clone();
    EXPECT_NE(copy->handle().get(), a.handle().get());
    EXPECT_EQ(copy->button()->operation, "Game.play");
    EXPECT_TRUE(copy->button()->listeners.empty()) << "run-time listeners are not copied";
    ObjectHandle h = copy->handle();
    // The clone never joined a tree, so its unique_ptr is the only owner: the handle empties at
    // once, with no collection needed.
    copy.reset();
    EXPECT_FALSE(h);
    EXPECT_TRUE(a.handle());
}

// Counts its own destruction, but only if the object's name can still be read from the destructor.
// GameObject must therefore release its behaviours while its name is intact. The counter is held
// by reference and has to outlive the object.
class Recorder : public Behaviour {
public:
    explicit Recorder(int& destroyedCount) : count_(destroyedCount) {}
    ~Recorder() override {
        // A behaviour may still look at its object while it goes.
        if (object().name() == "a") ++count_;
    }

private:
    int& count_;
};

TEST(GameObjectDestruction, BehavioursDieWithTheirObject) {
    // Declared before root so that it is destroyed after it: a Recorder still alive when root goes
    // would write to this counter.
    int destroyed = 0;
    GameObject root("root");
    GameObject& a = root.addChild(boxed("a"));
    a.addBehaviour<Recorder>(destroyed);
    EXPECT_NE(a.behaviour<Recorder>(), nullptr);
    a.destroy();
    EXPECT_EQ(destroyed, 0);
    root.collectDestroyed();
    EXPECT_EQ(destroyed, 1);
}

TEST(GameObjectLayout, RowPacksChildrenAndClosesUpAtTheEndOfTheFrame) {
    GameObject root("root");
    GameObject& row = root.addChild(boxed("row", 100, 10));
    row.addLayout({.kind = LayoutKind::Row, .spacing = 2});
    GameObject& a = row.addChild(boxed("a", 10, 10));
    GameObject& b = row.addChild(boxed("b", 20, 10));
    GameObject& c = row.addChild(boxed("c", 10, 10));
    // Positions are centres measured from the middle of the row. The row is 100 wide and starts at
    // -50, so a sits at -50 + 5 = -45. It ends at -40, the spacing of 2 puts b's left edge at -38
    // and its centre at -28, and c follows at -16 + 5 = -11.
    EXPECT_FLOAT_EQ(a.localPosition().x, -45);
    EXPECT_FLOAT_EQ(b.localPosition().x, -28);
    EXPECT_FLOAT_EQ(c.localPosition().x, -11);

    b.destroy();
    EXPECT_FLOAT_EQ(c.localPosition().x, -11) << "a destroyed child keeps its place this frame";
    root.collectDestroyed();
    // With b gone, c takes over the left edge at -38, which gives -38 + 5 = -33.
    EXPECT_FLOAT_EQ(c.localPosition().x, -33) << "then the layout closes up";

    c.setActive(false);
    GameObject& d = row.addChild(boxed("d", 10, 10));
    EXPECT_FLOAT_EQ(d.localPosition().x, -33) << "inactive children take no place";
}

TEST(GameObjectLayout, SpreadRowAndColumn) {
    GameObject root("root");
    GameObject& row = root.addChild(boxed("points", 90, 30));
    row.addLayout({.kind = LayoutKind::Row, .spread = true});
    for (int i = 1; i <= 3; ++i)
        row.addChild(boxed("pt" + std::to_string(i), 1, 1));
    // Spreading gives each child an equal share of the width, 90 / 3 = 30, and centres it there:
    // the first share runs from -45 to -15, so its centre is -30.
    EXPECT_FLOAT_EQ(row.find("pt1")->localPosition().x, -30);
    EXPECT_FLOAT_EQ(row.find("pt2")->localPosition().x, 0);
    EXPECT_FLOAT_EQ(row.find("pt3")->localPosition().x, 30);

    GameObject& column = root.addChild(boxed("column", 10, 100));
    column.addLayout({.kind = LayoutKind::Column, .spacing = 5, .paddingStart = 10});
    GameObject& top = column.addChild(boxed("top", 10, 20));
    GameObject& next = column.addChild(boxed("next", 10, 20));
    // A column fills downwards from its top edge at 50. Padding of 10 leaves 40, so the first
    // child, 20 high, is centred at 30 and ends at 20; the spacing of 5 puts the next one's top at
    // 15 and its centre at 5.
    EXPECT_FLOAT_EQ(top.localPosition().y, 30);
    EXPECT_FLOAT_EQ(next.localPosition().y, 5);
}

}  // namespace
}  // namespace lettrail
