#pragma once
// GlobalManager: the controller of a game scene. Exactly one is active; every other part reaches
// it through GlobalManager::instance(). The directory of the other managers is its base,
// Managers (game/Managers.h), which a part that only calls its peers includes instead; the
// board's live state is the level manager's (BoardState, as Managers::board).
// It runs the scene's start-up, prepares and starts each level, gates touch input on the board,
// runs the level timer that draws attention to the hint button, and moves the player between
// levels and islands. What the simulator reads of the scene is GameReport's, made at start().
//
// Calls into managers that a scene does not have are skipped: a reference field that is null
// simply means that part of the game is not in this scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardState.h"
#include "game/Manager.h"
#include "game/Managers.h"
#include "levels/LevelData.h"
#include "platform/ObjectHandle.h"
#include "platform/RoutineHandle.h"
#include "progress/PermData.h"

namespace lettrail {

class GameDataNetwork;
class GameReport;

class GlobalManager : public Manager, public Managers {
public:
    static constexpr const char* kName = "GlobalManager";
    /// From this island on there are no step panels; its last level finishes the game.
    static constexpr int kFinalIsland = 25;

    explicit GlobalManager(Engine& engine);
    ~GlobalManager() override;

    /// Creation: the first controller becomes the instance; a second one destroys its whole
    /// scene object (at the end of the frame) and stays inert.
    void awake() override;

    /// The active controller, or nullptr when none lives.
    static GlobalManager* instance();
    /// The active controller's `member` (a peer manager, `permData`), or nullptr when no
    /// controller lives or it has no such peer: the one check a manager makes before it calls
    /// a peer, `if (ThemeManager* t = GlobalManager::peer(&GlobalManager::themeManager))`.
    template <class T>
    static T* peer(T* Managers::*member) {
        return lettrail::peer(member);
    }

    /// Scene start: resolves the references, builds the texts and runs startUp().
    void start() override;
    /// The level manager is going: the board falls back to the controller's own empty one.
    void releaseBoard() { board = &noBoard_; }

    // --- fields, in declaration order (scene settings first) ------------------------------------
    int tutorialLevelUntil = 0;
    bool isTest = false;
    int checkPointLevelCount = 3;
    int levelEndAnimationInterval = 0;
    std::vector<std::string> endLevelCongs, endLevelCongsEN, endLevelCongsES, endLevelCongsDE;
    ObjectHandle soundStateText;
    ObjectHandle background;
    ObjectHandle networkControls;
    /// The account requests, on the network controls; nullptr when the scene has none.
    GameDataNetwork* gameDataNetwork() const;
    ObjectHandle groundSpawnPoint;
    ObjectHandle rateUsTitle, rateUsText, sureText, laterText;
    ObjectHandle logo, logoEn;
    ObjectHandle chest, chestPos, diamondBarPos, diamondBarText, adButton, ipucuButton, fireworks;
    ObjectHandle endLevelPanel, endSetPanel, chestArea, islandArea, endGameArea;
    ObjectHandle toplaPanel, toplaAdsPanel, toplaHazinePanel;
    ObjectHandle testArea;
    ObjectHandle gameAlertPanel;
    RoutineHandle startWaiter, gameTimer;
    int timeElapsed = 1;
    int noticePeriod = 45;
    ObjectHandle catText;
    /// The small line above the header card that keeps the category in view while a clue
    /// holds the card; hidden while the card shows the category itself.
    ObjectHandle catLine;
    ObjectHandle wordCount;
    /// Where dust and other one-shot effects go (the animation manager's spawn area).
    ObjectHandle effectsArea;

