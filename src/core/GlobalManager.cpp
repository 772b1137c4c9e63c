/*
 * Drives one game scene from start-up through each level. start() reads the scene settings, looks
 * up managers and scene objects, then has startUp() hide the panels and load the player's saved
 * position and the level catalog. initLevel() turns that position into a playable board, with
 * delayed steps running as routines. The moves between levels and islands follow one pattern:
 * clear the spawn points, change the position in PermData, then call initLevel() again. The shared
 * state is the position in PermData, currentWords, the actionAllowed flag and the timer counters,
 * and publishState() and levelQuery() report it as JSON.
 */
#include "core/GlobalManager.h"

#include <algorithm>

#include "board/LetterControl.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "core/LevelBase.h"
#include "ui/GameButtonManager.h"
#include "ui/SoundManager.h"
#include "core/LevelFileCodec.h"
#include "i18n/LanguageManager.h"
#include "progress/PermData.h"
#include "platform/Utf8.h"

namespace lettrail {

namespace {

// The one global of the game: the active controller. Cleared by its destructor, so a scene
// that follows never meets the controller of the scene before it.
GlobalManager* activeController = nullptr;

}  // namespace

void setLabel(const ObjectHandle& label, std::string_view text) {
    GameObject* o = label.get();
    if (o && o->text()) o->text()->text = std::string(text);
}

void setShown(const ObjectHandle& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

GlobalManager::GlobalManager(Engine& engine) : Manager(engine, kName) {}

void GlobalManager::awake() {
    if (activeController) {
        // destroy() takes effect only at the end of the frame, so start() may still be called on
        // this duplicate; inert_ makes it return before touching anything.
        inert_ = true;
        object().destroy();
        return;
    }
    activeController = this;
    // The desktop has no screen dimming to switch off; the window keeps the screen awake.
}

GlobalManager::~GlobalManager() {
    // A duplicate controller is destroyed while the first one lives on, so the pointer is cleared
    // only by the controller it points to.
    if (activeController == this) activeController = nullptr;
}

GlobalManager* GlobalManager::instance() { return activeController; }

std::string GlobalManager::getLang(std::string_view sceneName) {
    if (sceneName == "MainEN") return "EN";
    if (sceneName == "MainES") return "ES";
    if (sceneName == "MainDE") return "DE";
    return "TR";
}

std::string GlobalManager::getLang() const { return getLang(engine().scenes().activeSceneName()); }

void GlobalManager::readSceneSettings() {
    tutorialLevelUntil = intSetting("tutorialLevelUntil", tutorialLevelUntil);
    isTest = boolSetting("isTest", isTest);
    int n = intSetting("checkPointLevelCount", checkPointLevelCount);
    // A setting of 0 or below becomes 1, so the count is at least 1 after this.
    checkPointLevelCount = n >= 1 ? n : 1;
    levelEndAnimationInterval = intSetting("levelEndAnimationInterval", levelEndAnimationInterval);
    endLevelCongs = stringsSetting("endLevelCongs");
    endLevelCongsEN = stringsSetting("endLevelCongsEN");
    endLevelCongsES = stringsSetting("endLevelCongsES");
    endLevelCongsDE = stringsSetting("endLevelCongsDE");
}

void GlobalManager::resolveReferences() {
    GameObject& self = object();
    // Managers are asked for on the controller's own scene object, while the objects further down
    // come from references set in the scene. This must run before startUp(), which uses both.
    levelManager = self.behaviour<LevelManager>();
    letterControl = self.behaviour<LetterControl>();
    levelBase = self.behaviour<LevelBase>();
    permData = self.behaviour<PermData>();
    measureManager = self.behaviour<MeasureManager>();
    gameButtonManager = self.behaviour<GameButtonManager>();
    soundManager = self.behaviour<SoundManager>();
    languageManager = self.behaviour<LanguageManager>();
    effectsArea = refOf("AnimationManager", "spawnArea");

    soundStateText = ref("soundStateText");
    spawnArea = ref("spawnArea");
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
    wordCount = ref("wordCount");
}

void GlobalManager::start() {
    if (inert_) return;
    readSceneSettings();
    if (isTest) setShown(testArea, true);
    resolveReferences();
    // The board takes no input until initLevel() allows it.
    actionAllowed = false;
    // startUp() can already show LanguageManager's texts through rateUsPopup(), so the language is
    // set up first.
    if (languageManager) languageManager->initLang();
    // Both callbacks capture this, so they must not outlive the controller; this is also passed as
    // their owner.
    engine().addStateProvider(this, [this](nlohmann::json& out) { publishState(out); });
    engine().registerQuery("level", this, [this] { return levelQuery(); });
    startUp();
    setLogo();
    if (permData) permData->checkSoundsCurrentState();
}

void GlobalManager::startUp() {
    const std::string lang = getLang();
    for (ObjectHandle* panel : {&endGameArea, &islandArea, &chestArea, &endLevelPanel, &endSetPanel}) {
        setShown(*panel, false);
    }
    if (permData) {
        permData->initPermData(lang);
        // Comes before rateUsPopup() at the end, which tests sessionStart.
        permData->increaseAndSaveSessionStarted(1);
        // The test download of the level file arrives with the network manager; until a scene
        // has one, test mode plays the packaged file like any other start.
        Status loaded = permData->loadIslands(lang);
        // A failed load is only logged and start-up goes on; initLevel() later stops by itself
        // when prepareGridData() finds no level.
        if (!loaded) log("Level catalog not loaded: " + loaded.error().message);
        // Only the stored value 1 counts as clicked. rateUsPopup() reads this flag, so it is set
        // before that call.
        permData->rateUsClicked = permData->rateus == 1;
    }
    rateUsPopup();
}

void GlobalManager::setLogo() {
    // Tests the scene name and not getLang(), which answers "TR" for every unknown scene: a scene
    // named neither "Main" nor one of the three language names gets Turkish texts but the logoEn
    // picture.
    bool turkish = engine().scenes().activeSceneName() == "Main";
    setShown(logo, turkish);
    setShown(logoEn, !turkish);
}

void GlobalManager::mainMenu() {
    // Asks the network manager for the remote basics once the scene has one.
}

void GlobalManager::initLevel() {
    stopPiriltis();
    if (!levelBase || !permData) return;
    // The position is fitted to the catalog before the grid is prepared from it; in the other
    // order prepareGridData() would work from the unfitted position.
    permData->fitPositionToCatalog(getLang());
    if (!levelBase->prepareGridData()) {
        log("initLevel: no level to start");
        // Nothing below has run yet, so without a level no boxes drop, and the timer and the input
        // flag stay as they were.
        return;
    }
    if (measureManager) {
        measureManager->measureLeftToRight();
        if (GameObject* points = measureManager->spawnPointArea.get()) points->rebuildLayout();
    }
    // LevelManager's init() follows 0.2 seconds later, after the measuring and layout above.
    startRoutine(waiter());
    allowAction();
    if (levelManager) levelManager->applyProgress();
    if (gameButtonManager) gameButtonManager->toplaActionAllowed = true;
    resetTimer();
    startTimer();
    allowAction();
    // Started after the allowAction() above, so that call cannot cancel the block this routine
    // puts on input for the first 2.5 seconds.
    startWaiter = startRoutine(disallowWaitAndAllowAction(2.5));
    disableVictoryParticles();
    tutorialChecker(2);
}

Routine GlobalManager::waiter() {
    co_await wait(0.2);
    if (levelManager) levelManager->init();
}

// actionAllowed is a plain flag, not a count, so the last writer wins: an allowAction() elsewhere
// ends the block early, and the end of the wait allows input even if something else disabled it
// meanwhile.
Routine GlobalManager::disallowWaitAndAllowAction(double seconds) {
    disableAction();
    co_await wait(seconds);
    allowAction();
}

void GlobalManager::checkSoruText() {
    if (currentWords.empty()) return;
    const std::string& soru = currentWords.front().soru;
    // The trim only decides whether there is anything to show: a blank soru leaves the label's old
    // text standing, and any other is shown untrimmed.
    if (!utf8::trim(soru).empty()) setLabel(catText, soru);
}

void GlobalManager::tutorialChecker(double /*waitTime*/) {
    if (!permData || permData->currentIslandNo != 1) return;
    // An exact match, not a range: with tutorialLevelUntil at 1, level 1 of island 1 passes and
    // level 2 does not.
    if (permData->currentLevelNo != tutorialLevelUntil) return;
    killTutorial();
    // The tutorial manager starts the hand here once the scene has one.
}

void GlobalManager::killTutorial() {}

void GlobalManager::stopPiriltis() {}

void GlobalManager::startTimer() {
    // Stops a timer that is still running. Two at once would both add to timeElapsed, so it would
    // advance by 2 each second and the nudges would come too early.
    resetTimer();
    gameTimer = startRoutine(timer());
}

void GlobalManager::resetTimer() {
    // The counters are reset before the handle is checked, so they start afresh even when no timer
    // has run yet.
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
        timeElapsed += 1;
        // timeElapsed starts at 1, so with a period of 45 the first nudge comes 44 seconds after
        // the start. The period then drops to 10 and multiples of 10 count: the next nudges fall
        // at 50, 60 and 70, the first of them only 5 seconds later. The zero test guards the
        // remainder against division by zero.
        if (noticePeriod != 0 && timeElapsed % noticePeriod == 0) {
            nudgeHintButton();
            noticePeriod = 10;
        }
        co_await wait(1);
    }
}

void GlobalManager::nudgeHintButton() {
    ++hintNudges_;
    // The animation manager shakes ipucuButton (zoomShakeLongAnim, 1.2) once the scene has one.
}

void GlobalManager::checkNextLevel() {
    if (!currentWords.empty()) return;
    // The end-of-level routine (panels, rewards, the next level) starts here once the scene has
    // its end-of-level flow.
    log("Level complete");
}

void GlobalManager::nextLevel() {
    if (measureManager) measureManager->destroySpawnPointArea();
    const std::string lang = getLang();
    if (levelBase && permData) {
        if (levelBase->getLevelLeft() <= 0) {
            // The last level of an island leads to the next island. nextIsland() clears the spawn
            // points again, so destroySpawnPointArea() is called twice on this path.
            nextIsland();
        } else {
            permData->levelUp(lang);
            initLevel();
        }
    }
    // The progress upload and the interstitial check follow here once the scene has them.
}

void GlobalManager::nextIsland() {
    if (measureManager) measureManager->destroySpawnPointArea();
    if (!levelBase || !permData) return;
    // On the last island the position stays as it is and no level is started.
    if (permData->currentIslandNo < levelBase->getIslandCount()) {
        permData->islandUp(getLang());
        initLevel();
    }
}

void GlobalManager::prevLevel() {
    if (measureManager) measureManager->destroySpawnPointArea();
    if (!permData) return;
    // Level 1 has no level before it on its island, so the move goes to the previous island; on
    // island 1 prevIsland() then changes nothing and starts no level.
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

void GlobalManager::videoAd() {}

void GlobalManager::disableVictoryParticles() {
    // Each panel may hold its own child named "VictoryParticle"; panels or children that are
    // absent are passed over.
    for (const ObjectHandle* panel : {&endSetPanel, &islandArea, &chestArea}) {
        if (GameObject* p = panel->get()) {
            if (GameObject* particle = p->find("VictoryParticle")) particle->setActive(false);
        }
    }
    setShown(fireworks, false);
}

void GlobalManager::destroySpawnArea() {
    GameObject* area = spawnArea.get();
    if (!area) {
        log("Destroy Spawn Area Err");
        return;
    }
    // Relies on destroy() leaving a child in place until the end of the frame. If children left
    // the list at once, the rising index would skip every second one.
    for (std::size_t i = 0; i < area->childCount(); ++i) area->child(i)->destroy();
}

void GlobalManager::playClap() {}
void GlobalManager::stopClap() {}

void GlobalManager::showGameAlert(std::string_view picture, std::string_view /*title*/,
                                  std::string_view text) {
    GameObject* panel = gameAlertPanel.get();
    if (!panel) return;
    // An empty picture keeps whatever icon the panel showed before.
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
    setShown(refOf("GameButtonManager", "settings"), false);
    setShown(refOf("GameButtonManager", "rateUsPanel"), true);
}

void GlobalManager::rateUsPopup() {
    if (!permData) return;
    log("sessionStart " + std::to_string(permData->sessionStart) + " " +
        std::to_string(permData->currentLevelNo));
    // Asks from island 2 on, in every third session, until the player has clicked: sessionStart 6
    // shows the panel, 7 does not.
    if (permData->currentIslandNo >= 2 && permData->sessionStart % 3 == 0 &&
        !permData->rateUsClicked) {
        setLabel(rateUsTitle, LanguageManager::getRateUsTitle());
        setLabel(rateUsText, LanguageManager::getRateUsText());
        setLabel(sureText, LanguageManager::getSure());
        setLabel(laterText, LanguageManager::getLater());
        setShown(refOf("GameButtonManager", "rateUsPanel"), true);
    }
}

void GlobalManager::publishState(nlohmann::json& out) const {
    out["lang"] = getLang();
    out["actionAllowed"] = actionAllowed;
    // Gives null when the object or its label is missing, so a reader can tell that from a label
    // with empty text. The return type is spelled out because the two returns have different
    // types.
    auto label = [](const ObjectHandle& h) -> nlohmann::json {
        GameObject* o = h.get();
        if (!o || !o->text()) return nullptr;
        return o->text()->text;
    };
    out["catText"] = label(catText);
    out["wordCount"] = label(wordCount);
    // Without PermData or LevelBase their keys are left out altogether, not written as null.
    if (permData) {
        out["currentIslandNo"] = permData->currentIslandNo;
        out["currentLevelNo"] = permData->currentLevelNo;
        out["currentLevelIndex"] = permData->currentLevelIndex;
        out["diamonds"] = permData->diamonds;
        out["sessionStart"] = permData->sessionStart;
        out["gamefinished"] = permData->gamefinished;
    }
    if (levelBase) {
        out["islandCount"] = levelBase->getIslandCount();
        out["levelCount"] = levelBase->getCurrentIslandsLevelCount();
    }
    nlohmann::json words = nlohmann::json::array();
    for (const Lettrails& w : currentWords) {
        words.push_back({{"realWord", w.realWord}, {"word", w.word}, {"mapList", w.mapList},
                         {"soru", w.soru}});
    }
    out["currentWords"] = std::move(words);
}

nlohmann::json GlobalManager::levelQuery() const {
    if (!levelBase || !permData) return nullptr;
    // Looks the level up by currentLevelIndex, not by currentLevelNo.
    auto level = levelBase->getLevelData(permData->currentIslandNo, permData->currentLevelIndex);
    if (!level) return nullptr;
    nlohmann::json j = {{"id", level->id},           {"kategori", level->kategori},
                        {"row", level->row},         {"column", level->column},
                        {"kelimeCount", level->kelimeCount}, {"language", level->language}};
    // Parses the stored grid again instead of using currentWords, so the answer holds the level's
    // full word list whatever has happened on the board.
    auto grid = LevelFileCodec::parseGrid(level->levelarea);
    if (grid) {
        nlohmann::json words = nlohmann::json::array();
        for (const Lettrails& w : grid.value().lettrails) {
            words.push_back({{"realWord", w.realWord}, {"word", w.word}, {"mapList", w.mapList},
                             {"soru", w.soru}});
        }
        j["levelarea"] = {{"theGrid", grid.value().theGrid}, {"lettrails", std::move(words)}};
    } else {
        // A grid that cannot be parsed does not fail the query: the other members are still given,
        // with levelarea null and the reason in levelareaError.
        j["levelarea"] = nullptr;
        j["levelareaError"] = grid.error().message;
    }
    return j;
}

}  // namespace lettrail
