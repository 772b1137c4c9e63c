#include "platform/Engine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/AppShell.h"
#include "platform/AssetStore.h"
#include "platform/AudioSystem.h"
#include "platform/CredentialStore.h"
#include "platform/DataDirectory.h"
#include "platform/DeviceClock.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/KeptValues.h"
#include "platform/Log.h"
#include "platform/Panels.h"
#include "platform/Physics.h"
#include "platform/PreferencesStore.h"
#include "platform/Random.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/TemplateLibrary.h"
#include "platform/TextEntry.h"
#include "platform/TweenManager.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/ServiceSdks.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"

namespace lettrail {

namespace {

// An empty folder selects the in-memory store, which is how a failed prepareDataDir() reaches this
// point.
std::unique_ptr<PreferencesStore> openPreferences(const std::string& dataDir, Log& log) {
    if (dataDir.empty()) return PreferencesStore::inMemory(log);
    return std::make_unique<PreferencesStore>(dataDir + "/prefs.db", log);
}

// The same choice as for the preferences; the constructor passes an empty folder whenever those
// ended up in memory, so the two stores are either both on disk or both in memory.
std::unique_ptr<CredentialStore> openCredentials(const std::string& dataDir, Log& log) {
    if (dataDir.empty()) return CredentialStore::inMemory(log);
    return std::make_unique<CredentialStore>(dataDir + "/credentials.json", log);
}

std::string prepareDataDir(const std::string& dataDir, Log& log) {
    if (dataDir.empty()) return dataDir;
    Status made = DataDirectory::create(dataDir);
    if (!made) {
        // The store is still given its path: it fails to open it, runs on memory and says
        // savingFails(), so the player is told that nothing is being saved.
        log.write("Engine: cannot create data directory " + dataDir + ": " + made.error().message +
                  "; keeping the stores in memory");
    }
    return dataDir;
}

// Kind::Null gives an object that needs no queue, not a null pointer, so callers of adMediation()
// need no check.
std::unique_ptr<AdMediationSdk> makeAdMediation(SdkCallbackQueue& queue, const AdSimSettings& s) {
    if (s.kind == AdSimSettings::Kind::Null) return std::make_unique<NullAdMediationSdk>();
    return std::make_unique<SimulatedAdMediationSdk>(queue, s);
}

std::unique_ptr<AdNetworkSdk> makeAdNetwork(SdkCallbackQueue& queue, const AdSimSettings& s) {
    if (s.kind == AdSimSettings::Kind::Null) return std::make_unique<NullAdNetworkSdk>();
    return std::make_unique<SimulatedAdNetworkSdk>(queue, s);
}

}  // namespace

Engine::Engine(EngineConfig config, std::unique_ptr<FrameClock> clock,
               std::unique_ptr<DeviceClock> deviceClock)
    : config_(std::move(config)),
      log_(std::make_unique<Log>()),
      assets_(std::make_unique<AssetStore>(config_.packagedAssets.empty()
                                               ? AssetStore::defaultPackagedDir()
                                               : config_.packagedAssets,
                                           config_.overrideAssets)),
      templates_(std::make_unique<TemplateLibrary>(*assets_)),
      prefs_(openPreferences(prepareDataDir(config_.dataDir, *log_), *log_)),
      credentials_(openCredentials(prefs_->persistent() ? config_.dataDir : "", *log_)),
      clock_(std::move(clock)),
      deviceClock_(std::move(deviceClock)),
      random_(std::make_unique<Random>(config_.seed)),
      input_(std::make_unique<Input>()),
      routines_(std::make_unique<RoutineScheduler>(*log_)),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<Physics>()),
      audio_(std::make_unique<AudioSystem>()),
      http_(config_.lockstepCapSeconds > 0
                ? std::make_unique<HttpClient>(config_.lockstepNetwork, config_.lockstepCapSeconds)
                : std::make_unique<HttpClient>(config_.lockstepNetwork)),
      shell_(std::make_unique<AppShell>()),
      textEntry_(std::make_unique<TextEntry>(*this)),
      sdkCallbacks_(std::make_unique<SdkCallbackQueue>()),
      adMediation_(makeAdMediation(*sdkCallbacks_, config_.ads)),
      adNetwork_(makeAdNetwork(*sdkCallbacks_, config_.ads)),
      sdks_(ServiceSdks::simulated(config_.servers.configUrl,
                                   config_.lockstepNetwork || config_.threadless,
                                   config_.lockstepCapSeconds)),
      kept_(std::make_unique<KeptValues>()),
      scenes_(std::make_unique<SceneManager>(*assets_, *templates_, *log_)) {
    if (config_.packagedAssets.empty()) config_.packagedAssets = assets_->packagedDir();
    scenes_->setHooks({
        .unloading = [this](Scene& scene) { sceneEnding(scene); },
        .started =
            [this](Scene& scene) {
                // A first start writes every default the managers lack: one commit, not one each.
                PreferencesStore::Transaction writes(*prefs_);
                sdkCallbacks_->sceneStarted();
                if (startup_) startup_(scene);
            },
    });
}

