/*
 * Connects the game scene's buttons and back key to handlers by operation name, and passes each
 * press on to the managers found through GlobalManager. start binds the scene objects, reads the
 * settings and registers the operations, so the handlers have neither handles nor names before it
 * has run. Three flags carry state between presses: toplaActionAllowed closes collecting once a
 * step is being paid, while fromGame and rateUsFromSettings remember where the map and the rating
 * panel lead back to. A collect goes straight to GlobalManager, or through showRewarded to the ad
 * manager. Managers are looked up when needed rather than stored here.
 */
#include "ui/GameButtonManager.h"

#include <nlohmann/json.hpp>

#include "board/IpucuManager.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/LanguageTexts.h"
#include "i18n/Languages.h"
#include "net/NetworkManager.h"
#include "platform/AppShell.h"
#include "platform/CredentialStore.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Panels.h"
#include "platform/PreferencesStore.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/TextEntry.h"
#include "progress/DiamondManager.h"
#include "progress/IslandManager.h"
#include "progress/PermData.h"
#include "progress/ThemeManager.h"
#include "services/MediationAdManager.h"
#include "ui/SaveLoadManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

// The order matters: handles first, then settings, then the texts and screens that use both, and
// the operations and back key last.
void GameButtonManager::start() {
    // Pairs each handle with its name in the scene's wiring. A new panel needs an entry here, or
    // its handle stays unbound and showing it has no object to act on.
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
    // The field's present value goes in as the fallback, so the amounts in the class declaration
    // are the defaults and a scene needs to list only those it changes.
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
    for (auto [key, field] :
         {std::pair{"supportEmail", &supportEmail}, {"packageId", &packageId}}) {
        // The Manager:: prefix is required: this class has a field named settings, which hides the
        // inherited function. A key that is absent or holds something other than a string leaves
        // the default in place.
        auto it = Manager::settings().find(key);
        if (it != Manager::settings().end() && it->is_string()) *field = it->get<std::string>();
    }
    // Runs after the bindings and the text settings, because it writes into the bound panels and
    // shows supportEmail on the contact button.
    writePanelTexts();
    fromGame = false;
    toplaActionAllowed = true;
    showScreens(true, false, false, false);
    // Handlers that take no arguments share this table as member pointers. Those needing an
    // argument, such as quitYes with its panel, don't fit its type and are registered one by one
    // below.
    for (auto [name, op] :
         std::initializer_list<std::pair<const char*, void (GameButtonManager::*)()>>{
             {"consentYes", &GameButtonManager::consentYes},
             {"consentNo", &GameButtonManager::consentNo},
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
             {"applyIpucu", &GameButtonManager::applyIpucu},
             {"openSettings", &GameButtonManager::openSettings},
             {"closeSettings", &GameButtonManager::closeSettings},
             {"openLanguage", &GameButtonManager::openLanguage},
             {"closeLanguage", &GameButtonManager::closeLanguage},
             {"languageGoTR", &GameButtonManager::languageGoTR},
             {"languageGoDE", &GameButtonManager::languageGoDE},
             {"languageGoES", &GameButtonManager::languageGoES},
             {"languageGoEN", &GameButtonManager::languageGoEN},
             {"quitAction", &GameButtonManager::quitAction},
             {"quitYesMain", &GameButtonManager::quitYesMain},
             {"informCorrupt", &GameButtonManager::informCorrupt},
             {"informCorruptApp", &GameButtonManager::informCorruptApp},
             {"SendEmail", &GameButtonManager::SendEmail},
             {"showTestArea", &GameButtonManager::showTestArea},
             {"rateUs", &GameButtonManager::rateUs},
             {"closeRateUs", &GameButtonManager::closeRateUs},
             {"SnapTo", &GameButtonManager::SnapTo}}) {
        // The scene's buttons find a handler by this joined name, for instance
        // "GameButtonManager.topla", so renaming an entry breaks the buttons wired to it. The op =
        // op capture copies the member pointer, which keeps the lambda valid after the loop has
        // moved on.
        engine().registerOperation(std::string(kName) + "." + name, this,
                                   [this, op = op] { (this->*op)(); });
    }
    engine().registerOperation("GameButtonManager.startGame", this, [this] { startGame(); });
    engine().registerOperation("GameButtonManager.informCorrupt", this,
                               [this] { informCorrupt(); });
    engine().registerOperation("GameButtonManager.informCorruptApp", this,
                               [this] { informCorruptApp(); });
    engine().registerOperation("GameButtonManager.mainMenu", this, [this] { mainMenu(); });
    engine().registerOperation("GameButtonManager.backFromGameArea", this,
                               [this] { backFromGameArea(); });
    // Each confirmation's buttons act on their own panel.
    engine().registerOperation("GameButtonManager.quitYes", this, [this] { quitYes(quitpanel); });
    // The handle is read from the field at the press, through this, and not copied at
    // registration.
    engine().registerOperation("GameButtonManager.quitNo", this, [this] { quitNo(quitpanel); });
    engine().registerOperation("GameButtonManager.quitNoMain", this,
                               [this] { quitNoMain(quitpanelMain); });
    // The settings panel's rating button.
    engine().registerOperation("GlobalManager.showRateUs", this, [this] {
        GlobalManager* g = GlobalManager::instance();
        if (!g) return;
        g->showRateUs();
        // Asks whether the panel really is open instead of assuming it: if showRateUs showed
        // nothing, the flag stays false and a later back press does not lead to settings.
        rateUsFromSettings = open(rateUsPanel);
    });
    engine().registerOperation("GameButtonManager.backFromRateUs", this,
                               [this] { backFromRateUs(); });
    // The back key is polled once a frame, so it reaches quitAction without a button in the scene.
    engine().onFrame(this, [this] {
        if (engine().input().pressedBack()) quitAction();
    });
}

