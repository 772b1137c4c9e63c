#pragma once
// GameButtonManager: the handlers of the game scene's buttons, and the switch between the four
// screens of a game scene — main menu, game board, theme list and island map; exactly one is
// shown at a time.

#include "game/Manager.h"

namespace lettrail {

class GameButtonManager : public Manager {
public:
    static constexpr const char* kName = "GameButtonManager";

    explicit GameButtonManager(Engine& engine) : Manager(engine, kName) {}
    /// Scene start: fromGame off, collecting allowed, the main menu shown.
    void start() override;

    // Rewards: diamonds paid and diamonds per flying diamond.
    int toplaVal = 30, toplaIncrement = 1;
    int toplaAdsVal = 60, toplaAdsIncrement = 2;
    int toplaHazineVal = 100, toplaHazineIncrement = 4;
    int toplaIslandVal = 50, toplaIslandIncrement = 2;
    int toplaIslandAdsVal = 100, toplaIslandAdsIncrement = 4;

    /// The four screens. The map screen is `islandArea` in the scene's wiring; it is called
    /// islandMapArea here because GlobalManager::islandArea is the island reward panel.
    ObjectHandle menuArea, gameArea, temaArea, islandMapArea;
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
    /// The themes screen, with its list rebuilt.
    void themeArea();
    /// The hint button: one hint (IpucuManager::applyIpucu).
    void applyIpucu();
    // --- the island map ------------------------------------------------------------------------
    void islandInfoArea();
    /// Only while the board accepts touches.
    void islandInfoAreaFromGame();
    void showIslandArea();
    /// To the board when the map was opened from it, else to the main menu.
    void backFromIslandInfoArea();
    void SnapTo();
    /// Leaves the board: timer stopped, dropping stopped, board cleared, main menu shown.
    void backFromGameArea();

    // --- collect buttons (a collect works only while toplaActionAllowed, so it pays once) -----
    void allowToplaAction() { toplaActionAllowed = true; }
    void disAllowToplaAction() { toplaActionAllowed = false; }
    void topla();
    void toplaAds();
    void toplaHazine();
    void toplaIsland();
    void toplaIslandAds();
    void istemiyorum();
    // --- test controls ------------------------------------------------------------------------
    void nextLevel();
    void nextIsland();
    void prevLevel();
    void prevIsland();
    /// The test panel's counters; both report buttons shown again.
    void refreshLevelIslandTexts();
    /// The board's report button off, then the current level reported as faulty.
    void informCorrupt();
    /// The same for the second report button.
    void informCorruptApp();
    void closeDiamondPopup();

private:
    void reportCurrentLevel();
    Routine snapLater();
    /// A rewarded video of `rewardType`; until the scene has an ad manager none is available.
    void showRewarded(int rewardType);
    void showScreens(bool menu, bool game, bool themes, bool map);
};

}  // namespace lettrail
