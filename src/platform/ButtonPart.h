#pragma once
// ButtonPart: a clickable control. A button in scene data names the game operation it calls
// ("GameButtonManager.startGame"); the game registers its operations under those names. Code
// may add listeners at run time as well; they run after the operation, in the order added.

#include <functional>
#include <string>
#include <vector>

namespace lettrail {

struct ButtonPart {
    std::string operation;                         ///< registered operation name; empty for none
    bool interactable = true;                      ///< a disabled button ignores clicks
    std::vector<std::function<void()>> listeners;  ///< not copied when an object is cloned
};

}  // namespace lettrail