// Fills the labels whose wording depends on the scene name or the settings. A missing panel, a
// missing child or a child without a text part is skipped, so a scene may leave out what it
// doesn't use.
void GameButtonManager::writePanelTexts() {
    const std::string scene = engine().scenes().activeSceneName();
    auto write = [](const ObjectHandle& panel, const char* path, const std::string& text) {
        GameObject* p = panel.get();
        GameObject* label = p ? p->find(path) : nullptr;
        if (label && label->text()) label->text()->text = text;
    };
    write(quitpanel, "quitText", texts::getQuitLevel(scene));
    write(quitpanelMain, "quitMainText", texts::getQuitGame(scene));
    write(settings, "contactButton/contactText", supportEmail);
}

// Sets all four screens on each call, so no caller has to know which one was showing. Nothing here
// checks the arguments: callers keep the rule by passing exactly one true.
void GameButtonManager::showScreens(bool menu, bool game, bool themes, bool map) {
    setShown(menuArea, menu);
    setShown(gameArea, game);
    setShown(temaArea, themes);
    setShown(islandMapArea, map);
}

// The board screen is switched on before initLevel, so the level is prepared with its screen
// already active.
void GameButtonManager::startGame() {
    showScreens(false, true, false, false);
    if (GlobalManager* g = GlobalManager::instance()) g->initLevel();
}

// Also the way back from the map when it was opened from the menu. It tears down no board; leaving
// a level goes through backFromGameArea instead.
void GameButtonManager::mainMenu() {
    fromGame = false;
    GlobalManager* g = GlobalManager::instance();
    if (g && g->themeManager) g->themeManager->clearList();
    showScreens(true, false, false, false);
    if (g && g->islandManager) g->islandManager->setMainTexts();
    // Back on the menu: the server's time, gift and versions are asked for again.
    if (g) g->mainMenu();
}

// The list is built before the screen is shown; mainMenu clears it again through clearList.
void GameButtonManager::themeArea() {
    if (ThemeManager* themeManager = GlobalManager::peer(&GlobalManager::themeManager))
        themeManager->initList();
    showScreens(false, false, true, false);
}

