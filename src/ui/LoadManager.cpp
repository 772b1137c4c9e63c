/*
 * Loads a scene asynchronously and, once a frame until it is done, writes the scaled progress to
 * the slider and the log. The routine and the destructor can both write the finish line, and
 * finished_ stops the destructor from repeating it.
 */
#include "ui/LoadManager.h"

#include <algorithm>

#include "platform/AsyncSceneLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"

namespace lettrail {

LoadManager::~LoadManager() {
    if (load_ && load_->done && !load_->error && !finished_) log("***FINISH");
}

void LoadManager::start() {
    loadingScreen = ref("loadingScreen");
    slider = ref("slider");
}

float LoadManager::barValue(float progress) {
    // A progress of 0.45 gives 0.5, and the clamp holds everything above 0.9 at 1.
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

void LoadManager::LoadLevel(int sceneIndex) {
    startRoutine(LoadSync(sceneIndex));
}

Routine LoadManager::LoadSync(int sceneIndex) {
    load_ = engine().scenes().loadSceneAsync(sceneIndex);
    finished_ = false;
    // This local share keeps the load state alive across the waits, even if another LoadLevel
    // replaces load_.
    std::shared_ptr<const AsyncSceneLoad> load = load_;
    while (!load->done) {
        const float value = barValue(load->progress);
        if (GameObject* bar = slider.get(); bar && bar->slider()) bar->slider()->value = value;
        log(formatFloat(value));
        co_await nextFrame();
    }
    finished_ = true;
    log("***FINISH");
}

}  // namespace lettrail