    // --- operations -----------------------------------------------------------------------------
    /// "EN" for "MainEN", "ES" for "MainES", "DE" for "MainDE", "TR" for any other scene name.
    static std::string getLang(std::string_view sceneName);
    std::string getLang() const;
    void startUp();
    void setLogo();
    void mainMenu();
    void initLevel();
    /// The header of the level about to drop: its category (or first clue) and word count.
    void showLevelHeader();
    void checkSoruText();
    /// Shows the category line when the header card holds something other than the category
    /// (a clue), hides it otherwise; the report thanks hides both and calls this to return.
    void showCategoryLine();
    void tutorialChecker(double waitTime);
    void killTutorial();
    void stopPiriltis();
    void startTimer();
    void resetTimer();
    void disableAction();
    void allowAction();
    void nextLevel();
    void prevLevel();
    void nextIsland();
    void prevIsland();
    /// The free-diamonds video button: a rewarded video of type 1.
    void videoAd();
    void disableVictoryParticles();
    void destroySpawnArea();
    void playClap();
    void stopClap();
    /// Shows the alert panel with `text` in its "title" label (and `picture` in its "icon" when
    /// given). `title` is not displayed.
    void showGameAlert(std::string_view picture, std::string_view title, std::string_view text);
    /// The settings panel's rating button: settings off, the rating panel on with its texts.
    void showRateUs();
    /// At every scene start: the rating panel from island 2 on, every third start, until the
    /// player has rated or closed it in this scene.
    void rateUsPopup();
    // --- end of a level and collecting rewards -------------------------------------------------
    /// After a found word: when none is left, the end-of-level routine starts.
    void checkNextLevel();
    /// Starts the end-of-level routine whatever is left (a test control).
    void endLevelAction();
    /// Shows the panel of the finished level's kind. True: the game moves on by itself; false:
    /// a panel waits for the player, or the step is the final one.
    bool nextLevelPanelProcess();
    /// A congratulation phrase of the scene's language, chosen at random; "" when none is set.
    std::string getProperCong();
    void goToNextLevel();
    void istemiyorumAction();
    void toplaAction(int val, int increment);
    void toplaActionAds(int val, int increment);
    void toplaActionHazine(int val, int increment);
    /// Pays `amount` for the current step, records the step as collected and moves the position
    /// on (to the next island after its last level), all in one store transaction; the diamond
    /// flight that follows only shows what is stored, and nextLevel then starts the stored level
    /// without moving on again. False, with nothing changed, when the step was paid before.
    bool collectStep(int amount);
    /// Where nextLevel moves the player from the current level: the next level of the island,
    /// level 1 of the next island after its last one, the same place on the catalog's last level.
    PermData::Position positionAfterCurrent() const;
    /// The kind of the coming step: the name of the first child of the map's next point
    /// ("chest", "island", "final"), or "" for an ordinary step.
    std::string nextStepKind() const;
    /// Whether the end-of-level panel shows after the current level.
    bool showsEndLevelPanel() const;
    /// The player leaves the board (back key, menu). A finished level still counts, but no
    /// level starts behind the menu and the end-of-level wait and any reward flight of that
    /// level then move nothing:
    ///  - a level inside a set moves the position on as it would have;
    ///  - a finished set whose reward is not yet collected (its panel open, or the wait before
    ///    it) keeps the position and leaves the step pending (PermData::setPendingStep): the next
    ///    play reopens the same panel before any level starts;
    ///  - island 25's last level finishes the game as the wait would have;
    ///  - a reward being collected has already stored the move on (collectStep).
    void leaveBoard();
    /// True from the end of a level until the game has moved on from it.
    bool levelFinished() const { return levelFinished_; }
    /// Grows by one when a level starts and when the player leaves the board. Routines and
    /// flights of a level keep the number it had and act only while it is unchanged, so one
    /// that ends late never moves a level that started after it.
    int levelGeneration() const { return levelGeneration_; }

    /// How often the level timer has shaken the hint button this scene (diagnostics, tests).
    int hintNudges() const { return hintNudges_; }

private:
    /// The badges of the board's buttons: what the video pays and what a hint costs.
    void showButtonBadges();
    Routine waiter();
    Routine timer();
    Routine disallowWaitAndAllowAction(double seconds);
    Routine endLevelWaiter(int generation);
    /// A step reward left pending for the current position: reopens its panel on the empty
    /// board and returns true; false (a pending entry that no longer fits is dropped) otherwise.
    bool reopenPendingStep();
    /// The last level of island 25 is done: the game is finished for the language.
    void finishGame();
    void collect(ObjectHandle& collectPanel, int val, int increment);
    /// The first steps of a collect from the step panel: board off, panel and effects closed.
    void closeStepPanel();
    void resolveReferences();
    void writeRateUsTexts();
    void readSceneSettings();
    void nudgeHintButton();
    void advancePosition();
    /// Sends the whole progress to the player's account, when there is one.
    void updateAccount();

    // The board of a scene without a level manager (and until one is made): nothing drops into
    // it, and every reader still finds a board.
    BoardState noBoard_;
    bool inert_ = false;           // a second controller of the scene, on its way out
    bool levelFinished_ = false;   // from the end of a level until the game moved on from it
    bool boardLeft_ = false;       // leaveBoard ran; until the next level starts
    bool positionStored_ = false;  // collectStep stored the next position; nextLevel starts it
    bool islandStored_ = false;    // ... and that position is on the next island
    int levelGeneration_ = 0;
    RoutineHandle endLevelRoutine_;
    RoutineHandle waiterRoutine_;  // the 0.2 s wait before the boxes drop
    int hintNudges_ = 0;
    std::unique_ptr<GameReport> report_;  // what the simulator reads; from start() on
};

/// Sets the text of an object's label; nothing when the object is gone or has no label.
void setLabel(const ObjectHandle& label, std::string_view text);
/// Shows or hides an object; nothing when it is gone.
void setShown(const ObjectHandle& object, bool shown);

}  // namespace lettrail