void GameButtonManager::applyIpucu() {
    if (IpucuManager* ipucuManager = GlobalManager::peer(&GlobalManager::ipucuManager))
        ipucuManager->applyIpucu();
}

// The menu's way to the map. Clearing fromGame here makes the map's back button return to the
// menu, whatever an earlier visit left in the flag.
void GameButtonManager::islandInfoArea() {
    fromGame = false;
    showIslandArea();
}

void GameButtonManager::islandInfoAreaFromGame() {
    GlobalManager* g = GlobalManager::instance();
    // Returns before fromGame is touched, so a refused press changes neither the screen nor where
    // back leads.
    if (!g || !g->board->actionAllowed) return;
    fromGame = true;
    showIslandArea();
}

void GameButtonManager::showIslandArea() {
    if (IslandManager* islandManager = GlobalManager::peer(&GlobalManager::islandManager)) {
        islandManager->updatePin();
        islandManager->seen();
    }
    // Started before the switch of screens, but its wait puts the scroll after it: SnapTo runs
    // about 0.05 s later, with the map already shown.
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
    // Only the screen changes; initLevel is not called, so the level left for the map is not
    // started afresh.
    showScreens(false, true, false, false);
    if (GlobalManager* g = GlobalManager::instance()) g->stopPiriltis();
}

void GameButtonManager::SnapTo() {
    if (IslandManager* islandManager = GlobalManager::peer(&GlobalManager::islandManager))
        islandManager->SnapTo();
}

// Takes the board down by hand instead of calling mainMenu, since the running level has to be
// ended between hiding the screens and showing the menu.
void GameButtonManager::backFromGameArea() {
    GlobalManager* g = GlobalManager::instance();
    if (g) g->resetTimer();
    if (g) g->leaveBoard();
    setShown(gameArea, false);
    // The theme list is hidden too, because the back key on that screen opens the in-game
    // confirmation, whose yes ends up here.
    setShown(temaArea, false);
    setShown(islandMapArea, false);
    // Level routines are killed before the areas are destroyed, so none of them carries on over
    // objects that are going away.
    if (g && g->levelManager) g->levelManager->killRoutines();
    if (g && g->measureManager) g->measureManager->destroySpawnPointArea();
    if (g && g->levelManager) g->levelManager->destroyArea();
    setShown(menuArea, true);
    // With touches refused, islandInfoAreaFromGame does nothing until the board allows them again.
    if (g) g->board->actionAllowed = false;
    fromGame = false;
    if (g && g->islandManager) g->islandManager->setMainTexts();
    if (g) g->mainMenu();
}

}  // namespace lettrail

namespace lettrail {

// Ends in one of three ways: a log line when there is no ad manager, a direct move onward when the
// step is already collected, or a request for the video.
void GameButtonManager::showRewarded(int rewardType) {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->mediationAdManager) {
        log("No rewarded video available for reward type " + std::to_string(rewardType));
        return;
    }
    // A step paid before would take a video for nothing: it moves on as its collect does.
    if (g->diamondManager && g->diamondManager->checkCurrentAlreadyToplandi()) {
        log("REWARDED: step already collected; no video offered");
        collectVideoStep(rewardType);
        return;
    }
    // toplaActionAllowed is left as it was, so asking for a video does not by itself use up the
    // collect; collectVideoStep closes it when the step is collected.
    g->mediationAdManager->showRewarded(rewardType);
}

// Picks amounts by reward type. With the declared defaults, a chest or island video passes 100
// with increment 4, and any other type falls to the last branch with 60 and increment 2.
void GameButtonManager::collectVideoStep(int rewardType) {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    // Closed before the collect starts, so a press on another collect button meanwhile is ignored.
    disAllowToplaAction();
    if (rewardType == MediationAdManager::REWARD_TYPE_HAZINE_VIDEO) {
        g->toplaActionHazine(toplaHazineVal, toplaHazineIncrement);
    } else if (rewardType == MediationAdManager::REWARD_TYPE_ISLAND_VIDEO) {
        g->toplaActionHazine(toplaIslandAdsVal, toplaIslandAdsIncrement);
    } else {
        g->toplaActionAds(toplaAdsVal, toplaAdsIncrement);
    }
}