double Engine::time() const {
    return clock_->now();
}
double Engine::deltaTime() const {
    return clock_->delta();
}
std::uint64_t Engine::frameCount() const {
    return clock_->frameCount();
}
// A replacement that already has its own clip source keeps it; otherwise it inherits the source
// and outlines of the player it replaces. They must be copied before the assignment, which
// destroys the old player.
void Engine::setAudio(std::unique_ptr<AudioSystem> audio) {
    // The clips the game installed go with the sound to its new device.
    if (audio && !audio->clipSource())
        audio->setClipSource(audio_->clipSource(), audio_->clipOutlines());
    audio_ = std::move(audio);
}

Engine::~Engine() {
    // The scene goes first, while everything its behaviours reach as they go is still here.
    scenes_->clear();
    // Stopped here explicitly, so that no routine or tween is left to touch a service while the
    // members are being destroyed.
    routines_->stopEverything();
    tweens_->killAll();
    // The app quits: the ad service is shut down (its answers still queued are never delivered).
    adMediation_->destroy();
}

// Null is ignored, so adMediation() can always be dereferenced. A replacement destroys the
// previous service at once, which leaves earlier references to it dangling.
void Engine::setAdMediation(std::unique_ptr<AdMediationSdk> sdk) {
    if (sdk) adMediation_ = std::move(sdk);
}

void Engine::setAdNetwork(std::unique_ptr<AdNetworkSdk> sdk) {
    if (sdk) adNetwork_ = std::move(sdk);
}

// Runs through the unloading hook. The tables hold callbacks that may capture objects of the old
// scene, so they are emptied before the next scene's start-up fills them again.
void Engine::sceneEnding(Scene&) {
    // Everything the old scene's managers started ends with them; only the stores survive.
    routines_->stopEverything();
    tweens_->killAll();
    http_->abandonAll();
    adMediation_->clearListeners();
    adNetwork_->clearListeners();
    handlers_.clear();
    operations_.clear();
    stateProviders_.clear();
    queries_.clear();
    physics_->clear();
    // The new scene starts with no physics time owed from the old one.
    physicsBehind_ = 0;
}

