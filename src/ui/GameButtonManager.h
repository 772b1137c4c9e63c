#pragma once
// GameButtonManager: the handlers of the game scene's buttons, and the switch between the four
// screens of a game scene — main menu, game board, theme list and island map; exactly one is
// shown at a time.

#include <string>
#include <string_view>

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
    /// Settings of the build: where the contact and low-rating mails go, and the app's id in
    /// the store ("market://details?id=" + packageId).
    std::string supportEmail = "destek@lettrail.app";
    std::string packageId = "app.lettrail.game";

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

    // --- panels -------------------------------------------------------------------------------
    void openSettings();
    void closeSettings();
    void openLanguage();
    void closeLanguage();
    /// Stores the language under "gamelang", then loads "Loader", which opens its scene.
    void languageGoTR();
    void languageGoDE();
    void languageGoES();
    void languageGoEN();
    /// The back key: acts on the topmost thing the player sees. Under a full-screen ad,
    /// nothing. With a panel shown, what the topmost panel declares in the scene (PanelPart:
    /// close it, call its back operation, open the in-game quit confirmation over it, or
    /// nothing while it waits for an answer). On the map: back from it, as its back button.
    /// Otherwise the screen's quit confirmation: the main menu's, or the in-game one.
    void quitAction();
    /// The rating panel off; back to the settings panel when it was opened from there.
    void backFromRateUs();
    /// The in-game confirmation's yes: `panel` off, then back to the main menu.
    void quitYes(const ObjectHandle& panel);
    void quitNo(const ObjectHandle& panel);
    void quitNoMain(const ObjectHandle& panel);
    /// Asks the app to quit; the frontend ends it after this frame.
    void quitYesMain();
    /// The report buttons: the pressed one is hidden until the next level is prepared, the level
    /// on the board is reported as faulty, and a short thanks ("reportThanks") shows over the
    /// board for kReportThanksSeconds.
    void informCorrupt();
    void informCorruptApp();
    static constexpr double kReportThanksSeconds = 2.5;
    /// Opens a mail to the support address, subject "Contact - Lettrail", empty body.
    void SendEmail();
    /// URL-escapes `text` (a blank becomes "+", anything but letters, digits and "-_.~"
    /// becomes %XX of its UTF-8 bytes, upper-case hex), then writes every "+" as "%20".
    static std::string MyEscapeURL(std::string_view text);
    /// Shows or hides the developer test area.
    void showTestArea();
    /// The rating panel's high rating: panel off, rated (stored), the store page opened.
    void rateUs();
    /// The rating panel off until the next scene start.
    void closeRateUs();

    // --- collect buttons (a collect works only while toplaActionAllowed, so it pays once) -----
    void allowToplaAction() { toplaActionAllowed = true; }
    void disAllowToplaAction() { toplaActionAllowed = false; }
    /// Collects the open step as a watched video of `rewardType` pays it (chest, island or
    /// ordinary step, at the video's rate), closing the panel's buttons first.
    void collectVideoStep(int rewardType);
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
    void closeDiamondPopup();
    // --- consent (asked by the ad manager where the consent rule applies) ----------------------
    /// Opens the consent panel with its texts in the scene's language.
    void consentShow();
    /// Panel closed, PermData::setConsent(1) / (0), then the ad manager's init again.
    void consentYes();
    void consentNo();

private:
    Routine snapLater();
    void languageGo(const char* code);
    void reportCurrentLevel();
    /// Shows the thanks for a report; a second report in the meantime shows it anew.
    void showReportThanks();
    Routine hideReportThanksLater();
    RoutineHandle reportThanksRoutine_;
    void writePanelTexts();
    /// A rewarded video of `rewardType` through the ad manager. A step already collected is not
    /// offered a video: it moves on as its collect would, paying nothing.
    void showRewarded(int rewardType);
    void consentAnswer(int choice);
    void showScreens(bool menu, bool game, bool themes, bool map);
    static bool open(const ObjectHandle& h);

    bool rateUsFromSettings = false;  // the rating panel shows because settings opened it
};

}  // namespace lettrail
