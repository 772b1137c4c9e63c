#include "ui/GameButtonManager.h"

#include "board/IpucuManager.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "net/NetworkManager.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "progress/IslandManager.h"
#include "progress/PermData.h"
#include "progress/ThemeManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

void GameButtonManager::start() {
    for (auto [field, name] : {std::pair{&menuArea, "menuArea"},
                               {&gameArea, "gameArea"},
                               {&temaArea, "temaArea"},
                               {&islandMapArea, "islandArea"},
                               {&rateUsPanel, "rateUsPanel"},
                               {&quitpanel, "quitpanel"},
                               {&quitpanelMain, "quitpanelMain"},
                               {&settings, "settings"},
                               {&language, "language"},
                               {&savePanel, "savePanel"},
                               {&consent, "consent"},
                               {&islandtext, "islandtext"},
                               {&leveltext, "leveltext"},
                               {&corruptButton, "corruptButton"},
                               {&corruptButtonApp, "corruptButtonApp"}}) {
        *field = ref(name);
    }
    auto number = [this](const char* key, int& field) { field = intSetting(key, field); };
    number("toplaVal", toplaVal);
    number("toplaIncrement", toplaIncrement);
    number("toplaAdsVal", toplaAdsVal);
    number("toplaAdsIncrement", toplaAdsIncrement);
    number("toplaHazineVal", toplaHazineVal);
    number("toplaHazineIncrement", toplaHazineIncrement);
    number("toplaIslandVal", toplaIslandVal);
    number("toplaIslandIncrement", toplaIslandIncrement);
    number("toplaIslandAdsVal", toplaIslandAdsVal);
    number("toplaIslandAdsIncrement", toplaIslandAdsIncrement);
    fromGame = false;
    toplaActionAllowed = true;
    showScreens(true, false, false, false);
    for (auto [name, op] :
         std::initializer_list<std::pair<const char*, void (GameButtonManager::*)()>>{
             {"topla", &GameButtonManager::topla},
             {"toplaAds", &GameButtonManager::toplaAds},
             {"toplaHazine", &GameButtonManager::toplaHazine},
             {"toplaIsland", &GameButtonManager::toplaIsland},
             {"toplaIslandAds", &GameButtonManager::toplaIslandAds},
             {"istemiyorum", &GameButtonManager::istemiyorum},
             {"nextLevel", &GameButtonManager::nextLevel},
             {"nextIsland", &GameButtonManager::nextIsland},
             {"prevLevel", &GameButtonManager::prevLevel},
             {"prevIsland", &GameButtonManager::prevIsland},
             {"closeDiamondPopup", &GameButtonManager::closeDiamondPopup},
             {"islandInfoArea", &GameButtonManager::islandInfoArea},
             {"islandInfoAreaFromGame", &GameButtonManager::islandInfoAreaFromGame},
             {"showIslandArea", &GameButtonManager::showIslandArea},
             {"backFromIslandInfoArea", &GameButtonManager::backFromIslandInfoArea},
             {"themeArea", &GameButtonManager::themeArea},
             {"applyIpucu", &GameButtonManager::applyIpucu}}) {
        engine().registerOperation(std::string(kName) + "." + name, this,
                                   [this, op] { (this->*op)(); });
    }
    engine().registerOperation("GameButtonManager.startGame", this, [this] { startGame(); });
    engine().registerOperation("GameButtonManager.informCorrupt", this,
                               [this] { informCorrupt(); });
    engine().registerOperation("GameButtonManager.informCorruptApp", this,
                               [this] { informCorruptApp(); });
    engine().registerOperation("GameButtonManager.mainMenu", this, [this] { mainMenu(); });
    engine().registerOperation("GameButtonManager.backFromGameArea", this,
                               [this] { backFromGameArea(); });
}

void GameButtonManager::showScreens(bool menu, bool game, bool themes, bool map) {
    setShown(menuArea, menu);
    setShown(gameArea, game);
    setShown(temaArea, themes);
    setShown(islandMapArea, map);
}

void GameButtonManager::startGame() {
    showScreens(false, true, false, false);
    if (GlobalManager* g = GlobalManager::instance()) g->initLevel();
}

void GameButtonManager::mainMenu() {
    fromGame = false;
    GlobalManager* g = GlobalManager::instance();
    if (g && g->themeManager) g->themeManager->clearList();
    showScreens(true, false, false, false);
    if (g && g->islandManager) g->islandManager->setMainTexts();
    // Back on the menu: the server's time, gift and versions are asked for again.
    if (g) g->mainMenu();
}

void GameButtonManager::themeArea() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->themeManager) g->themeManager->initList();
    showScreens(false, false, true, false);
}

void GameButtonManager::applyIpucu() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->ipucuManager) g->ipucuManager->applyIpucu();
}

