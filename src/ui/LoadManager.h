#pragma once
// LoadManager: loads a game scene by its number over the coming frames and shows the progress
// on the loader's bar. It lives on the loader scene's loading display.
//
// Traps:
// - The platform reports 0.9 once the scene is built and ready to start, so the bar shows the
//   progress divided by 0.9: ready already reads as full.
// - The loader scene, and this manager with it, ends in the very frame the new scene starts:
//   the routine never resumes after that, so "***FINISH" is written as the manager goes, once
//   its load is done. A failed load (no such scene) ends the routine and writes it at once.

#include <memory>

#include "game/Manager.h"

namespace lettrail {

struct AsyncSceneLoad;

class LoadManager : public Manager {
public:
    static constexpr const char* kName = "LoadManager";

    explicit LoadManager(Engine& engine) : Manager(engine, kName) {}
    ~LoadManager() override;
    void start() override;

    ObjectHandle loadingScreen;  ///< no code uses it
    ObjectHandle slider;         ///< the progress bar, 0 to 1

    /// Starts LoadSync(sceneIndex) on this manager.
    void LoadLevel(int sceneIndex);
    /// The load of the scene numbered `sceneIndex`, with the bar following it once a frame.
    Routine LoadSync(int sceneIndex);

    /// The bar's value for a platform progress: progress / 0.9, within 0..1.
    static float barValue(float progress);

private:
    std::shared_ptr<const AsyncSceneLoad> load_;
    bool finished_ = false;
};

}  // namespace lettrail
