#include "ui/GameButtonManager.h"

#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "core/GlobalManager.h"

namespace lettrail {

void GameButtonManager::start() {
    for (auto [field, name] : {std::pair{&menuArea, "menuArea"}, {&gameArea, "gameArea"},
                               {&temaArea, "temaArea"}, {&islandArea, "islandArea"},
                               {&rateUsPanel, "rateUsPanel"}, {&quitpanel, "quitpanel"},
                               {&quitpanelMain, "quitpanelMain"}, {&settings, "settings"},
                               {&language, "language"}, {&savePanel, "savePanel"},
                               {&consent, "consent"}, {&islandtext, "islandtext"},
                               {&leveltext, "leveltext"}, {&corruptButton, "corruptButton"},
                               {&corruptButtonApp, "corruptButtonApp"}}) {
        *field = ref(name);
    }
    fromGame = false;
    toplaActionAllowed = true;
    showScreens(true, false, false, false);
    engine().registerOperation("GameButtonManager.startGame", this, [this] { startGame(); });
    engine().registerOperation("GameButtonManager.mainMenu", this, [this] { mainMenu(); });
    engine().registerOperation("GameButtonManager.backFromGameArea", this,
                               [this] { backFromGameArea(); });
}

void GameButtonManager::showScreens(bool menu, bool game, bool themes, bool map) {
    setShown(menuArea, menu);
    setShown(gameArea, game);
    setShown(temaArea, themes);
    setShown(islandArea, map);
}

void GameButtonManager::startGame() {
    showScreens(false, true, false, false);
    if (GlobalManager* g = GlobalManager::instance()) g->initLevel();
}

void GameButtonManager::mainMenu() {
    fromGame = false;
    showScreens(true, false, false, false);
}

void GameButtonManager::backFromGameArea() {
    GlobalManager* g = GlobalManager::instance();
    if (g) g->resetTimer();
    setShown(gameArea, false);
    setShown(temaArea, false);
    setShown(islandArea, false);
    if (g && g->levelManager) g->levelManager->killRoutines();
    if (g && g->measureManager) g->measureManager->destroySpawnPointArea();
    if (g && g->levelManager) g->levelManager->destroyArea();
    setShown(menuArea, true);
    if (g) g->actionAllowed = false;
    fromGame = false;
}

}  // namespace lettrail
