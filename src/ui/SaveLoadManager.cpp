/*
 * Drives the panel from registered button operations to account requests and back to a message.
 * The opening operations end in showOnly, which leaves one area active; the two actions check the
 * typed text, put up a green message and a cover, and hand the request to GameDataNetwork. The
 * error outcomes lift that cover again and write a red message. Both actions test
 * loadGameAttemptCount, which loadGameAction raises and the timer begun by startBlock sets back to
 * zero. Objects are looked up by name below savePanel, so start has to resolve that handle first.
 */
#include "ui/SaveLoadManager.h"

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "i18n/Languages.h"
#include "net/GameDataNetwork.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Utf8.h"
#include "progress/PermData.h"
#include "ui/AnimationManager.h"

namespace lettrail {

namespace {

// shownArea returns the first active entry in this order, and showOnly and closeSavePanel walk the
// same list, so an area missing here would never be switched off.
constexpr const char* kAreas[] = {"enterance", "kaydetarea", "yuklearea", "savedarea"};

std::string fieldText(GameObject* field) {
    return field && field->inputField() ? field->inputField()->text : "";
}

// The caret goes back to 0 together with the text, since a position kept from the old text would
// lie beyond the end of the empty one.
void clearField(GameObject* field) {
    if (!field || !field->inputField()) return;
    field->inputField()->text.clear();
    field->inputField()->caret = 0;
}

GameDataNetwork* network() {
    GlobalManager* g = GlobalManager::instance();
    return g ? g->gameDataNetwork() : nullptr;
}

}  // namespace

void SaveLoadManager::awake() {
    // Each entry pairs a name with a member function, so the first becomes the operation
    // "SaveLoadManager.openSavePanel". The lambda copies the pointer through `op = op` because
    // C++17 does not let a lambda capture a structured binding directly.
    for (auto [name, op] :
         std::initializer_list<std::pair<const char*, void (SaveLoadManager::*)()>>{
             {"openSavePanel", &SaveLoadManager::openSavePanel},
             {"openSavePanelEnterance", &SaveLoadManager::openSavePanelEnterance},
             {"openSavePanelKaydetArea", &SaveLoadManager::openSavePanelKaydetArea},
             {"openSavePanelYukleArea", &SaveLoadManager::openSavePanelYukleArea},
             {"openSavePanelSaved", &SaveLoadManager::openSavePanelSaved},
             {"closeSavePanel", &SaveLoadManager::closeSavePanel},
             {"saveGameAction", &SaveLoadManager::saveGameAction},
             {"loadGameAction", &SaveLoadManager::loadGameAction}}) {
        engine().registerOperation(std::string(kName) + "." + name, this,
                                   [this, op = op] { (this->*op)(); });
    }
}

void SaveLoadManager::start() {
    savePanel = ref("savePanel");
    loadGameAttemptCount = 0;
    blocked = false;
    setShown(savePanel, false);
    engine().addStateProvider(this, [this](nlohmann::json& out) {
        out["saveArea"] = shownArea();
        out["loadGameAttemptCount"] = loadGameAttemptCount;
        out["blocked"] = blocked;
    });
}

// Returns null when the panel, its "Image" child or the area itself is not found; callers have to
// test the result, as part does before it searches further down.
GameObject* SaveLoadManager::area(const char* name) const {
    GameObject* panel = savePanel.get();
    GameObject* image = panel ? panel->find("Image") : nullptr;
    return image ? image->find(name) : nullptr;
}

GameObject* SaveLoadManager::part(const char* areaName, const char* name) const {
    GameObject* a = area(areaName);
    return a ? a->find(name) : nullptr;
}

std::string SaveLoadManager::shownArea() const {
    GameObject* panel = savePanel.get();
    if (!panel || !panel->activeSelf()) return "";
    for (const char* name : kAreas) {
        if (GameObject* a = area(name); a && a->activeSelf()) return name;
    }
    return "";
}

void SaveLoadManager::showSavePanel() {
    setShown(savePanel, true);
}

// Comparing through string_view matches the characters; `==` on two char pointers would compare
// addresses. The areas are switched before the panel is shown, so a hidden panel appears with the
// right area already active.
void SaveLoadManager::showOnly(const char* name) {
    for (const char* n : kAreas) {
        if (GameObject* a = area(n)) a->setActive(std::string_view(n) == name);
    }
    showSavePanel();
}

// A password made of blanks alone counts as none, because it is trimmed before the test. Without a
// PermData the entry area opens as well.
void SaveLoadManager::openSavePanel() {
    showSavePanel();
    PermData* permData = GlobalManager::peer(&GlobalManager::permData);
    if (permData && !utf8::trim(permData->password).empty()) {
        openSavePanelSaved();
        return;
    }
    showOnly("enterance");
}

void SaveLoadManager::openSavePanelEnterance() {
    showOnly("enterance");
}

void SaveLoadManager::openSavePanelKaydetArea() {
    showOnly("kaydetarea");
}

void SaveLoadManager::openSavePanelYukleArea() {
    showOnly("yuklearea");
}

// The area is shown before the state is looked up, so without a PermData it still opens and its
// labels keep the text they had.
void SaveLoadManager::openSavePanelSaved() {
    showOnly("savedarea");
    PermData* permData = GlobalManager::peer(&GlobalManager::permData);
    if (!permData) return;
    if (GameObject* l = part("savedarea", "emailval"); l && l->text())
        l->text()->text = permData->email;
    if (GameObject* l = part("savedarea", "passwordval"); l && l->text())
        l->text()->text = permData->password;
}

// Resets the panel for its next opening. Taking the covers off does not end a block: both actions
// test the attempt count themselves, so a press after reopening is still refused until the timer
// clears it.
void SaveLoadManager::closeSavePanel() {
    for (const char* a : {"kaydetarea", "yuklearea"}) {
        if (GameObject* o = part(a, "alert")) o->setActive(false);
        cover(a, false);
    }
    for (const char* n : kAreas) {
        if (GameObject* a = area(n)) a->setActive(std::string_view(n) == "enterance");
    }
    setShown(savePanel, false);
}

// A green message returns before the animation, so the `shake` of 0 passed with it is never used.
// A red one shakes the label only if an AnimationManager is present.
void SaveLoadManager::alert(const char* areaName, const std::string& text, bool red, float shake) {
    GameObject* label = part(areaName, "alert");
    if (!label) return;
    label->setActive(true);
    if (TextPart* t = label->text()) {
        t->text = text;
        t->color = red ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
    }
    if (!red) return;
    if (AnimationManager* animationManager = GlobalManager::peer(&GlobalManager::animationManager))
        animationManager->zoomShakeAnim(*label, shake);
}

void SaveLoadManager::cover(const char* areaName, bool shown) {
    if (GameObject* o = part(areaName, "disabled")) o->setActive(shown);
    // The cover takes a touch; a click delivered to the button itself is refused as well.
    if (GameObject* b = part(areaName, "kaydet"); b && b->button())
        b->button()->interactable = !shown;
}

// The attempt test comes before the field is read, so a refused press leaves the typed address in
// place. An invalid address also stays, ready to be corrected; the field is emptied only once the
// request has been handed over.
void SaveLoadManager::saveGameAction() {
    if (loadGameAttemptCount >= kAttempts) {
        saveGameTooManyAttempt();
        startBlock();
        return;
    }
    GameObject* field = part("kaydetarea", "InputField");
    const std::string address = fieldText(field);
    if (utf8::trim(address).empty() || address.find('@') == std::string::npos) {
        alert("kaydetarea", LanguageManager::getTumAlanlariDoldur(), true, 1.3f);
        return;
    }
    alert("kaydetarea", LanguageManager::getKaydediliyor(), false, 0);
    cover("kaydetarea", true);
    if (GameDataNetwork* n = network()) n->createNewPlayer(address);
    clearField(field);
}

void SaveLoadManager::loadGameAction() {
    if (loadGameAttemptCount >= kAttempts) {
        loadGameTooManyAttempt();
        startBlock();
        return;
    }
    // Raised before the fields are checked, so a press with a blank field uses up an attempt too.
    // The sixth press finds 5, makes it 6 and still goes on; the next finds 6 and is turned away
    // above.
    ++loadGameAttemptCount;
    GameObject* emailField = part("yuklearea", "email");
    GameObject* passwordField = part("yuklearea", "sifre");
    const std::string address = fieldText(emailField);
    const std::string password = fieldText(passwordField);
    const std::string a = utf8::trim(address);
    if (a.empty() || utf8::trim(password).empty() || a.find('@') == std::string::npos) {
        alert("yuklearea", LanguageManager::getTumAlanlariDoldur(), true, 1.3f);
        return;
    }
    // A secret from here on: no later line may carry it. (Not a blank one, which would put
    // "***" in place of every space of the log.)
    engine().log().addSecret(password);
    alert("yuklearea", LanguageManager::getYukleniyor(), false, 0);
    cover("yuklearea", true);
    // `address` and `password` are copies of the field texts, so emptying the fields here does not
    // change what is passed to the request below.
    clearField(emailField);
    clearField(passwordField);
    if (GameDataNetwork* n = network()) n->loadPlayerData(address, password, false);
}

// Lifting the cover makes the button interactable again, so the player can try another address.
// The other outcomes that allow a retry work the same way.
void SaveLoadManager::saveGameActionEmailAlreadyExists() {
    cover("kaydetarea", false);
    alert("kaydetarea", LanguageManager::getZatenKayitli(), true, 1.1f);
}

void SaveLoadManager::saveGameActionError() {
    cover("kaydetarea", false);
    alert("kaydetarea", LanguageManager::getKayitYapilamadi(), true, 1.1f);
}

void SaveLoadManager::saveGameTooManyAttempt() {
    cover("kaydetarea", true);
    alert("kaydetarea", LanguageManager::getCokFazlaHataliDeneme(), true, 1.1f);
}

void SaveLoadManager::loadGameActionNoSuchEmail() {
    cover("yuklearea", false);
    alert("yuklearea", LanguageManager::getYanlisSifreEmail(), true, 1.1f);
}

void SaveLoadManager::loadGameActionError() {
    cover("yuklearea", false);
    alert("yuklearea", LanguageManager::getYuklenemedi(), true, 1.1f);
}

// Unlike the other load outcomes this one puts the cover up, which also disables the button.
void SaveLoadManager::loadGameTooManyAttempt() {
    cover("yuklearea", true);
    alert("yuklearea", LanguageManager::getCokFazlaHataliDeneme(), true, 1.1f);
}

void SaveLoadManager::restart() {
    (void)engine().scenes().loadScene(languages::kLoaderScene);
}

// While a block runs, further refused presses return here. Without this test each of them would
// restart the timer and push the end of the block back by the full 900 seconds.
void SaveLoadManager::startBlock() {
    if (blocked) return;
    blocked = true;
    log("Block Process");
    if (!loadBlocker.empty()) stopRoutine(loadBlocker);
    loadBlocker = startRoutine(loadGameAttemptTimer());
}

// Counts 900 waits of one second, from counter 0 until it reaches 900. Both values have to be
// reset at the end: the actions test the count and startBlock tests the flag, so clearing the flag
// alone would leave the next press refused.
Routine SaveLoadManager::loadGameAttemptTimer() {
    const float downval = 1;
    int counter = 0;
    while (counter < kBlockTime) {
        co_await wait(downval);
        ++counter;
    }
    blocked = false;
    loadGameAttemptCount = 0;
}

}  // namespace lettrail
