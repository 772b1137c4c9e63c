#include "game/GameBootstrap.h"

#include <vector>

#include "board/DeadEndWatch.h"
#include "board/IpucuManager.h"
#include "board/LetterControl.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "board/TutorialManager.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/LanguageManager.h"
#include "net/NetworkManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "progress/DiamondManager.h"
#include "progress/GiftManager.h"
#include "progress/IslandManager.h"
#include "progress/PermData.h"
#include "progress/ThemeManager.h"
#include "ui/AnimationManager.h"
#include "ui/GameButtonManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

namespace {

void startGameScene(Engine& engine, Scene& scene) {
    auto where = scene.settings().find("managers");
    if (where == scene.settings().end() || !where->is_string()) return;
    GameObject* holder = scene.find(where->get<std::string>());
    if (!holder) {
        engine.log().write("Scene: " + scene.name() + " has no manager object " +
                           where->get<std::string>());
        return;
    }
    std::vector<Manager*> managers;
    auto add = [&](Manager& m) {
        managers.push_back(&m);
        m.awake();
    };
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
    add(holder->addBehaviour<GameButtonManager>(engine));
    add(holder->addBehaviour<AnimationManager>(engine));
    add(holder->addBehaviour<SoundManager>(engine, engine.audio()));
    add(holder->addBehaviour<LanguageManager>(engine));
    add(holder->addBehaviour<DeadEndWatch>(engine));

    // A second controller has already destroyed the object: nothing of it may start.
    if (holder->isDestroyed()) return;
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
