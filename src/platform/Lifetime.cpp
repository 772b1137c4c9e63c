/*
 * Counts game time down in a frame callback keyed by this, which the destructor removes.
 */
#include "platform/Lifetime.h"

#include "platform/GameObject.h"

namespace lettrail {

Lifetime::Lifetime(Engine& engine, double seconds) : engine_(engine), left_(seconds) {
    engine_.onFrame(this, [this] {
        left_ -= engine_.deltaTime();
        // The tolerance stops subtraction rounding from costing an extra frame.
        if (left_ <= 1e-9 && !object().isDestroyed()) object().destroy();
    });
}

Lifetime::~Lifetime() {
    engine_.removeAll(this);
}

}  // namespace lettrail