namespace {

// True when a player's press on `target` must reach nothing: a full-screen ad covers the game,
// or it lies behind the modal panel on top (Panels.h), whichever frontend sent it.
bool blocked(Engine& engine, const GameObject& target) {
    if (engine.fullScreenAdShown()) return true;
    Scene* scene = engine.scenes().activeScene();
    return scene && panels::behindModal(scene->root(), target);
}

void deliver(Engine& engine, const Input::Event& event) {
    if (auto* c = std::get_if<Input::Click>(&event)) {
        GameObject* button = c->button.get();
        if (button && !blocked(engine, *button)) engine.click(*button);
    } else if (auto* p = std::get_if<Input::PointerPressed>(&event)) {
        engine.input().markPressed();
        GameObject* target = p->target.get();
        if (target && target->activeInHierarchy() && target->pointerReceiver() &&
            !blocked(engine, *target)) {
            auto handler = target->pointerReceiver()->onPressed;
            if (handler) handler();
        }
    } else if (auto* e = std::get_if<Input::PointerEntered>(&event)) {
        GameObject* target = e->target.get();
        if (target && target->activeInHierarchy() && target->pointerReceiver() &&
            !blocked(engine, *target)) {
            auto handler = target->pointerReceiver()->onEntered;
            if (handler) handler();
        }
    } else if (std::holds_alternative<Input::PointerReleased>(event)) {
        engine.input().markReleased();
    } else if (std::holds_alternative<Input::BackKey>(event)) {
        engine.input().markBack();
    } else if (auto* f = std::get_if<Input::FocusField>(&event)) {
        GameObject* field = f->field.get();
        if (field && field->activeInHierarchy() && field->inputField() && !blocked(engine, *field))
            engine.textEntry().focus(*field);
        else
            engine.textEntry().blur();
    } else if (auto* t = std::get_if<Input::TextTyped>(&event)) {
        engine.textEntry().type(t->text);
    } else if (auto* t = std::get_if<Input::TextComposed>(&event)) {
        engine.textEntry().compose(t->text);
    } else if (auto* k = std::get_if<Input::EditKey>(&event)) {
        engine.textEntry().press(k->key);
    }
}

}  // namespace

bool Engine::fullScreenAdShown() const {
    return adMediation_->coversScreen() || adNetwork_->coversScreen();
}

void Engine::frame() {
    // A game event (a found word, a collect, a purchase) happens within one frame and may set
    // several preferences: they reach the file in one commit at the frame's end.
    PreferencesStore::Transaction writes(*prefs_);
    clock_->advance();
    const double dt = clock_->delta();
    if (auto* simulated = dynamic_cast<SimulatedDeviceClock*>(deviceClock_.get())) {
        simulated->advance(dt);
    }
    scenes_->beginFrame();

    // Every answer asked for before this frame is queued first, however slow the services'
    // threads are, so a run delivers the same answers in the same frames every time.
    adMediation_->beginFrame();
    adNetwork_->beginFrame();
    sdkCallbacks_->beginFrame(clock_->frameCount());

    // A field hidden since the last frame (its panel closed) keeps no keyboard and no keys.
    textEntry_->forgetHidden();
    for (const Input::Event& event : input_->beginFrame())
        deliver(*this, event);
    http_->poll();

    // Handlers added during this loop run from the next frame; removed ones stop at once.
    const std::size_t handlerCount = handlers_.size();
    for (std::size_t i = 0; i < handlerCount && i < handlers_.size(); ++i) {
        if (handlers_[i].perFrame && handlers_[i].id != 0) {
            auto call = handlers_[i].perFrame;
            call();
        }
    }

    scenes_->update();
    routines_->tick(clock_->now());

    physicsBehind_ += dt;
    // 1/60 s frames add up to slightly less than whole steps; a tolerance keeps one step a frame.
    while (physicsBehind_ + 1e-9 >= kPhysicsStep) {
        physicsBehind_ -= kPhysicsStep;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
            if (handlers_[i].fixed && handlers_[i].id != 0) {
                auto step = handlers_[i].fixed;
                step(kPhysicsStep);
            }
        }
        if (Scene* scene = scenes_->activeScene()) physics_->step(scene->root(), kPhysicsStep);
    }
    if (physicsBehind_ < 0) physicsBehind_ = 0;

    tweens_->advance(dt);
    audio_->update(dt);
    sdks_->frame(deviceClock_->now());
    sweepHandlers();
    scenes_->endFrame();

    if (drawer_ && scenes_->activeScene()) drawer_(*scenes_->activeScene());
}

void Engine::setSdks(std::unique_ptr<ServiceSdks> sdks) {
    if (sdks) sdks_ = std::move(sdks);
}

// True means the click was accepted, not that an operation ran: a name nobody registered is logged
// and the listeners still run.
bool Engine::click(GameObject& button) {
    ButtonPart* part = button.button();
    if (!part || !part->interactable || !button.activeInHierarchy()) return false;
    // The operation may destroy the button or load a scene: copy what is needed first.
    std::string operation = part->operation;
    std::vector<std::function<void()>> listeners = part->listeners;
    if (!operation.empty()) invokeOperation(operation);
    for (auto& listener : listeners)
        listener();
    return true;
}

