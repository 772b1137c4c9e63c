#pragma once
// SceneManager: loads scenes from assets/scenes/<name>.json and keeps the active one.
//
// A scene is read and built completely before anything changes, so a faulty file leaves the
// running scene as it was. The switch itself (the old scene destroyed, the new one started)
// happens at once when no frame is running, and otherwise at the end of the current frame:
// code of the old scene that asked for the load is still on the stack until then.
//
// Scene numbers come from assets/scenes/index.json, an object of name -> number.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AsyncSceneLoad.h"
#include "platform/Result.h"
#include "platform/Scene.h"

namespace lettrail {

class AssetStore;
class Log;
class TemplateLibrary;

class SceneManager {
public:
    /// Called with the old scene just before it is destroyed, and with the new one once it is
    /// active (its start-up).
    struct Hooks {
        std::function<void(Scene&)> unloading;
        std::function<void(Scene&)> started;
    };

    SceneManager(const AssetStore& assets, TemplateLibrary& templates, Log& log);
    ~SceneManager();

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    /// Reads and builds the scene now. On success it becomes active at once, or at the end of
    /// the running frame. On failure one log line is written and the active scene stays.
    Status loadScene(std::string_view name);
    /// Starts loading the scene with this number over the coming frames.
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(int number);

    Scene* activeScene() { return active_.get(); }
    const Scene* activeScene() const { return active_.get(); }
    /// The active scene's name; empty before the first load.
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }

    /// The build list's number for a name and the name for a number.
    std::optional<int> sceneNumber(std::string_view name);
    std::optional<std::string> sceneName(int number);

    /// Destroys the active and any pending scene without starting another (the game's end).
    void clear();

    // --- driven by the frame loop ---------------------------------------------------------------
    void beginFrame() { inFrame_ = true; }
    /// Advances asynchronous loads one step (once a frame).
    void update();
    /// Removes destroyed objects of the active scene, then switches to a pending scene.
    void endFrame();

private:
    Result<std::unique_ptr<Scene>> build(const std::string& name);
    void activate();
    bool readIndex();

    const AssetStore& assets_;
    TemplateLibrary& templates_;
    Log& log_;
    Hooks hooks_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> pending_;
    std::shared_ptr<AsyncSceneLoad> async_;
    std::unique_ptr<Scene> asyncBuilt_;
    std::optional<std::map<std::string, int, std::less<>>> index_;
    bool inFrame_ = false;
};

}  // namespace lettrail