namespace {

// The consent panel's texts: question, yes, no; by language code.
struct ConsentTexts {
    // Compared exactly with what GlobalManager::getLang returns, so the code must be in the same
    // upper-case form.
    const char* lang;
    const char* question;
    const char* yes;
    const char* no;
};
// The first entry is the fallback for a language not listed, so moving another one to the top
// changes what those players read.
constexpr ConsentTexts kConsentTexts[] = {
    {"TR",
     "Reklamları sana göre seçebilmemiz için verilerini kullanmamıza "
     "izin veriyor musun?",
     "Evet", "Hayır"},
    {"EN", "May we use your data to choose the ads you see?", "Yes", "No"},
    {"ES", "¿Podemos usar tus datos para elegir los anuncios que ves?", "Sí", "No"},
    {"DE", "Dürfen wir deine Daten nutzen, um die Werbung für dich auszuwählen?", "Ja", "Nein"},
};

}  // namespace

// Writes the texts first and activates the panel last, so it does not appear with the wording of
// another language.
void GameButtonManager::consentShow() {
    GameObject* panel = consent.get();
    if (!panel) {
        log("consentShow: the scene has no consent panel");
        return;
    }
    GlobalManager* g = GlobalManager::instance();
    const std::string lang = g ? g->getLang() : "TR";
    const ConsentTexts* texts = &kConsentTexts[0];
    for (const ConsentTexts& t : kConsentTexts) {
        // No match leaves the first entry chosen: "DE" picks the German texts, while "FR" keeps
        // the Turkish ones. Each code occurs once, so running on after a match does no harm.
        if (lang == t.lang) texts = &t;
    }
    auto write = [panel](const char* path, const char* text) {
        if (GameObject* label = panel->find(path); label && label->text())
            label->text()->text = text;
    };
    write("consentText", texts->question);
    write("consentYesButton/consentYesText", texts->yes);
    write("consentNoButton/consentNoText", texts->no);
    panel->setActive(true);
}

void GameButtonManager::consentYes() {
    consentAnswer(1);
}

void GameButtonManager::consentNo() {
    consentAnswer(0);
}

void GameButtonManager::consentAnswer(int choice) {
    // The panel closes before the managers are checked, so the player is not left with it open
    // when one is absent.
    setShown(consent, false);
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return;
    // A second press (the panel closing) must not start the service twice.
    if (g->permData->isConsentResponsed()) return;
    // The answer is stored before init runs, so the ad service starts with the choice already
    // recorded.
    g->permData->setConsent(choice);
    if (g->mediationAdManager) g->mediationAdManager->init();
}

void GameButtonManager::topla() {
    if (!toplaActionAllowed) return;
    // Cleared before the call, so a second tap on the button returns at the check above and the
    // step is not paid twice.
    toplaActionAllowed = false;
    if (GlobalManager* g = GlobalManager::instance()) g->toplaAction(toplaVal, toplaIncrement);
}

void GameButtonManager::toplaAds() {
    // The number is handed on as the reward type. It has to agree with MediationAdManager's
    // REWARD_TYPE constants, because collectVideoStep compares against them to choose the payout.
    if (toplaActionAllowed) showRewarded(4);
}

void GameButtonManager::toplaHazine() {
    if (toplaActionAllowed) showRewarded(2);
}

// The island step without a video: it shares toplaActionHazine with the chest but passes the
// island's own amounts, 50 with increment 2 by default.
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

// Moves on without collecting: the applause stops, the chest panel closes and the next level is
// asked for. Collecting is allowed again last, ready for the next step.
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
    // Routines of the level being left are stopped before the position changes. The other three
    // test controls keep the same order, and refresh the counters only after the move so that they
    // show the new position.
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