// Ids count up from 1, which leaves 0 free to mark a removed entry. Both handler kinds share one
// list, and each loop picks its own by which function is set.
std::uint64_t Engine::onFrame(const void* owner, std::function<void()> handler) {
    std::uint64_t id = nextHandlerId_++;
    handlers_.push_back(Handler{id, owner, std::move(handler), {}});
    return id;
}

std::uint64_t Engine::onFixedStep(const void* owner, std::function<void(double)> step) {
    std::uint64_t id = nextHandlerId_++;
    handlers_.push_back(Handler{id, owner, {}, std::move(step)});
    return id;
}

void Engine::removeHandler(std::uint64_t id) {
    for (auto& h : handlers_) {
        if (h.id == id) {
            h.id = 0;  // swept at the end of the frame; the loops skip it until then
            handlersDirty_ = true;
        }
    }
}

// The owner is only compared as an address, so it may be called from the owner's destructor.
// Handlers are marked for the sweep, while operations, state providers and queries are erased
// immediately. Each erase returns the next iterator, because the erased one is no longer valid.
void Engine::removeAll(const void* owner) {
    for (auto& h : handlers_) {
        if (h.owner == owner && h.id != 0) {
            h.id = 0;
            handlersDirty_ = true;
        }
    }
    for (auto it = operations_.begin(); it != operations_.end();) {
        it = it->second.owner == owner ? operations_.erase(it) : std::next(it);
    }
    stateProviders_.erase(std::remove_if(stateProviders_.begin(), stateProviders_.end(),
                                         [&](const auto& s) { return s.owner == owner; }),
                          stateProviders_.end());
    for (auto it = queries_.begin(); it != queries_.end();) {
        it = it->second.owner == owner ? queries_.erase(it) : std::next(it);
    }
}

// Keeps the remaining handlers in the order they were registered, which is the order they run in.
void Engine::sweepHandlers() {
    if (!handlersDirty_) return;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const Handler& h) { return h.id == 0; }),
                    handlers_.end());
    handlersDirty_ = false;
}

// Registering a name again replaces both the function and the owner, so a later removeAll() for
// the former owner leaves the new operation in place.
void Engine::registerOperation(std::string name, const void* owner,
                               std::function<void()> operation) {
    operations_[std::move(name)] = Operation{owner, std::move(operation)};
}

bool Engine::hasOperation(std::string_view name) const {
    return operations_.find(name) != operations_.end();
}

bool Engine::invokeOperation(std::string_view name) {
    auto it = operations_.find(name);
    if (it == operations_.end()) {
        log_->write("Button: no operation \"" + std::string(name) + "\"");
        return false;
    }
    auto call = it->second.call;  // the operation may replace or remove itself
    call();
    return true;
}

void Engine::addStateProvider(const void* owner, std::function<void(nlohmann::json&)> provider) {
    stateProviders_.push_back(StateProvider{owner, std::move(provider)});
}

// Later writers can overwrite earlier keys: the scene name goes in first, then the SDKs' state,
// then the providers in the order they were added.
nlohmann::json Engine::state() {
    nlohmann::json out = nlohmann::json::object();
    out["scene"] = scenes_->activeSceneName();
    sdks_->publishState(out);
    for (auto& s : stateProviders_)
        s.provide(out);
    return out;
}

}  // namespace lettrail

namespace lettrail {

void Engine::registerQuery(std::string name, const void* owner,
                           std::function<nlohmann::json()> answer) {
    queries_[std::move(name)] = Query{owner, std::move(answer)};
}

// An answer of JSON null still counts as an answer; nullopt means only that the name is not
// registered. The function is copied so that it may replace or remove its own query.
std::optional<nlohmann::json> Engine::query(std::string_view name) {
    auto it = queries_.find(name);
    if (it == queries_.end()) return std::nullopt;
    auto answer = it->second.answer;
    return answer();
}

}  // namespace lettrail
