#pragma once
// AsyncSceneLoad: the progress of a scene loaded by number. The loader scene polls it to fill
// its progress bar; the scene manager owns the work and updates this record once a frame.

#include <optional>
#include <string>

namespace lettrail {

struct AsyncSceneLoad {
    int number = -1;
    std::string sceneName;             ///< empty until the number has been looked up
    float progress = 0;                ///< 0 .. 1; 1 once the new scene has started
    bool done = false;                 ///< finished, successfully or not
    std::optional<std::string> error;  ///< set when the load failed; the old scene stays
};

}  // namespace lettrail
