#pragma once
// Engine: the game platform of one running game — the stores, the assets, the active scene,
// timed routines, tweens, input and the frame loop — owned in one place and handed to the
// game, which keeps no other global state.
//
// One frame, in this order (frame()):
//   0. the outside services' answers due in this frame (SdkCallbackQueue)
//   1. input events (clicks, pointer events, back key flag), then the HTTP answers that arrived
//   2. per-frame handlers, in the order registered
//   3. timed routines that are due
//   4. fixed physics steps (1/60 s each) for the time that has passed
//   5. tweens, then the outside services' SDKs (completions, hosted parts, a threadless
//      worker's jobs)
//   6. deferred destruction, then a pending scene switch
//   7. draw (the frontend's drawer, if any)
//   8. the frame's preference changes, written in one transaction
// frame() is one call per frame with no waiting inside, so a browser's animation callback can
// drive it as well as the window's loop or the simulator.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ServerSettings.h"
#include "platform/sdk/AdSimSettings.h"

namespace lettrail {

// The services are declared here and defined in their own headers: a file includes the ones it
// uses, so a manager's header does not pull the whole platform into every file that names it.
class AdMediationSdk;
class AdNetworkSdk;
class AppShell;
class AssetStore;
class AudioSystem;
class CredentialStore;
class DeviceClock;
class FrameClock;
class GameObject;
class HttpClient;
class Input;
class KeptValues;
class Log;
class Physics;
class PreferencesStore;
class Random;
class RoutineScheduler;
class Scene;
class SdkCallbackQueue;
class SceneManager;
class ServiceSdks;
class TemplateLibrary;
class TextEntry;
class TweenManager;

/// How an Engine is made. Designated initializers read best: EngineConfig{.dataDir = dir}.
struct EngineConfig {
    std::string
        packagedAssets;  ///< the app's own assets; empty for AssetStore::defaultPackagedDir()
    std::string overrideAssets;  ///< --assets: files here replace packaged ones
    std::string dataDir;         ///< the stores' folder; empty keeps the stores in memory
    ServerSettings servers;      ///< where the servers are; none set: nothing is sent
    std::uint32_t seed = 1;      ///< random integers
    /// The simulator's network: a request started in one frame is answered in the next, waited
    /// for in real time (HttpClient's lockstep), so a script never depends on the network's speed.
    /// The remote configuration then fetches in the frame loop rather than on a thread of its own.
    bool lockstepNetwork = false;
    /// With `lockstepNetwork`: the longest a frame waits for the network's answers, the remote
    /// configuration's fetch included, before they fail as time-outs; 0 for the game's own
    /// limits (HttpClient::kLockstepCap, the requests' time-outs). Tests make it short.
    double lockstepCapSeconds = 0;
    /// No threads at all (a web page): the services' slow work runs in the frame loop too.
    bool threadless = false;
    /// The simulated ad services (consent answer, fill rate, delays); Kind::Null for none.
    AdSimSettings ads;
};

class Engine {
public:
    static constexpr double kPhysicsStep = 1.0 / 60.0;  ///< seconds per fixed physics step

