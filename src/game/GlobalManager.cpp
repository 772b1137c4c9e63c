/*
 * Runs the game scene from start-up through the levels, leaving the details to the sibling
 * managers. start resolves references and calls startUp; initLevel puts a level up; once no words
 * are left, endLevelAction leads to a panel or directly to goToNextLevel, and nextLevel stores the
 * move and calls initLevel again. levelGeneration_ tells a waiting routine that its level is gone.
 * levelFinished_, positionStored_ and boardLeft_ settle which path advances the position, so that
 * a finished level counts once whether the player goes on, collects a reward or leaves.
 */
#include "game/GlobalManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "board/IpucuManager.h"
#include "board/LetterControl.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "board/TutorialManager.h"
#include "game/GameReport.h"
#include "game/LevelBase.h"
#include "i18n/LanguageManager.h"
#include "i18n/Languages.h"
#include "levels/LevelFileCodec.h"
#include "net/GameDataNetwork.h"
#include "net/NetworkManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Utf8.h"
#include "progress/DiamondManager.h"
#include "progress/GiftManager.h"
#include "progress/IslandManager.h"
#include "progress/PermData.h"
#include "progress/ThemeManager.h"
#include "services/MediationAdManager.h"
#include "services/PrivateAdsManager.h"
#include "ui/AnimationManager.h"
#include "ui/GameButtonManager.h"
#include "ui/SaveLoadManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

namespace {

// The one global of the game: the active controller. Cleared by its destructor, so a scene
// that follows never meets the controller of the scene before it.
GlobalManager* activeController = nullptr;

}  // namespace

// Does nothing when the object is gone or has no text part, so callers can write to labels that a
// scene may lack.
void setLabel(const ObjectHandle& label, std::string_view text) {
    GameObject* o = label.get();
    if (o && o->text()) o->text()->text = std::string(text);
}

