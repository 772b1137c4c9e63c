#pragma once
// GlobalManager: the controller of a game scene. Exactly one is active; every other part reaches
// it through GlobalManager::instance() and the other managers through its reference fields.
// It runs the scene's start-up, prepares and starts each level, gates touch input on the board,
// runs the level timer that draws attention to the hint button, and moves the player between
// levels and islands.
//
// Calls into managers that a scene does not have are skipped: a reference field that is null
// simply means that part of the game is not in this scene.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/Manager.h"
#include "platform/ObjectHandle.h"
#include "platform/RoutineHandle.h"

namespace lettrail {

class AnimationManager;
class DiamondManager;
class GameButtonManager;
class IslandManager;
class LanguageManager;
class LetterControl;
class LevelBase;
class LevelManager;
class MeasureManager;
class PermData;
class SoundManager;

class GlobalManager : public Manager {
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

    /// Scene start: resolves the references, builds the texts and runs startUp().
    void start() override;

    // --- fields, in declaration order (scene settings first) ------------------------------------
    int tutorialLevelUntil = 0;
    bool isTest = false;
    int checkPointLevelCount = 3;
    int levelEndAnimationInterval = 0;
    ObjectHandle touchedLetter;
    bool actionAllowed = false;
    std::vector<std::vector<std::string>> currentGrid;
    std::vector<std::string> endLevelCongs, endLevelCongsEN, endLevelCongsES, endLevelCongsDE;
    std::vector<Lettrails> currentWords;
    ObjectHandle soundStateText;
    LevelManager* levelManager = nullptr;
    LetterControl* letterControl = nullptr;
    LevelBase* levelBase = nullptr;
    PermData* permData = nullptr;
    ObjectHandle spawnArea;
    ObjectHandle background;
    ObjectHandle networkControls;
    ObjectHandle groundSpawnPoint;
    ObjectHandle rateUsTitle, rateUsText, sureText, laterText;
    ObjectHandle logo, logoEn;
    MeasureManager* measureManager = nullptr;
    GameButtonManager* gameButtonManager = nullptr;
    AnimationManager* animationManager = nullptr;
    DiamondManager* diamondManager = nullptr;
    IslandManager* islandManager = nullptr;
    SoundManager* soundManager = nullptr;
    LanguageManager* languageManager = nullptr;
    ObjectHandle chest, chestPos, diamondBarPos, diamondBarText, adButton, ipucuButton, fireworks;
    ObjectHandle endLevelPanel, endSetPanel, chestArea, islandArea, endGameArea;
    ObjectHandle toplaPanel, toplaAdsPanel, toplaHazinePanel;
    ObjectHandle testArea;
    ObjectHandle gameAlertPanel;
    RoutineHandle startWaiter, gameTimer;
    int timeElapsed = 1;
    int noticePeriod = 45;
    ObjectHandle catText;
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
    void checkSoruText();
    void tutorialChecker(double waitTime);
    void killTutorial();
    void stopPiriltis();
    void startTimer();
    void resetTimer();
    void disableAction() { actionAllowed = false; }
    void allowAction() { actionAllowed = true; }
    void nextLevel();
    void prevLevel();
    void nextIsland();
    void prevIsland();
    void videoAd();
    void disableVictoryParticles();
    void destroySpawnArea();
    void playClap();
    void stopClap();
    /// Shows the alert panel with `text` in its "title" label (and `picture` in its "icon" when
    /// given). `title` is not displayed.
    void showGameAlert(std::string_view picture, std::string_view title, std::string_view text);
    void showRateUs();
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
    /// The kind of the coming step: the name of the first child of the map's next point
    /// ("chest", "island", "final"), or "" for an ordinary step.
    std::string nextStepKind() const;
    /// Whether the end-of-level panel shows after the current level.
    bool showsEndLevelPanel() const;
    /// The player leaves the board (back key, menu). A finished level still counts: the
    /// position moves on as it would have, but no level starts behind the menu; the pending
    /// end-of-level wait and any reward flight then move nothing.
    void leaveBoard();
    /// True from the end of a level until the game has moved on from it.
    bool levelFinished() const { return levelFinished_; }

    /// How often the level timer has shaken the hint button this scene (diagnostics, tests).
    int hintNudges() const { return hintNudges_; }

private:
    Routine waiter();
    Routine timer();
    Routine disallowWaitAndAllowAction(double seconds);
    Routine endLevelWaiter();
    void collect(ObjectHandle& collectPanel, int val, int increment);
    /// The first steps of a collect from the step panel: board off, panel and effects closed.
    void closeStepPanel();
    void resolveReferences();
    void readSceneSettings();
    void nudgeHintButton();
    void publishState(nlohmann::json& out) const;
    nlohmann::json levelQuery() const;

    void advancePosition();
    nlohmann::json mapQuery() const;
    nlohmann::json boardQuery() const;

    bool inert_ = false;           // a second controller of the scene, on its way out
    bool levelFinished_ = false;   // from the end of a level until the game moved on from it
    bool movedOnByLeave_ = false;  // leaveBoard moved on; until the next level starts
    RoutineHandle endLevelRoutine_;
    RoutineHandle waiterRoutine_;  // the 0.2 s wait before the boxes drop
    int hintNudges_ = 0;
};

/// Sets the text of an object's label; nothing when the object is gone or has no label.
void setLabel(const ObjectHandle& label, std::string_view text);
/// Shows or hides an object; nothing when it is gone.
void setShown(const ObjectHandle& object, bool shown);

}  // namespace lettrail