void GameButtonManager::islandInfoArea() {
    fromGame = false;
    showIslandArea();
}

void GameButtonManager::islandInfoAreaFromGame() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->actionAllowed) return;
    fromGame = true;
    showIslandArea();
}

void GameButtonManager::showIslandArea() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->islandManager) {
        g->islandManager->updatePin();
        g->islandManager->seen();
    }
    startRoutine(snapLater());
    showScreens(false, false, false, true);
}

Routine GameButtonManager::snapLater() {
    co_await wait(0.05);
    SnapTo();
}

void GameButtonManager::backFromIslandInfoArea() {
    if (!fromGame) {
        mainMenu();
        return;
    }
    showScreens(false, true, false, false);
    if (GlobalManager* g = GlobalManager::instance()) g->stopPiriltis();
}

void GameButtonManager::SnapTo() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->islandManager) g->islandManager->SnapTo();
}

void GameButtonManager::backFromGameArea() {
    GlobalManager* g = GlobalManager::instance();
    if (g) g->resetTimer();
    if (g) g->leaveBoard();
    setShown(gameArea, false);
    setShown(temaArea, false);
    setShown(islandMapArea, false);
    if (g && g->levelManager) g->levelManager->killRoutines();
    if (g && g->measureManager) g->measureManager->destroySpawnPointArea();
    if (g && g->levelManager) g->levelManager->destroyArea();
    setShown(menuArea, true);
    if (g) g->actionAllowed = false;
    fromGame = false;
    if (g && g->islandManager) g->islandManager->setMainTexts();
    if (g) g->mainMenu();
}

void GameButtonManager::informCorrupt() {
    setShown(corruptButton, false);
    reportCurrentLevel();
}

void GameButtonManager::informCorruptApp() {
    setShown(corruptButtonApp, false);
    reportCurrentLevel();
}

void GameButtonManager::reportCurrentLevel() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->networkManager || !g->levelBase) return;
    if (auto level = g->levelBase->getCurrentLevelData())
        g->networkManager->informCorrupt(level->id);
}

}  // namespace lettrail

namespace lettrail {

void GameButtonManager::showRewarded(int rewardType) {
    log("No rewarded video available for reward type " + std::to_string(rewardType));
}

void GameButtonManager::topla() {
    if (!toplaActionAllowed) return;
    toplaActionAllowed = false;
    if (GlobalManager* g = GlobalManager::instance()) g->toplaAction(toplaVal, toplaIncrement);
}

void GameButtonManager::toplaAds() {
    if (toplaActionAllowed) showRewarded(4);
}

void GameButtonManager::toplaHazine() {
    if (toplaActionAllowed) showRewarded(2);
}

void GameButtonManager::toplaIsland() {
    if (!toplaActionAllowed) return;
    toplaActionAllowed = false;
    if (GlobalManager* g = GlobalManager::instance()) {
        g->toplaActionHazine(toplaIslandVal, toplaIslandIncrement);
    }
}

void GameButtonManager::toplaIslandAds() {
    if (toplaActionAllowed) showRewarded(3);
}

void GameButtonManager::istemiyorum() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->soundManager) g->soundManager->stopClap();
    if (g) setShown(g->chestArea, false);
    if (g) g->goToNextLevel();
    toplaActionAllowed = true;
}

void GameButtonManager::nextLevel() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    if (g->levelManager) g->levelManager->killRoutines();
    g->nextLevel();
    refreshLevelIslandTexts();
}

void GameButtonManager::nextIsland() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    if (g->levelManager) g->levelManager->killRoutines();
    g->nextIsland();
    refreshLevelIslandTexts();
}

void GameButtonManager::prevLevel() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    if (g->levelManager) g->levelManager->killRoutines();
    g->prevLevel();
    refreshLevelIslandTexts();
}

void GameButtonManager::prevIsland() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    if (g->levelManager) g->levelManager->killRoutines();
    g->prevIsland();
    refreshLevelIslandTexts();
}

void GameButtonManager::refreshLevelIslandTexts() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData || !g->levelBase) return;
    setLabel(leveltext, "Bölüm: " + std::to_string(g->permData->currentLevelNo) + "/" +
                            std::to_string(g->levelBase->getCurrentIslandsLevelCount()));
    setLabel(islandtext, "Ada: " + std::to_string(g->permData->currentIslandNo) + "/" +
                             std::to_string(g->levelBase->getIslandCount()));
    setShown(corruptButton, true);
    setShown(corruptButtonApp, true);
}

void GameButtonManager::closeDiamondPopup() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->soundManager) g->soundManager->stopClap();
    // The daily-gift popup is hidden here once the scene has a gift manager.
}

}  // namespace lettrail