    Engine(EngineConfig config, std::unique_ptr<FrameClock> clock,
           std::unique_ptr<DeviceClock> deviceClock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services -----------------------------------------------------------------------------
    const EngineConfig& config() const { return config_; }
    Log& log() { return *log_; }
    const AssetStore& assets() const { return *assets_; }
    TemplateLibrary& templates() { return *templates_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    PreferencesStore& prefs() { return *prefs_; }
    CredentialStore& credentials() { return *credentials_; }
    DeviceClock& deviceClock() { return *deviceClock_; }
    Random& random() { return *random_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    /// The game's HTTP requests; every one is abandoned when its scene unloads.
    HttpClient& http() { return *http_; }
    /// The sound players; a recording one (no device) until the window hands over a real one.
    AudioSystem& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioSystem> audio);
    /// Quitting the app and opening links: requests the frontend honours.
    AppShell& shell() { return *shell_; }
    /// Typing into the scene's input fields.
    TextEntry& textEntry() { return *textEntry_; }
    /// Where the outside services' answers wait for the start of a frame.
    SdkCallbackQueue& sdkCallbacks() { return *sdkCallbacks_; }
    /// The ad-mediation service and the second ad network: simulated or null (config().ads).
    AdMediationSdk& adMediation() { return *adMediation_; }
    AdNetworkSdk& adNetwork() { return *adNetwork_; }
    /// True while an interstitial or video of either service covers the screen: the player sees
    /// and touches only the ad then.
    bool fullScreenAdShown() const;
    /// Replaces a service before the first scene starts (a test's own double).
    void setAdMediation(std::unique_ptr<AdMediationSdk> sdk);
    void setAdNetwork(std::unique_ptr<AdNetworkSdk> sdk);
    /// The outside services' SDKs (social, attribution, remote configuration): started once and
    /// kept for the whole process, across every scene change. Simulated unless replaced.
    ServiceSdks& sdks() { return *sdks_; }
    /// Replaces the SDKs (tests: the null ones); before the first scene starts.
    void setSdks(std::unique_ptr<ServiceSdks> sdks);
    /// What the game keeps from one scene to the next.
    KeptValues& kept() { return *kept_; }

    // --- time ---------------------------------------------------------------------------------
    /// Seconds since the game started, at this frame.
    double time() const;
    /// Seconds since the previous frame.
    double deltaTime() const;
    std::uint64_t frameCount() const;

    /// Runs one frame.
    void frame();

    // --- scene start-up -----------------------------------------------------------------------
    /// Called whenever a scene has become active: where the game creates its managers.
    void setSceneStartup(std::function<void(Scene&)> startup) { startup_ = std::move(startup); }

    // --- per-frame handlers, fixed steps, drawing ---------------------------------------------
    /// Runs `handler` once a frame until removed or the scene ends. Returns its id.
    std::uint64_t onFrame(const void* owner, std::function<void()> handler);
    /// Runs `step(seconds)` once per fixed physics step until removed or the scene ends.
    std::uint64_t onFixedStep(const void* owner, std::function<void(double)> step);
    void removeHandler(std::uint64_t id);
    /// Removes every handler, operation and state provider of `owner`.
    void removeAll(const void* owner);
    void setDrawer(std::function<void(const Scene&)> drawer) { drawer_ = std::move(drawer); }

    // --- operations (what buttons call) -------------------------------------------------------
    /// Makes `name` ("GameButtonManager.startGame") callable by buttons for the current scene.
    void registerOperation(std::string name, const void* owner, std::function<void()> operation);
    bool hasOperation(std::string_view name) const;
    /// Calls the operation; false (and one log line) when none is registered under `name`.
    bool invokeOperation(std::string_view name);
    /// Delivers a click to a button now: its operation, then its listeners. False when the
    /// object is gone, inactive, not a button or not interactable.
    bool click(GameObject& button);

    // --- state for the simulator's "state" command --------------------------------------------
    void addStateProvider(const void* owner, std::function<void(nlohmann::json&)> provider);
    nlohmann::json state();
    /// A named question the game answers for the simulator ("level"); the latest registration
    /// of a name wins. query() is nullopt when nothing answers the name.
    void registerQuery(std::string name, const void* owner, std::function<nlohmann::json()> answer);
    std::optional<nlohmann::json> query(std::string_view name);

private:
    struct Handler {
        std::uint64_t id;
        const void* owner;
        std::function<void()> perFrame;
        std::function<void(double)> fixed;
    };
    struct Operation {
        const void* owner;
        std::function<void()> call;
    };
    struct StateProvider {
        const void* owner;
        std::function<void(nlohmann::json&)> provide;
    };
    struct Query {
        const void* owner;
        std::function<nlohmann::json()> answer;
    };

    void sceneEnding(Scene& scene);
    void sweepHandlers();

    EngineConfig config_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<DeviceClock> deviceClock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AppShell> shell_;
    std::unique_ptr<TextEntry> textEntry_;
    // The queue outlives the services, whose last answers may still sit in it.
    std::unique_ptr<SdkCallbackQueue> sdkCallbacks_;
    std::unique_ptr<AdMediationSdk> adMediation_;
    std::unique_ptr<AdNetworkSdk> adNetwork_;
    std::unique_ptr<ServiceSdks> sdks_;
    std::unique_ptr<KeptValues> kept_;
    // Declared after everything the scene's behaviours may use, so the scene dies first.
    std::unique_ptr<SceneManager> scenes_;

    std::function<void(Scene&)> startup_;
    std::function<void(const Scene&)> drawer_;
    std::vector<Handler> handlers_;
    std::map<std::string, Operation, std::less<>> operations_;
    std::vector<StateProvider> stateProviders_;
    std::map<std::string, Query, std::less<>> queries_;
    std::uint64_t nextHandlerId_ = 1;
    double physicsBehind_ = 0;  // seconds of physics not yet stepped
    bool handlersDirty_ = false;
};

}  // namespace lettrail
