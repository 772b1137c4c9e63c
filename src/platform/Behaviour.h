#pragma once
// Behaviour: game code attached to an object (a manager, a box's fall-out check). The object owns
// its behaviours and destroys them with itself, so a behaviour's destructor is the place to stop
// its routines and drop its handlers.

namespace lettrail {

class GameObject;

class Behaviour {
public:
    virtual ~Behaviour() = default;

    /// The object this behaviour is attached to; valid for the behaviour's whole life.
    GameObject& object() const { return *object_; }

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
};

}  // namespace lettrail
