#pragma once
// Physics: the 2D rigid-body simulation (Box2D 2.4) behind objects that carry a BodyPart.
//
//  - Units: objects live in UI units; bodies in world units, kWorldUnitsPerUiUnit of them per UI
//    unit of their frame (so a 55-unit box is 0.6 m). The neighbour rule of the board compares
//    distances in world units, which is why this scale is fixed: levelcheck checks that every box
//    size the board gives stays within its limits at this scale.
//  - Frames: a body moves in the local units of its nearest ancestor marked as a physics space
//    (GameObject::isPhysicsSpace), or of the canvas when it has none. Drawing the space larger
//    or smaller changes nothing the simulation sees; positions, sizes and contact points are
//    converted at the edge, so the objects keep canvas coordinates for drawing and input.
//  - Bodies are made for objects with a BodyPart when a step first meets them (scene objects and
//    boxes made at run time alike) and go with their objects. An inactive object's body sleeps.
//    A step finds new bodies by the marks addBody leaves up the tree (GameObject::bodyPending),
//    never by walking the whole tree.
//  - A collider is the BodyPart's colliderSize times the object's world scale, remade whenever
//    either changes (a box that grows from scale 0 grows its collider with it). Its corners are
//    pulled in by Box2D's contact skin, so stacked boxes rest flush, edge on edge.
//  - Dynamic bodies move their objects; static and kinematic bodies follow their objects.
//  - Rotation is frozen where the part asks (every box): boxes fall straight down their column.
//  - Collision-begin events go to the BodyPart's onCollisionBegin after the step, in order.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ObjectHandle.h"
#include "platform/Vec2.h"

class b2World;
class b2Body;

namespace lettrail {

class GameObject;

class Physics {
public:
    static constexpr float kWorldUnitsPerUiUnit = 0.011f;
    /// World units per second squared, downwards.
    static constexpr float kGravity = 9.81f;

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// One fixed step of `seconds` for the bodies under `root`: make missing bodies, move them,
    /// write the results back to the objects, then deliver collision-begin events.
    void step(GameObject& root, double seconds);
    /// Forgets every body (a scene unload).
    void clear();

    std::size_t bodyCount() const { return bodies_.size(); }
    /// The object's position in world units of its physics frame (what its body would report).
    static Vec2 worldUnitsOf(const GameObject& object);
    /// The object's position and scale in UI units of its physics frame.
    static Vec2 framePositionOf(const GameObject& object);
    static Vec2 frameScaleOf(const GameObject& object);
    /// The body's velocity in UI units of its frame per second; {0,0} for an object without one.
    Vec2 velocity(const GameObject& object) const;

private:
    struct Body;
    struct Contact {
        ObjectHandle a, b;
        Vec2 pointUi;
    };
    class Listener;

    void discover(GameObject& object);
    void sync(Body& body, GameObject& object);
    void rebuildFixture(Body& body, GameObject& object);
    void dropBody(std::size_t index);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<Contact> contacts_;
};

}  // namespace lettrail