void setShown(const ObjectHandle& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

// board starts at a member of this object, so the many places that read board-> without a test are
// valid from construction on.
GlobalManager::GlobalManager(Engine& engine) : Manager(engine, kName) {
    globalManager = this;
    board = &noBoard_;
}

// Null while no controller is active: before the first awake and after the active one is
// destroyed.
Managers* managers() {
    return GlobalManager::instance();
}

void GlobalManager::disableAction() {
    board->actionAllowed = false;
}

void GlobalManager::allowAction() {
    board->actionAllowed = true;
}

// The first controller to awake wins. A later one marks itself inert, so that start returns at
// once, and destroys the object it shares with its managers; activeController stays with the
// first.
void GlobalManager::awake() {
    if (activeController) {
        inert_ = true;
        object().destroy();
        return;
    }
    activeController = this;
    // The desktop has no screen dimming to switch off; the window keeps the screen awake.
}

GlobalManager::~GlobalManager() {
    // The test matters for an inert second controller: its destruction must not clear the pointer
    // to the one still running.
    if (activeController == this) activeController = nullptr;
}

GlobalManager* GlobalManager::instance() {
    return activeController;
}

// The language follows from the scene's name alone. Progress is loaded and stored under this code,
// so each language scene has a position of its own.
std::string GlobalManager::getLang(std::string_view sceneName) {
    return std::string(languages::byScene(sceneName).code);
}

std::string GlobalManager::getLang() const {
    return getLang(engine().scenes().activeSceneName());
}

void GlobalManager::readSceneSettings() {
    // The present value of the field is passed as the fallback, so a key the scene leaves out
    // keeps the default.
    tutorialLevelUntil = intSetting("tutorialLevelUntil", tutorialLevelUntil);
    isTest = boolSetting("isTest", isTest);
    int n = intSetting("checkPointLevelCount", checkPointLevelCount);
    // Held at 1 or more: a setting of 0 or -3 becomes 1.
    checkPointLevelCount = n >= 1 ? n : 1;
    levelEndAnimationInterval = intSetting("levelEndAnimationInterval", levelEndAnimationInterval);
    endLevelCongs = stringsSetting("endLevelCongs");
    endLevelCongsEN = stringsSetting("endLevelCongsEN");
    endLevelCongsES = stringsSetting("endLevelCongsES");
    endLevelCongsDE = stringsSetting("endLevelCongsDE");
}

// Looks up the siblings on the shared object and the scene objects by their setting names. A
// manager that is not attached stays null, which is why the methods below test nearly every
// pointer before use.
void GlobalManager::resolveReferences() {
    GameObject& self = object();
    levelManager = self.behaviour<LevelManager>();
    letterControl = self.behaviour<LetterControl>();
    levelBase = self.behaviour<LevelBase>();
    permData = self.behaviour<PermData>();
    measureManager = self.behaviour<MeasureManager>();
    networkManager = self.behaviour<NetworkManager>();
    gameButtonManager = self.behaviour<GameButtonManager>();
    soundManager = self.behaviour<SoundManager>();
    animationManager = self.behaviour<AnimationManager>();
    diamondManager = self.behaviour<DiamondManager>();
    giftManager = self.behaviour<GiftManager>();
    islandManager = self.behaviour<IslandManager>();
    languageManager = self.behaviour<LanguageManager>();
    ipucuManager = self.behaviour<IpucuManager>();
    tutorialManager = self.behaviour<TutorialManager>();
    themeManager = self.behaviour<ThemeManager>();
    saveLoadManager = self.behaviour<SaveLoadManager>();
    privateAdsManager = self.behaviour<PrivateAdsManager>();
    mediationAdManager = self.behaviour<MediationAdManager>();
    // Looked up under AnimationManager's name, not under this behaviour's own as the references
    // below are.
    effectsArea = refOf("AnimationManager", "spawnArea");

    soundStateText = ref("soundStateText");
    board->spawnArea = ref("spawnArea");
    background = ref("background");
    networkControls = ref("networkControls");
    groundSpawnPoint = ref("groundSpawnPoint");
    rateUsTitle = ref("rateUsTitle");
    rateUsText = ref("rateUsText");
    sureText = ref("sureText");
    laterText = ref("laterText");
    logo = ref("logo");
    logoEn = ref("logoEn");
    chest = ref("chest");
    chestPos = ref("chestPos");
    diamondBarPos = ref("diamondBarPos");
    diamondBarText = ref("diamondBarText");
    adButton = ref("adButton");
    ipucuButton = ref("ipucuButton");
    fireworks = ref("fireworks");
    endLevelPanel = ref("endLevelPanel");
    endSetPanel = ref("endSetPanel");
    chestArea = ref("chestArea");
    islandArea = ref("islandArea");
    endGameArea = ref("endGameArea");
    toplaPanel = ref("toplaPanel");
    toplaAdsPanel = ref("toplaAdsPanel");
    toplaHazinePanel = ref("toplaHazinePanel");
    testArea = ref("testArea");
    gameAlertPanel = ref("gameAlertPanel");
    catText = ref("catText");
    catLine = ref("catLine");
    wordCount = ref("wordCount");
}

void GlobalManager::start() {
    if (inert_) return;
    readSceneSettings();
    // The test panel is found by resolveReferences: shown before it, it never appears.
    resolveReferences();
    if (isTest) setShown(testArea, true);
    // Input stays off through start-up; initLevel allows it once a level is up.
    board->actionAllowed = false;
    if (languageManager) languageManager->initLang();
    // Made after the references are resolved, as its answers read them, and before startUp.
    report_ = std::make_unique<GameReport>(engine(), *this);
    startUp();
    setLogo();
    if (permData) permData->checkSoundsCurrentState();
}

// The order carries data forward: the stored progress is read first, then the level catalog, and
// the diamonds, the map and its texts are set up from there. No level starts here; that takes a
// call of initLevel.
void GlobalManager::startUp() {
    const std::string lang = getLang();
    for (ObjectHandle* panel :
         {&endGameArea, &islandArea, &chestArea, &endLevelPanel, &endSetPanel}) {
        setShown(*panel, false);
    }
    if (permData) {
        permData->initPermData(lang);
        permData->increaseAndSaveSessionStarted(1);
        // Test mode plays the stored or packaged file too until its test download has arrived.
        Status loaded = permData->loadIslands(lang);
        // A failed load is logged and start-up goes on, so the menu still comes up; initLevel
        // copes with having no level to prepare.
        if (!loaded) log("Level catalog not loaded: " + loaded.error().message);
        if (isTest && networkManager) networkManager->downloadData(lang);
    }
    if (mediationAdManager) mediationAdManager->init();
    if (diamondManager) diamondManager->initDiamonds();
    if (islandManager) islandManager->generateLevels();
    if (themeManager) themeManager->initList();
    if (islandManager) islandManager->setMainTexts();
    // Has to precede rateUsPopup, which stays quiet once rateUsClicked is set.
    if (permData) permData->rateUsClicked = permData->rateus == 1;
    rateUsPopup();
    if (networkManager) networkManager->startUp();
}

void GlobalManager::setLogo() {
    bool turkish = engine().scenes().activeSceneName() == "Main";
    setShown(logo, turkish);
    setShown(logoEn, !turkish);
}

void GlobalManager::mainMenu() {
    if (networkManager) networkManager->startUp();
}

// Starts the level at the stored position, whichever way the player came: next, previous, or play
// from the menu. It first ends what the level before left running, then settles the position, then
// builds the board and its header, and last starts the timers. It returns early when a pending
// step reward takes the level's place or when no level can be prepared.
void GlobalManager::initLevel() {
    // A routine still waiting for the level before holds the old number and gives up when it
    // wakes.
    ++levelGeneration_;
    boardLeft_ = false;
    // A new island that a collected reward stored is announced when its first level starts,
    // as islandUp would have announced it, however the player got here (next, or leave and play).
    if (islandStored_ && permData) {
        islandStored_ = false;
        permData->announceIslandMove();
    }
    // The move that collectStep stored has been used up. Were the flag kept, the next finished
    // level would start initLevel again without a levelUp and the player would stay where he is.
    positionStored_ = false;
    levelFinished_ = false;
    stopRoutine(endLevelRoutine_);
    stopRoutine(waiterRoutine_);
    if (letterControl) letterControl->clearDrag();
    stopPiriltis();
    if (!levelBase || !permData) return;
    // The level before was played on the file it started from; this one starts on the newest.
    levelBase->releaseBoardLevel();
    // Follows the release, so the position is fitted to the same file that the level is about to
    // be read from.
    permData->fitPositionToCatalog(getLang());
    // An uncollected reward comes before the level: its panel opens and no board is built.
    if (reopenPendingStep()) return;
    if (!levelBase->prepareGridData()) {
        log("initLevel: no level to start");
        return;
    }
    if (measureManager) {
        // A second start on the same board (play pressed twice) must not add a second row of
        // spawn points; the old ones go at the end of this frame, before the boxes drop.
        measureManager->destroySpawnPointArea();
        measureManager->measureLeftToRight();
        if (GameObject* points = measureManager->spawnPointArea.get()) points->rebuildLayout();
    }
    waiterRoutine_ = startRoutine(waiter());
    showLevelHeader();
    if (gameButtonManager) gameButtonManager->refreshLevelIslandTexts();
    allowAction();
    if (levelManager) levelManager->applyProgress();
    if (gameButtonManager) gameButtonManager->toplaActionAllowed = true;
    if (ipucuManager) ipucuManager->initNextWordIpucu();
    if (themeManager) {
        // Picture and word count colour are copied from the theme manager at each level start, so
        // a theme changed between levels shows from the next one.
        GameObject* from = themeManager->bg.get();
        GameObject* to = background.get();
        if (from && to && from->image() && to->image())
            to->image()->picture = from->image()->picture;
        if (GameObject* label = wordCount.get(); label && label->text())
            label->text()->color = themeManager->getWordCountColor();
    }
    showButtonBadges();
    // startTimer() would reset a second time and say "Timer is Off" twice at the first level.
    resetTimer();
    gameTimer = startRoutine(timer());
    allowAction();
    // Takes input away again and gives it back after 2.5 s, well after the 0.2 s that waiter lets
    // pass before the level manager's init.
    startWaiter = startRoutine(disallowWaitAndAllowAction(2.5));
    if (islandManager) {
        islandManager->unseenDataChecker();
        islandManager->updatePin();
    }
    disableVictoryParticles();
    // Comes after showLevelHeader and the board set-up, since the tutorial is handed the current
    // words.
    tutorialChecker(2);
}

void GlobalManager::showButtonBadges() {
    auto badge = [](const ObjectHandle& button, const std::string& text) {
        GameObject* b = button.get();
        GameObject* amount = b ? b->find("badge/amount") : nullptr;
        if (amount && amount->text()) amount->text()->text = text;
    };
    // What the video pays comes from the server and may change between levels.
    if (permData) badge(adButton, "+" + std::to_string(permData->diamondAdAmount));
    badge(ipucuButton, std::to_string(IpucuManager::kPrice));
}

Routine GlobalManager::waiter() {
    co_await wait(0.2);
    if (levelManager) levelManager->init();
}

// Input is allowed at the end whatever happened during the wait; the routine does not look at
// levelGeneration_.
Routine GlobalManager::disallowWaitAndAllowAction(double seconds) {
    disableAction();
    co_await wait(seconds);
    allowAction();
}

void GlobalManager::showLevelHeader() {
    // The boxes drop 0.2 s after the numbers change; the header must not show the finished
    // level's clue and count under the new level's numbers until then.
    if (!levelBase) return;
    const std::optional<LevelData> level = levelBase->getCurrentLevelData();
    if (!level) return;
    // The card and the line both get the category first. checkSoruText then replaces the card's
    // text when the first word has a clue, and that difference is what makes the line appear.
    setLabel(catText, level->kategori);
    if (GameObject* line = catLine.get(); line && line->find("text"))
        setLabel(line->find("text")->handle(), level->kategori);
    checkSoruText();
    // Needed although checkSoruText calls it too: that method returns early when there are no
    // words.
    showCategoryLine();
    setLabel(wordCount, LanguageManager::getKelimeSayisi() + std::to_string(level->kelimeCount));
}

void GlobalManager::checkSoruText() {
    if (board->currentWords.empty()) return;
    const std::string& soru = board->currentWords.front().soru;
    // A clue made of blanks counts as none and leaves the card as it is. The trimmed text serves
    // only for the test; the clue is shown unaltered.
    if (!utf8::trim(soru).empty()) setLabel(catText, soru);
    showCategoryLine();
}

// Shows the category above the card only when the card says something else. With "Animals" in both
// places the line is hidden; with a clue on the card and "Animals" in the line it is shown. An
// inactive card or an empty label hides it too.
void GlobalManager::showCategoryLine() {
    GameObject* card = catText.get();
    GameObject* line = catLine.get();
    if (!card || !card->text() || !line) return;
    GameObject* label = line->find("text");
    const bool clue = card->activeSelf() && label && label->text() &&
                      !label->text()->text.empty() && card->text()->text != label->text()->text;
    setShown(catLine, clue);
}

void GlobalManager::tutorialChecker(double waitTime) {
    if (!permData || permData->currentIslandNo != 1) return;
    // An exact match: with a value of 1 the tutorial runs on level 1 of island 1 and on no other.
    if (permData->currentLevelNo != tutorialLevelUntil) return;
    if (!tutorialManager) return;
    // Ends a tutorial still running from an earlier start, so that two do not play at once.
    tutorialManager->killTutorialRoutine();
    tutorialManager->startTutorial(board->currentWords, waitTime);
}

void GlobalManager::killTutorial() {
    if (tutorialManager) tutorialManager->killTutorialRoutine();
}

void GlobalManager::stopPiriltis() {
    if (!animationManager) return;
    animationManager->stopPirilti();
    animationManager->stopPiriltiDiamond();
}

void GlobalManager::startTimer() {
    resetTimer();
    gameTimer = startRoutine(timer());
}

// Puts the counters back and stops the running timer without starting a new one; initLevel and
// startTimer do that next.
void GlobalManager::resetTimer() {
    timeElapsed = 1;
    noticePeriod = 45;
    if (gameTimer.empty()) {
        log("Timer is Off. Starting...");
        return;
    }
    stopRoutine(gameTimer);
}

Routine GlobalManager::timer() {
    co_await wait(1);
    for (;;) {
        // The count starts at 1 and rises once a second, so it reads 45 after 44 s: the first
        // nudge. The period then drops to 10, and the next nudges come at counts 50, 60 and 70,
        // that is after 49, 59 and 69 s.
        timeElapsed += 1;
        if (noticePeriod != 0 && timeElapsed % noticePeriod == 0) {
            nudgeHintButton();
            noticePeriod = 10;
        }
        co_await wait(1);
    }
}

void GlobalManager::nudgeHintButton() {
    // Counted even when the button or the animation manager is missing and nothing moves on
    // screen.
    ++hintNudges_;
    GameObject* button = ipucuButton.get();
    if (animationManager && button) animationManager->zoomShakeLongAnim(*button, 1.2f);
}

void GlobalManager::checkNextLevel() {
    // An empty word list is the sign of a solved level.
    if (board->currentWords.empty()) endLevelAction();
}

void GlobalManager::endLevelAction() {
    // Set before the wait, so a player who leaves during the delay still gets the level counted by
    // leaveBoard.
    levelFinished_ = true;
    // A second call for the same level replaces the first routine; two of them would advance
    // twice.
    stopRoutine(endLevelRoutine_);
    endLevelRoutine_ = startRoutine(endLevelWaiter(levelGeneration_));
}

// Works out the next position without storing it. With levels left, island 3 level 4 gives island
// 3 level 5; with none left it gives island 4 level 1; on the last island with none left it gives
// the present position, which collectStep reads as no move.
PermData::Position GlobalManager::positionAfterCurrent() const {
    if (!permData || !levelBase) return {};
    const PermData::Position here = permData->position();
    if (levelBase->getLevelLeft() > 0) return {here.islandNo, here.levelNo + 1};
    if (here.islandNo < levelBase->getIslandCount()) return {here.islandNo + 1, 1};
    return here;
}

// Stores the move of a level that was finished and then left. It follows the rule of
// positionAfterCurrent but starts no level, as the player is on the way to the menu.
void GlobalManager::advancePosition() {
    if (!permData || !levelBase) return;
    const std::string lang = getLang();
    if (levelBase->getLevelLeft() > 0) {
        permData->levelUp(lang);
    } else if (permData->currentIslandNo < levelBase->getIslandCount()) {
        permData->islandUp(lang);
    }
    // The level was finished even though the player left before the next one started.
    updateAccount();
}

// Pays the step's reward and moves the position in one stored batch, so neither can be saved
// without the other. On failure it returns false and leaves the position in memory as it was. True
// can also mean that the reward was paid with no position left to move to.
bool GlobalManager::collectStep(int amount) {
    if (!diamondManager || !permData) return false;
    const PermData::Position to = positionAfterCurrent();
    const bool moves = to != permData->position();
    PreferencesStore::Batch move;
    if (moves) PermData::addPosition(move, getLang(), to);
    if (!diamondManager->collectCurrentStep(amount, std::move(move))) return false;
    if (moves) {
        // Compared before takePosition, which overwrites the old island number. initLevel uses the
        // flag to announce the new island later.
        islandStored_ = to.islandNo != permData->position().islandNo;
        permData->takePosition(to);
        // Tells nextLevel and leaveBoard that the move is done, so neither advances a second time.
        positionStored_ = true;
    }
    return true;
}

void GlobalManager::finishGame() {
    // Cleared first, so that leaving the end screen does not make leaveBoard settle this level
    // again.
    levelFinished_ = false;  // the game is over; nothing moves on from here
    if (!permData) return;
    permData->setGameFinished(getLang());
    if (islandManager) islandManager->showIslandButtons();
    setShown(endGameArea, true);
    if (diamondManager) diamondManager->resetToplananIslands();
}

// Takes the player from the board to the menu at any moment, even between a level's end and its
// panel. First it stops the routines, panels, sounds and flights; then, if the level was finished
// and its move not yet stored, it advances the position, ends the game, or marks the step reward
// as pending.
void GlobalManager::leaveBoard() {
    // Its end is settled below on the file the level started from; the menu reads the newest.
    struct Release {
        // A guard object, because the method returns in several places: its destructor releases
        // the level on each of them, after the position has been settled.
        LevelBase* levelBase;
        ~Release() {
            if (levelBase) levelBase->releaseBoardLevel();
        }
    } release{levelBase};
    stopRoutine(endLevelRoutine_);
    // A level must never drop behind the menu.
    stopRoutine(waiterRoutine_);
    // Voids the number that an endLevelWaiter still holds.
    ++levelGeneration_;
    if (letterControl) letterControl->clearDrag();
    killTutorial();
    for (ObjectHandle* panel : {&endLevelPanel, &endSetPanel, &chestArea, &islandArea, &fireworks,
                                &toplaPanel, &toplaAdsPanel, &toplaHazinePanel}) {
        setShown(*panel, false);
    }
    if (soundManager) {
        soundManager->stopClap();
        soundManager->stopDiamondCollect();
    }
    if (animationManager) animationManager->stopPiriltiDiamond();
    // A reward flight left in the air stops counting: the labels show the stored balance.
    if (diamondManager) diamondManager->initDiamonds();
    if (gameButtonManager) gameButtonManager->toplaActionAllowed = true;
    // A goToNextLevel that arrives later returns at once, until initLevel clears the flag.
    boardLeft_ = true;
    // A level left unfinished keeps its position and is played again.
    if (!levelFinished_) return;
    levelFinished_ = false;
    if (positionStored_ || !permData || !levelBase) return;  // collectStep moved on already
    const std::string lang = getLang();
    // The final island has no step rewards: each finished level simply advances, and the last one
    // ends the game.
    if (permData->currentIslandNo >= kFinalIsland) {
        if (levelBase->getLevelLeft() <= 0) {
            finishGame();
        } else {
            advancePosition();
        }
        return;
    }
    // In the middle of a set no reward is due, so the level counts at once.
    if (levelBase->getCurrentSetsLevelLeft() != 0) {
        advancePosition();
        return;
    }
    // A finished set moves on only through its reward panel; a final step never does.
    if (nextStepKind() == "final") return;
    // The position stays on the finished level. The stored mark makes the next initLevel open the
    // reward panel in place of the board.
    permData->setPendingStep(lang);
    log("Step reward pending: island " + std::to_string(permData->currentIslandNo) + " level " +
        std::to_string(permData->currentLevelNo));
}

// Opens the reward panel of a set that was finished but not collected, and returns true when it
// has taken the level's place. initLevel has already made sure that permData and levelBase exist,
// so they are used untested here.
bool GlobalManager::reopenPendingStep() {
    const std::string lang = getLang();
    if (!permData->hasPendingStep(lang)) return false;
    // The panel of the step is read from the map where the pin stands now.
    if (islandManager) islandManager->updatePin();
    // The mark is checked against the position as it is now. If that level no longer ends a
    // rewarded set, the mark is dropped and the level starts as usual.
    if (permData->currentIslandNo >= kFinalIsland || levelBase->getCurrentSetsLevelLeft() != 0 ||
        nextStepKind() == "final") {
        log("Step reward pending for a level that ends no set; dropped");
        permData->clearPendingStep(lang);
        return false;
    }
    log("Step reward reopened: island " + std::to_string(permData->currentIslandNo) + " level " +
        std::to_string(permData->currentLevelNo));
    // Puts the board into the state of a solved level: no words and no input. With levelFinished_
    // set, leaving again without collecting goes through the pending branch of leaveBoard once
    // more.
    board->currentWords.clear();
    disableAction();
    levelFinished_ = true;
    if (gameButtonManager) {
        gameButtonManager->refreshLevelIslandTexts();
        gameButtonManager->toplaActionAllowed = true;
    }
    disableVictoryParticles();
    // The result can be ignored: at the end of a set this returns false, as the player's choice on
    // the panel moves the game on.
    nextLevelPanelProcess();
    return true;
}

// True on each level number the interval divides: 5 gives levels 5, 10 and 15. The sign is
// dropped, so -5 acts like 5, and 0 turns the panel off without dividing by it.
bool GlobalManager::showsEndLevelPanel() const {
    const int interval =
        levelEndAnimationInterval < 0 ? -levelEndAnimationInterval : levelEndAnimationInterval;
    return interval != 0 && permData && permData->currentLevelNo % interval == 0;
}

Routine GlobalManager::endLevelWaiter(int generation) {
    disableAction();
    co_await wait(1);
    // Checked after each wait, since the player may have left or started another level meanwhile;
    // the members then describe a different level.
    if (generation != levelGeneration_ || !permData || !levelBase) co_return;
    if (permData->currentIslandNo >= kFinalIsland) {
        if (levelBase->getLevelLeft() <= 0) {
            finishGame();
            co_return;
        }
        co_await wait(0.2);
        if (generation == levelGeneration_) goToNextLevel();
        co_return;
    }
    // Read before the panel changes anything the rule depends on.
    const bool panelShown = showsEndLevelPanel();
    // False means a reward panel is open or a final step was reached: the routine ends, and going
    // on is left to the panel's buttons.
    if (!nextLevelPanelProcess()) co_return;
    // Three seconds to read the congratulation, or a short pause when no panel was shown.
    co_await wait(panelShown ? 3.0 : 0.2);
    if (generation == levelGeneration_) goToNextLevel();
}

std::string GlobalManager::nextStepKind() const {
    GameObject* point = islandManager ? islandManager->nextPoint.get() : nullptr;
    // The top of the map has no next point (island 24's last set): a set that finishes an island
    // is an island step there as everywhere else, and nothing reads a child of none.
    if (!point) return levelBase && levelBase->getLevelLeft() <= 0 ? "island" : "";
    if (point->childCount() == 0) return "";
    const std::string& name = point->child(0)->name();
    // Any other marker name counts as a plain step, like a point without a marker.
    return name == "chest" || name == "island" || name == "final" ? name : "";
}

// Shows what follows a finished level. True tells endLevelWaiter to go on by itself after a pause;
// false tells it to stop. Within a set it shows at most the congratulation; at the end of one, the
// kind of the next map point picks the chest, the island or the plain step panel.
bool GlobalManager::nextLevelPanelProcess() {
    auto fill = [](const ObjectHandle& panel, const std::string& path, const std::string& text) {
        if (GameObject* p = panel.get()) {
            if (GameObject* label = p->find(path); label && label->text())
                label->text()->text = text;
        }
    };
    auto showParticle = [](const ObjectHandle& panel) {
        if (GameObject* p = panel.get()) {
            if (GameObject* particle = p->find("VictoryParticle")) {
                particle->setActive(true);
                if (particle->particles()) particle->particles()->play();
            }
        }
    };
    if (levelBase && levelBase->getCurrentSetsLevelLeft() != 0) {
        if (!showsEndLevelPanel()) return true;
        const std::string cong = getProperCong();
        setShown(endLevelPanel, true);
        setShown(fireworks, true);
        // A particle system shown starts playing, as one does when its object wakes.
        if (GameObject* f = fireworks.get(); f && f->particles()) f->particles()->play();
        if (soundManager) soundManager->playClaps();
        fill(endLevelPanel, "head", cong);
        // The number of levels still missing to the next step.
        fill(endLevelPanel, "val", std::to_string(levelBase->getCurrentSetsLevelLeft()));
        fill(endLevelPanel, "subject", LanguageManager::getYeniBasamaga());
        fill(endLevelPanel, "kaldi", LanguageManager::getBolumKaldi());
        return true;
    }
    GameButtonManager* buttons = gameButtonManager;
    const std::string kind = nextStepKind();
    if (kind == "chest") {
        setShown(chestArea, true);
        if (buttons)
            fill(chestArea, "normal/diamondText1", std::to_string(buttons->toplaHazineVal));
        showParticle(chestArea);
        if (soundManager) {
            soundManager->playClaps();
            soundManager->playTreasureSound();
        }
        return false;
    }
    if (kind == "island") {
        setShown(islandArea, true);
        if (buttons) {
            fill(islandArea, "normal/diamondText1", std::to_string(buttons->toplaIslandVal));
            fill(islandArea, "ads/diamondText2", std::to_string(buttons->toplaIslandAdsVal));
        }
        if (islandManager && permData) {
            // Island numbers count from 1 and the list from 0, so the current number is the index
            // of the next island: on island 3, islands[3] is the fourth. On the last island the
            // size test fails and the picture stays.
            const auto next = static_cast<std::size_t>(permData->currentIslandNo);
            GameObject* panel = islandArea.get();
            GameObject* image = panel ? panel->find("Image") : nullptr;
            if (image && image->image() && next < islandManager->islands.size()) {
                image->image()->picture = islandManager->islands[next].image;
            }
        }
        showParticle(islandArea);
        if (soundManager) {
            soundManager->playVictory();
            soundManager->playClaps();
        }
        return false;
    }
    if (kind == "final") {
        levelFinished_ = false;  // the stored position is not advanced after a final step
        return false;
    }
    // No special marker: the plain step reward, with its normal and its ad amount.
    if (soundManager) {
        soundManager->playClaps();
        soundManager->playStepSound();
    }
    setShown(endSetPanel, true);
    if (buttons) {
        fill(endSetPanel, "normal/diamondText1", std::to_string(buttons->toplaVal));
        fill(endSetPanel, "ads/diamondText2", std::to_string(buttons->toplaAdsVal));
    }
    showParticle(endSetPanel);
    return false;
}

std::string GlobalManager::getProperCong() {
    const std::string scene = engine().scenes().activeSceneName();
    const std::vector<std::string>& phrases = scene == "MainEN"   ? endLevelCongsEN
                                              : scene == "MainES" ? endLevelCongsES
                                              : scene == "MainDE" ? endLevelCongsDE
                                                                  : endLevelCongs;
    // Tested first, since there is no valid index into an empty list. A scene other than MainEN,
    // MainES or MainDE draws from endLevelCongs.
    if (phrases.empty()) return "";
    // The index stays inside the list only as long as range leaves out its upper end.
    return phrases[static_cast<std::size_t>(
        engine().random().range(0, static_cast<int>(phrases.size())))];
}

void GlobalManager::goToNextLevel() {
    if (boardLeft_) {
        // The player left the board; leaveBoard settled the finished level.
        log("goToNextLevel: the level was already left");
        return;
    }
    // nextLevel stores the move itself; a leaveBoard that follows must not count the same level
    // again.
    levelFinished_ = false;
    if (soundManager) soundManager->stopClap();
    // The chest's and the island's collect panel too: shrunk to nothing it would still be the
    // panel on top, shading the next level and taking its touches.
    for (ObjectHandle* panel :
         {&endLevelPanel, &fireworks, &toplaAdsPanel, &toplaPanel, &toplaHazinePanel}) {
        setShown(*panel, false);
    }
    nextLevel();
}

// Goes on without passing through collectStep, so no reward is paid and nextLevel advances the
// position by itself.
void GlobalManager::istemiyorumAction() {
    if (soundManager) soundManager->stopClap();
    goToNextLevel();
    if (gameButtonManager) gameButtonManager->toplaActionAllowed = true;
}

// Writes the amount on the panel and hands the reward to the diamond flight. The flight needs the
// panel, both end points and the label; if one of them is missing the reward is paid here
// directly.
void GlobalManager::collect(ObjectHandle& collectPanel, int val, int increment) {
    GameObject* panel = collectPanel.get();
    GameObject* diamondText = panel ? panel->find("normal/Panel/diamondText") : nullptr;
    if (diamondText && diamondText->text()) diamondText->text()->text = std::to_string(val);
    GameObject* from = panel ? panel->find("normal/hazine") : nullptr;
    GameObject* to = diamondBarPos.get();
    if (!animationManager || !panel || !from || !to || !diamondText) {
        // Without the flight the reward is still paid once, through the one transaction the
        // flight uses, and the game moves on.
        log("toplaAction: no collect animation; paying at once");
        // Paid before goToNextLevel, because nextLevel looks at positionStored_. If the payment
        // cannot be stored, nextLevel still advances through levelUp or islandUp.
        if (collectStep(val) && diamondManager) diamondManager->initDiamonds();
        if (gameButtonManager) gameButtonManager->toplaActionAllowed = true;
        goToNextLevel();
        return;
    }
    animationManager->diamondEarnAnimation(*panel, *from, *to, *diamondText, val, increment);
}

// Input goes off first, so the board takes no touches while the reward is collected; initLevel
// allows it again.
void GlobalManager::closeStepPanel() {
    board->actionAllowed = false;
    setShown(endSetPanel, false);
    setShown(fireworks, false);
    if (soundManager) soundManager->stopClap();
    if (GameObject* p = endSetPanel.get()) {
        if (GameObject* particle = p->find("VictoryParticle")) particle->setActive(false);
    }
}

void GlobalManager::toplaAction(int val, int increment) {
    closeStepPanel();
    collect(toplaPanel, val, increment);
}

void GlobalManager::toplaActionAds(int val, int increment) {
    closeStepPanel();
    collect(toplaAdsPanel, val, increment);
}

// Serves the chest and the island step alike, so both panels are hidden, whichever was open.
void GlobalManager::toplaActionHazine(int val, int increment) {
    board->actionAllowed = false;
    setShown(chestArea, false);
    setShown(islandArea, false);
    setShown(fireworks, false);
    if (soundManager) soundManager->stopClap();
    if (GameObject* p = chestArea.get()) {
        if (GameObject* particle = p->find("VictoryParticle")) particle->setActive(false);
    }
    collect(toplaHazinePanel, val, increment);
}

// Advances by one of three ways: a move already stored with a reward needs only initLevel, an
// island with levels left takes levelUp, and one without goes through nextIsland, which starts its
// level itself.
void GlobalManager::nextLevel() {
    if (measureManager) measureManager->destroySpawnPointArea();
    const std::string lang = getLang();
    if (positionStored_) {
        // The collected reward stored the next position with its payment (collectStep).
        initLevel();
    } else if (levelBase && permData) {
        if (levelBase->getLevelLeft() <= 0) {
            nextIsland();
        } else {
            permData->levelUp(lang);
            initLevel();
        }
    }
    // Sent after the move, so the account gets the new position.
    updateAccount();
    if (mediationAdManager) {
        mediationAdManager->requestInterstitialWithCheck();
        mediationAdManager->showInterstitialWithCheck();
    }
}

GameDataNetwork* GlobalManager::gameDataNetwork() const {
    // GameDataNetwork sits on an object of its own and not among the managers, so it is fetched
    // through this handle at each use. Null when the scene has no such object.
    GameObject* holder = networkControls.get();
    return holder ? holder->behaviour<GameDataNetwork>() : nullptr;
}

void GlobalManager::updateAccount() {
    if (GameDataNetwork* account = gameDataNetwork()) account->updateServer();
}

void GlobalManager::nextIsland() {
    if (measureManager) measureManager->destroySpawnPointArea();
    if (!levelBase || !permData) return;
    // On the last island nothing is stored and no level starts.
    if (permData->currentIslandNo < levelBase->getIslandCount()) {
        permData->islandUp(getLang());
        initLevel();
    }
}

void GlobalManager::prevLevel() {
    if (measureManager) measureManager->destroySpawnPointArea();
    if (!permData) return;
    // Level 1 has no level before it on its island, so the step back goes to the island before;
    // from level 2 on it is a plain levelDown.
    if (permData->currentLevelNo < 2) {
        prevIsland();
    } else {
        permData->levelDown(getLang());
        initLevel();
    }
}

void GlobalManager::prevIsland() {
    if (measureManager) measureManager->destroySpawnPointArea();
    if (!permData) return;
    if (permData->currentIslandNo > 1) {
        permData->islandDown(getLang());
        initLevel();
    }
}

void GlobalManager::videoAd() {
    if (mediationAdManager)
        mediationAdManager->showRewarded(MediationAdManager::REWARD_TYPE_GAME_VIDEO);
}

// Run at each level start and before a reopened reward, so that only the panel opened next shows
// its particles.
void GlobalManager::disableVictoryParticles() {
    for (const ObjectHandle* panel : {&endSetPanel, &islandArea, &chestArea}) {
        if (GameObject* p = panel->get()) {
            if (GameObject* particle = p->find("VictoryParticle")) particle->setActive(false);
        }
    }
    setShown(fireworks, false);
}

void GlobalManager::destroySpawnArea() {
    GameObject* area = board->spawnArea.get();
    if (!area) {
        log("Destroy Spawn Area Err");
        return;
    }
    // Counting upwards reaches each child only because a destroyed one stays in the list for now;
    // were it taken out at once, every second child would be skipped.
    for (std::size_t i = 0; i < area->childCount(); ++i)
        area->child(i)->destroy();
}

void GlobalManager::playClap() {}
void GlobalManager::stopClap() {}

void GlobalManager::showGameAlert(std::string_view picture, std::string_view /*title*/,
                                  std::string_view text) {
    GameObject* panel = gameAlertPanel.get();
    if (!panel) return;
    // An empty picture name keeps the icon the panel already has.
    if (!picture.empty()) {
        if (GameObject* icon = panel->find("icon"); icon && icon->image()) {
            icon->image()->picture = std::string(picture);
        }
    }
    if (GameObject* title = panel->find("title"); title && title->text()) {
        title->text()->text = std::string(text);
    }
    panel->setActive(true);
}

void GlobalManager::showRateUs() {
    // The settings panel is closed first, so the two are not open together.
    setShown(refOf("GameButtonManager", "settings"), false);
    // The panel may not have offered itself this scene: its texts are written on every open.
    writeRateUsTexts();
    setShown(refOf("GameButtonManager", "rateUsPanel"), true);
}

void GlobalManager::writeRateUsTexts() {
    setLabel(rateUsTitle, LanguageManager::getRateUsTitle());
    setLabel(rateUsText, LanguageManager::getRateUsText());
    setLabel(sureText, LanguageManager::getSure());
    setLabel(laterText, LanguageManager::getLater());
}

void GlobalManager::rateUsPopup() {
    if (!permData) return;
    log("sessionStart " + std::to_string(permData->sessionStart) + " " +
        std::to_string(permData->currentLevelNo));
    // Offered from island 2 on, at every third session (3, 6, 9), until the player has answered.
    // startUp has already counted the present session.
    if (permData->currentIslandNo >= 2 && permData->sessionStart % 3 == 0 &&
        !permData->rateUsClicked) {
        writeRateUsTexts();
        setShown(refOf("GameButtonManager", "rateUsPanel"), true);
    }
}

}  // namespace lettrail
