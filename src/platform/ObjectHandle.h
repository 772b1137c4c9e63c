#pragma once
// ObjectHandle: a weak reference to a scene object. It turns null once the object has finally
// been destroyed (at the end of the frame that destroyed it), so a routine or a callback that
// outlives its object finds nothing instead of freed memory. Copy it freely; it never owns.

#include <memory>

namespace lettrail {

class GameObject;

class ObjectHandle {
public:
    ObjectHandle() = default;

    /// The object, or nullptr when it is gone (or the handle is empty).
    GameObject* get() const {
        auto anchor = anchor_.lock();
        return anchor ? anchor->object : nullptr;
    }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return anchor_.expired(); }

    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
        return a.get() == b.get();
    }

private:
    friend class GameObject;
    // The object owns the only strong reference to its anchor; the anchor dies with it.
    struct Anchor {
        GameObject* object;
    };
    explicit ObjectHandle(std::weak_ptr<Anchor> anchor) : anchor_(std::move(anchor)) {}

    std::weak_ptr<Anchor> anchor_;
};

}  // namespace lettrail
