#pragma once
// Lifetime: destroys its object after a number of seconds of game time — for one-shot effects
// (dust, bursts) that nobody else keeps track of.

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace lettrail {

class Lifetime final : public Behaviour {
public:
    /// Counting starts with the next frame.
    Lifetime(Engine& engine, double seconds);
    ~Lifetime() override;

private:
    Engine& engine_;
    double left_;
};

}  // namespace lettrail
