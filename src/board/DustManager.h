#pragma once
// DustManager: on the board objects that raise dust (the boxes). Whenever its object begins to
// touch another collider it plays the landing sound and puffs dust at the point of contact.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Vec2.h"

namespace lettrail {

class Engine;
class GameObject;

class DustManager final : public Behaviour {
public:
    /// Seconds a dust puff stays before it removes itself.
    static constexpr double kDustLifetime = 0.6;

    explicit DustManager(Engine& engine);

    std::string dustTemplate = "board/dust";

    /// Listens to the collisions of the object's body; call once the behaviour is attached.
    void hook();
    void onCollision(GameObject& other, Vec2 point);

private:
    Engine& engine_;
    bool hooked_ = false;
};

}  // namespace lettrail
