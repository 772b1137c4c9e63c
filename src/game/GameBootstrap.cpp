/*
 * Attaches the game's behaviours to the objects of a scene when the engine starts it, guided by
 * the scene's settings. install registers the hook; startGameScene first attaches and starts the
 * behaviours that have an object of their own, then puts the managers on the one object that
 * "managers" names. In both groups a behaviour awakes as it is attached, and starting waits until
 * the whole group is there, so a start can find its siblings.
 */
#include "game/GameBootstrap.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "board/DeadEndWatch.h"
#include "board/IpucuManager.h"
#include "board/LetterControl.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "board/TutorialManager.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageSelector.h"
#include "net/GameDataNetwork.h"
#include "net/NetworkManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "progress/DiamondManager.h"
#include "progress/GiftManager.h"
#include "progress/IslandManager.h"
#include "progress/PermData.h"
#include "progress/ThemeManager.h"
#include "services/AdsManager.h"
#include "services/AttributionManager.h"
#include "services/MediationAdManager.h"
#include "services/PrivateAdsManager.h"
#include "services/RemoteConfigManager.h"
#include "services/SocialSdkManager.h"
#include "ui/AlertAnimator.h"
#include "ui/AnimationManager.h"
#include "ui/DataRemover.h"
#include "ui/GameButtonManager.h"
#include "ui/LoadManager.h"
#include "ui/PlayButtonAction.h"
#include "ui/RateUsManager.h"
#include "ui/SaveLoadManager.h"
#include "ui/SoundManager.h"
#include "ui/StoreNotice.h"

namespace lettrail {

namespace {

// Behaviours that sit on an object of their own rather than on the manager object: the scene
// names it in the behaviour's settings block ("LoadManager": {"object": "Canvas/loader"}).
template <class T>
T* attachNamed(Engine& engine, Scene& scene, std::vector<Manager*>& attached) {
    // A scene opts in by having the block: without it, or without a string under "object", nothing
    // is attached and nothing is logged. Only a path that names no object is logged, since there
    // the scene asked for something it does not have.
    auto block = scene.settings().find(T::kName);
    if (block == scene.settings().end() || !block->is_object()) return nullptr;
    auto where = block->find("object");
    if (where == block->end() || !where->is_string()) return nullptr;
    GameObject* holder = scene.find(where->template get<std::string>());
    if (!holder) {
        engine.log().write("Scene: " + scene.name() + " has no object " +
                           where->template get<std::string>() + " for " + T::kName);
        return nullptr;
    }
    T& behaviour = holder->addBehaviour<T>(engine);
    behaviour.awake();
    // Only queued here; startSceneBehaviours starts the queue in attachment order once it is
    // complete.
    attached.push_back(&behaviour);
    return &behaviour;
}

void startSceneBehaviours(Engine& engine, Scene& scene) {
    std::vector<Manager*> attached;
    // The loader's display first: the selector takes it when it starts.
    attachNamed<LoadManager>(engine, scene, attached);
    attachNamed<LanguageSelector>(engine, scene, attached);
    attachNamed<DataRemover>(engine, scene, attached);
    attachNamed<PlayButtonAction>(engine, scene, attached);
    attachNamed<RateUsManager>(engine, scene, attached);
    attachNamed<GameDataNetwork>(engine, scene, attached);
    attachNamed<SocialSdkManager>(engine, scene, attached);
    attachNamed<AttributionManager>(engine, scene, attached);
    attachNamed<RemoteConfigManager>(engine, scene, attached);
    // The second ad network's driver, idle until a scene control calls its init.
    attachNamed<AdsManager>(engine, scene, attached);
    // Every alert carries an animator of its own: "AlertAnimator": {"objects": [paths]}.
    if (auto block = scene.settings().find(AlertAnimator::kName);
        block != scene.settings().end() && block->is_object()) {
        auto objects = block->find("objects");
        // The tests run left to right, so a missing "objects" key is caught before the iterator is
        // read. A missing key or a value that is no array gives zero rounds.
        for (std::size_t i = 0;
             objects != block->end() && objects->is_array() && i < objects->size(); ++i) {
            const auto& path = (*objects)[i];
            // An entry that is no string counts as an unknown object: it is logged by its index
            // and skipped, and the entries after it still get their animators.
            GameObject* holder = path.is_string() ? scene.find(path.get<std::string>()) : nullptr;
            if (!holder) {
                engine.log().write("Scene: " + scene.name() + ": AlertAnimator.objects[" +
                                   std::to_string(i) + "] names no object");
                continue;
            }
            AlertAnimator& alert = holder->addBehaviour<AlertAnimator>(engine);
            alert.awake();
            attached.push_back(&alert);
        }
    }
    for (Manager* m : attached)
        m->start();
}

void startGameScene(Engine& engine, Scene& scene) {
    startSceneBehaviours(engine, scene);
    auto where = scene.settings().find("managers");
    // A scene without "managers" is complete at this point, with only the behaviours attached
    // above.
    if (where == scene.settings().end() || !where->is_string()) return;
    GameObject* holder = scene.find(where->get<std::string>());
    if (!holder) {
        engine.log().write("Scene: " + scene.name() + " has no manager object " +
                           where->get<std::string>());
        return;
    }
    std::vector<Manager*> managers;
    // Each manager awakes before the next one is attached, so an awake can count only on those
    // added earlier. Lookups of later siblings belong in start.
    auto add = [&](Manager& m) {
        managers.push_back(&m);
        m.awake();
    };
    // The controller comes first because its awake finds out whether another controller is already
    // active. If so it destroys the holder; the remaining managers are still attached, and the
    // isDestroyed test below keeps them from starting.
    GlobalManager& controller = holder->addBehaviour<GlobalManager>(engine);
    add(controller);
    add(holder->addBehaviour<PermData>(engine));
    add(holder->addBehaviour<LevelBase>(engine));
    add(holder->addBehaviour<LevelManager>(engine));
    add(holder->addBehaviour<MeasureManager>(engine));
    add(holder->addBehaviour<LetterControl>(engine));
    add(holder->addBehaviour<IpucuManager>(engine));
    add(holder->addBehaviour<TutorialManager>(engine));
    add(holder->addBehaviour<IslandManager>(engine));
    add(holder->addBehaviour<DiamondManager>(engine));
    add(holder->addBehaviour<GiftManager>(engine));
    add(holder->addBehaviour<ThemeManager>(engine));
    add(holder->addBehaviour<NetworkManager>(engine));
    add(holder->addBehaviour<SaveLoadManager>(engine));
    add(holder->addBehaviour<GameButtonManager>(engine));
    add(holder->addBehaviour<AnimationManager>(engine));
    add(holder->addBehaviour<SoundManager>(engine, engine.audio()));
    add(holder->addBehaviour<LanguageManager>(engine));
    add(holder->addBehaviour<PrivateAdsManager>(engine));
    add(holder->addBehaviour<MediationAdManager>(engine));
    add(holder->addBehaviour<DeadEndWatch>(engine));
    add(holder->addBehaviour<StoreNotice>(engine));

    // A second controller has already destroyed the object: nothing of it may start.
    if (holder->isDestroyed()) return;
    // The controller's start reaches into many of these managers (initLang, initPermData,
    // initDiamonds, generateLevels), so it is left out of this loop and run after it.
    for (Manager* m : managers) {
        if (m != &controller) m->start();
    }
    controller.start();
}

}  // namespace

void GameBootstrap::install(Engine& engine) {
    engine.setSceneStartup([&engine](Scene& scene) { startGameScene(engine, scene); });
}

}  // namespace lettrail
