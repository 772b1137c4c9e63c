/*
 * Runs the physics world against a small object tree and checks where bodies come to rest, which
 * collisions are reported and how bodies follow their objects. Board supplies the tree with a
 * static floor, and its run() calls Physics::step at a fixed rate. Bodies are described on the
 * objects, but the world makes and drops its own during a step, so bodyCount() reflects a change
 * to the tree only after the next run.
 */
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"

namespace lettrail {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr float kBox = 60;  // UI units

// The floor is centred at y = -400 and is 40 high, so its top edge, on which everything lands, is
// at -380. The root owns every object, and the references and pointers handed out last as long as
// it does.
struct Board {
    GameObject root{"root"};
    GameObject* floor = nullptr;

    Board() {
        floor = &root.addChild(std::make_unique<GameObject>("floor"));
        floor->setLocalPosition({0, -400});
        floor->addRect({1000, 40});
        floor->addBody({.type = BodyType::Static, .colliderSize = {1000, 40}});
    }
    GameObject& box(const std::string& name, Vec2 at, float scale = 1) {
        GameObject& b = root.addChild(std::make_unique<GameObject>(name));
        b.setLocalPosition(at);
        b.setLocalScale({scale, scale});
        b.addRect({kBox, kBox});
        // The collider is 5 narrower than the box. At 55 wide in columns 65 apart, neighbours keep
        // a gap of 10 and never push each other sideways.
        b.addBody({.type = BodyType::Dynamic, .colliderSize = {kBox - 5, kBox}});
        return b;
    }
    void run(Physics& physics, double seconds) {
        // Adding 0.5 rounds to the nearest whole step; plain truncation could lose one when the
        // product falls just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            physics.step(root, kStep);
    }
};

TEST(Physics, BoxesFallStraightAndRestFlushInTheirColumns) {
    Board board;
    Physics physics;
    std::vector<GameObject*> boxes;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            boxes.push_back(&board.box(std::to_string(row) + std::to_string(col),
                                       {-130.0f + col * 65.0f, 100.0f + row * 90.0f}));
        }
    }
    board.run(physics, 4);
    const float floorTop = -400 + 20;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            GameObject& b = *boxes[static_cast<std::size_t>(row * 5 + col)];
            EXPECT_NEAR(b.worldPosition().x, -130.0f + col * 65.0f, 0.01f) << b.name();
            // Each row rests on the one below: -380 + 30 = -350 for the bottom row, then 60 more
            // per row, up to -170 for the fourth.
            EXPECT_NEAR(b.worldPosition().y, floorTop + kBox / 2 + row * kBox, 0.6f) << b.name();
            EXPECT_NEAR(physics.velocity(b).y, 0, 1.0f) << b.name() << " is at rest";
        }
    }
}

TEST(Physics, ColliderGrowsWithScaleAndCollisionsAreReported) {
    Board board;
    Physics physics;
    // The box starts at scale 0 and so has no extent; it has to get a usable collider when the
    // scale changes later.
    GameObject& b = board.box("00", {0, 0}, 0.0f);
    std::vector<std::string> hits;
    Vec2 point{};
    b.body()->onCollisionBegin = [&](GameObject& other, Vec2 p) {
        hits.push_back(other.name());
        point = p;
    };
    board.run(physics, 0.1);
    b.setLocalScale({1, 1});
    board.run(physics, 3);
    // Exactly one entry: the callback marks the beginning of a contact and is not repeated while
    // the box lies on the floor.
    ASSERT_EQ(hits, (std::vector<std::string>{"floor"}));
    EXPECT_NEAR(point.y, -380, 1.0f) << "on the floor's top edge";
    EXPECT_NEAR(b.worldPosition().y, -380 + kBox / 2, 0.6f);
}

