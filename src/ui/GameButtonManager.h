#pragma once
// GameButtonManager: the handlers of the game scene's buttons, and the switch between the four
// screens of a game scene — main menu, game board, theme list and island map; exactly one is
// shown at a time.

#include "core/Manager.h"

namespace lettrail {

class GameButtonManager : public Manager {
public:
    static constexpr const char* kName = "GameButtonManager";

    explicit GameButtonManager(Engine& engine) : Manager(engine, kName) {}
    /// Scene start: fromGame off, collecting allowed, the main menu shown.
    void start() override;

    ObjectHandle menuArea, gameArea, temaArea, islandArea;
    ObjectHandle rateUsPanel;
    ObjectHandle quitpanel, quitpanelMain;
    ObjectHandle settings, language, languageButton, savePanel, bizeYazinPanel, consent;
    bool fromGame = false;
    ObjectHandle islandtext, leveltext;
    ObjectHandle corruptButton, corruptButtonApp;
    bool toplaActionAllowed = true;

    /// The game board, then the current level starts.
    void startGame();
    void mainMenu();
    /// Leaves the board: timer stopped, dropping stopped, board cleared, main menu shown.
    void backFromGameArea();

private:
    void showScreens(bool menu, bool game, bool themes, bool map);
};

}  // namespace lettrail
