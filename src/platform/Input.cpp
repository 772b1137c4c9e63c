#include "platform/Input.h"

namespace lettrail {

// Out of line: inlined into every caller, g++ 12 at -O2 takes the variant's inactive string
// members for uninitialized (-Wmaybe-uninitialized), a false alarm about std::variant.
void Input::queue(Event event) {
    queued_.push_back(std::move(event));
}

}  // namespace lettrail