// Needs the stored position and the level catalog together; without either, labels and report
// buttons stay as they are. At level 3 of an island with 20 levels the label reads "Bölüm: 3/20".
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
    if (SoundManager* soundManager = GlobalManager::peer(&GlobalManager::soundManager))
        soundManager->stopClap();
    // The daily-gift popup is hidden here once the scene has a gift manager.
}

}  // namespace lettrail

namespace lettrail {

void GameButtonManager::openSettings() {
    setShown(settings, true);
}

void GameButtonManager::closeSettings() {
    setShown(settings, false);
}

void GameButtonManager::openLanguage() {
    setShown(language, true);
}

void GameButtonManager::closeLanguage() {
    setShown(language, false);
}

void GameButtonManager::languageGoTR() {
    languageGo("TR");
}
void GameButtonManager::languageGoDE() {
    languageGo("DE");
}
void GameButtonManager::languageGoES() {
    languageGo("ES");
}
void GameButtonManager::languageGoEN() {
    languageGo("EN");
}

void GameButtonManager::languageGo(const char* code) {
    // Stored before the scene is loaded, so the new code is already in the preferences when the
    // loader scene starts.
    engine().prefs().setString("gamelang", code);
    (void)engine().scenes().loadScene(languages::kLoaderScene);
}

// Checks from the top layer down and stops at the first that applies: full-screen ad, topmost
// panel, island map, then the quit confirmation for the screen underneath.
void GameButtonManager::quitAction() {
    // The back key acts on what the player sees on top. Under a full-screen ad that is the ad,
    // which has its own close; a confirmation opened under it would wait, unseen, for the
    // next level.
    if (engine().fullScreenAdShown()) return;
    Scene* scene = engine().scenes().activeScene();
    if (!scene) return;
    if (GameObject* top = panels::topmost(scene->root())) {
        // Dereferenced without a check, so this relies on panels::topmost returning only objects
        // that have a panel part.
        const PanelPart& panel = *top->panel();
        switch (panel.back) {
            case PanelPart::Back::Ignore:
                break;
            case PanelPart::Back::Close:
                top->setActive(false);
                break;
            case PanelPart::Back::Operation:
                // The panel names an operation as a button does, so it must be one that has been
                // registered, like those in start.
                engine().invokeOperation(panel.operation);
                break;
            case PanelPart::Back::Quit:
                // Above the board's panel; leaving keeps its reward pending for the next visit.
                setShown(quitpanel, true);
                break;
        }
        // A field of a panel just closed keeps neither the keyboard nor the keys.
        engine().textEntry().forgetHidden();
        return;
    }
    // Tested only after the panels, so a panel lying over the map is dealt with first and the map
    // stays open beneath it.
    if (open(islandMapArea)) {
        backFromIslandInfoArea();
        return;
    }
    // With the menu hidden and no map, the board or the theme list is showing, and both get the
    // in-game confirmation.
    setShown(open(menuArea) ? quitpanelMain : quitpanel, true);
}

void GameButtonManager::backFromRateUs() {
    // Copied first because closeRateUs clears the flag; reading it afterwards would never lead
    // back to settings.
    const bool toSettings = rateUsFromSettings;
    closeRateUs();
    if (toSettings) openSettings();
}

void GameButtonManager::quitYes(const ObjectHandle& panel) {
    setShown(panel, false);
    backFromGameArea();
}

void GameButtonManager::quitNo(const ObjectHandle& panel) {
    setShown(panel, false);
}

void GameButtonManager::quitNoMain(const ObjectHandle& panel) {
    setShown(panel, false);
}

void GameButtonManager::quitYesMain() {
    engine().shell().requestQuit();
}

// Hides just the button that was pressed; the other report button keeps its state.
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
    if (!g || !g->levelBase) return;
    // The level the board shows, even when a download has replaced the catalog since it started
    // or a collected reward has already stored the next position.
    std::optional<LevelData> level = g->levelBase->boardLevel();
    // Used when the board has no level to give. If the catalog has none for the current position
    // either, nothing is reported and no thanks appears.
    if (!level) level = g->levelBase->getCurrentLevelData();
    if (!level) return;
    log("informCorrupt " + std::to_string(level->id));
    // The report is sent only if there is a network manager, but the thanks below is shown in both
    // cases.
    if (g->networkManager) g->networkManager->informCorrupt(level->id);
    showReportThanks();
}