TEST(Physics, InactiveAndDestroyedObjects) {
    Board board;
    Physics physics;
    GameObject& sleeping = board.box("a", {0, 200});
    GameObject& doomed = board.box("b", {200, 200});
    sleeping.setActive(false);
    board.run(physics, 1);
    EXPECT_FLOAT_EQ(sleeping.worldPosition().y, 200) << "an inactive body does not move";
    // The floor and both boxes: an inactive object keeps its body in the world, it just does not
    // move.
    EXPECT_EQ(physics.bodyCount(), 3u);
    doomed.destroy();
    board.root.collectDestroyed();
    // kStep as the duration gives a single step, int(1 + 0.5) = 1, which is enough for the world
    // to drop the body of a collected object.
    board.run(physics, kStep);
    EXPECT_EQ(physics.bodyCount(), 2u);

    // An object moved by the game takes its body along.
    sleeping.setActive(true);
    sleeping.setWorldPosition({-300, 0});
    board.run(physics, 2);
    EXPECT_NEAR(sleeping.worldPosition().x, -300, 0.01f);
    EXPECT_NEAR(sleeping.worldPosition().y, -380 + kBox / 2, 0.6f);
}

// A step finds new bodies by marks left up the tree, not by a search of it: a body added deep in
// a branch that was searched already, one brought in with a cloned branch, and one of a branch
// moved elsewhere before any step must all be found, and a cleared world finds them again.
TEST(Physics, FindsEveryBodyHoweverItComesIntoTheTree) {
    Board board;
    Physics physics;
    GameObject& box = board.box("first", {0, 0});
    board.run(physics, 0.1);
    ASSERT_EQ(physics.bodyCount(), 2u);

    GameObject& group = board.root.addChild(std::make_unique<GameObject>("group"));
    GameObject& inner = group.addChild(std::make_unique<GameObject>("inner"));
    // This run lets the world search the branch while it holds no body, so the one added next
    // cannot be found by a first visit.
    board.run(physics, 0.1);
    inner.addRect({kBox, kBox});
    inner.addBody({.type = BodyType::Dynamic, .colliderSize = {kBox, kBox}});
    board.run(physics, 0.1);
    EXPECT_EQ(physics.bodyCount(), 3u) << "a body added below a searched branch";

    auto copy = group.clone();
    copy->setName("copy");
    copy->setLocalPosition({200, 0});
    board.root.addChild(std::move(copy));
    board.run(physics, 0.1);
    EXPECT_EQ(physics.bodyCount(), 4u) << "a cloned branch carries its body";

    auto loose = std::make_unique<GameObject>("loose");
    GameObject& looseRef = *loose;
    auto holder = std::make_unique<GameObject>("holder");
    GameObject& holderRef = board.root.addChild(std::move(holder));
    box.addChild(std::move(loose));
    looseRef.addRect({kBox, kBox});
    looseRef.addBody({.type = BodyType::Static, .colliderSize = {kBox, kBox}});
    // The body was added under box, so its mark lies on that path and has to be set again above
    // the new parent.
    looseRef.setParent(holderRef);
    board.run(physics, 0.1);
    EXPECT_EQ(physics.bodyCount(), 5u) << "a branch moved before the step keeps its mark";

    physics.clear();
    EXPECT_EQ(physics.bodyCount(), 0u);
    board.run(physics, 0.1);
    EXPECT_EQ(physics.bodyCount(), 5u) << "a cleared world makes the bodies again";
}

TEST(Physics, SameInputsGiveTheSameRun) {
    // Each call builds its own board and world, so nothing carries over from one run to the next.
    auto replay = [] {
        Board board;
        Physics physics;
        for (int i = 0; i < 12; ++i) {
            board.box(std::to_string(i), {-100.0f + (i % 4) * 65.0f, 50.0f + i * 40.0f});
        }
        board.run(physics, 2.5);
        double hash = 0;
        for (std::size_t i = 0; i < board.root.childCount(); ++i) {
            Vec2 p = board.root.child(i)->worldPosition();
            // Multiplying by 31 makes the order of the objects count, and the two sums are
            // compared exactly, with no tolerance for drift.
            hash = hash * 31 + p.x * 7 + p.y;
        }
        return hash;
    };
    EXPECT_EQ(replay(), replay());
}

}  // namespace
}  // namespace lettrail