void GameButtonManager::showReportThanks() {
    const ObjectHandle thanks = ref("reportThanks");
    GameObject* panel = thanks.get();
    if (!panel) return;
    if (GameObject* label = panel->find("text"); label && label->text())
        label->text()->text = texts::getReportThanks(engine().scenes().activeSceneName());
    panel->setActive(true);
    // The thanks takes the header's place beside the pressed flag; the category or clue, still
    // kept up to date underneath, comes back with the thanks gone.
    if (GlobalManager* g = GlobalManager::instance()) {
        setShown(g->catText, false);
        setShown(g->catLine, false);
    }
    // Stops the earlier timer so it cannot hide the new thanks too soon. With reports at 0 s and 2
    // s, the first timer would end the second message at 2.5 s; restarted, it stays until 4.5 s.
    stopRoutine(reportThanksRoutine_);
    reportThanksRoutine_ = startRoutine(hideReportThanksLater());
}

Routine GameButtonManager::hideReportThanksLater() {
    co_await wait(kReportThanksSeconds);
    setShown(ref("reportThanks"), false);
    if (GlobalManager* g = GlobalManager::instance()) {
        setShown(g->catText, true);
        // The line comes back through GlobalManager and not by a plain setShown, which leaves it
        // to that method how the line is shown.
        g->showCategoryLine();
    }
}

// Works in two passes: "Contact - Lettrail" first becomes "Contact+-+Lettrail", then
// "Contact%20-%20Lettrail".
std::string GameButtonManager::MyEscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // Read as unsigned so bytes from 0x80 up stay positive; a signed value would give a negative
    // index into kHex after the shift.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            // High four bits first, then the low four: byte 0xC3 gives 12 and 3, written "%C3". A
            // letter of two UTF-8 bytes thus becomes two such groups.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    // A plus sign in the input has already become "%2B", so each "+" found in this pass stands for
    // a blank.
    std::string out;
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void GameButtonManager::SendEmail() {
    const std::string subject = MyEscapeURL("Contact - Lettrail");
    // Only the subject is escaped. supportEmail goes in as it stands, so a configured value must
    // already be valid inside a mailto address.
    engine().shell().openUrl("mailto:" + supportEmail + "?subject=" + subject + "&body=");
}

void GameButtonManager::showTestArea() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    GameObject* area = g->testArea.get();
    // Flips the object's own switch, not its visibility in the hierarchy, so the toggle still
    // alternates when a parent is hidden.
    if (area) area->setActive(!area->activeSelf());
}

void GameButtonManager::rateUs() {
    setShown(rateUsPanel, false);
    if (PermData* permData = GlobalManager::peer(&GlobalManager::permData)) {
        // Records a rating as given, which closeRateUs does not; rateUsClicked is set by both.
        permData->setRatedUs();
        permData->rateUsClicked = true;
    }
    // The market scheme is handled by the Android store app, which looks the page up by packageId,
    // so that setting must match the published id.
    engine().shell().openUrl("market://details?id=" + packageId);
}

void GameButtonManager::closeRateUs() {
    if (PermData* permData = GlobalManager::peer(&GlobalManager::permData))
        permData->rateUsClicked = true;
    setShown(rateUsPanel, false);
    rateUsFromSettings = false;
}

// True only if the object exists and its parents are active too, so a panel switched on inside a
// hidden screen does not count as open.
bool GameButtonManager::open(const ObjectHandle& h) {
    GameObject* o = h.get();
    return o && o->activeInHierarchy();
}

}  // namespace lettrail
