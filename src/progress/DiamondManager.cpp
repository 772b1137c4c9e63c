/*
 * Manages the diamond balance held in PermData and the in-memory strings that list the map steps
 * already paid. A balance change fetches the player data, adds with saturation, puts the new
 * balance into a batch with the caller's own writes, writes it and redraws the labels. A step
 * payment checks the record of the active scene's language first and extends it in the same batch
 * as the balance. awake must run before a record is consulted, since the strings it loads are
 * searched, extended and written back whole.
 */
#include "progress/DiamondManager.h"

#include <cstdint>
#include <limits>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "progress/PermData.h"

namespace lettrail {

void DiamondManager::awake() {
    gameDiamondBar = ref("gameDiamondBar");
    mainDiamondBar = ref("mainDiamondBar");
    themeDiamondBar = ref("themeDiamondBar");
    PreferencesStore& prefs = engine().prefs();
    toplananIsland = prefs.getString(recordKey("TR"), "");
    toplananIslandEN = prefs.getString(recordKey("EN"), "");
    toplananIslandES = prefs.getString(recordKey("ES"), "");
    toplananIslandDE = prefs.getString(recordKey("DE"), "");
}

PermData* DiamondManager::permData() {
    GlobalManager* g = GlobalManager::instance();
    PermData* p = g ? g->permData : nullptr;
    if (!p) log("DiamondManager: no player data in this scene");
    return p;
}

void DiamondManager::showBalance(int diamonds) {
    const std::string text = std::to_string(diamonds);
    for (const ObjectHandle* label : {&gameDiamondBar, &mainDiamondBar, &themeDiamondBar}) {
        setLabel(*label, text);
    }
}

void DiamondManager::initDiamonds() {
    if (PermData* p = permData()) showBalance(p->diamonds);
}

// The sum is formed in 64 bits, where an int balance and an int-sized delta cannot overflow, and
// is clamped before it is narrowed. A balance of -2147483640 with a delta of -30 sums to
// -2147483670 and returns -2147483648.
int DiamondManager::addSaturated(int balance, std::int64_t delta) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + delta;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void DiamondManager::increaseDiamond(int val) {
    changeBalance(val);
}

// The new balance must be in p->diamonds before addPermData puts the player data into the caller's
// batch. Without player data the method returns before the write, so alsoWrite is dropped along
// with the payment.
void DiamondManager::increaseDiamond(int val, PreferencesStore::Batch alsoWrite) {
    PermData* p = permData();
    if (!p) return;
    p->diamonds = addSaturated(p->diamonds, val);
    p->addPermData(alsoWrite);
    engine().prefs().write(alsoWrite);
    showBalance(p->diamonds);
}

void DiamondManager::decreaseDiamond(int val) {
    // Widened first: -val of the lowest int does not fit an int.
    changeBalance(-static_cast<std::int64_t>(val));
}

void DiamondManager::decreaseDiamond(int val, PreferencesStore::Batch alsoWrite) {
    changeBalance(-static_cast<std::int64_t>(val), std::move(alsoWrite));
}

// Without player data nothing is written, alsoWrite included. The balance is updated before the
// batch is filled, so the stored number and the labels show the same value.
void DiamondManager::changeBalance(std::int64_t delta, PreferencesStore::Batch alsoWrite) {
    PermData* p = permData();
    if (!p) return;
    p->diamonds = addSaturated(p->diamonds, delta);
    // The same three keys as PermData::savePermData, with whatever the change paid for.
    PreferencesStore::Batch batch = std::move(alsoWrite);
    batch.setInt("adFreqInSec", p->adFreqInSec)
        .setInt("startAdLevel", p->startAdLevel)
        .setInt("diamonds", p->diamonds);
    engine().prefs().write(batch);
    showBalance(p->diamonds);
}

std::string DiamondManager::getKeyword(const std::string& island, const std::string& level) {
    return "@" + island + "-" + level + "@";
}

// Builds a key for whatever language it is given; recordOf is what limits the languages to four.
std::string DiamondManager::recordKey(std::string_view lang) {
    return lang == "TR" ? "toplananIsland" : "toplananIsland" + std::string(lang);
}

std::string DiamondManager::sceneLang() const {
    return GlobalManager::getLang(engine().scenes().activeSceneName());
}

// Returns a pointer to the member itself, so a caller that appends through it changes the string
// alreadyToplandi searches next.
Result<std::string*> DiamondManager::recordOf(std::string_view lang) {
    if (lang == "TR") return &toplananIsland;
    if (lang == "EN") return &toplananIslandEN;
    if (lang == "ES") return &toplananIslandES;
    if (lang == "DE") return &toplananIslandDE;
    return Result<std::string*>::failure("no record for language " + std::string(lang));
}

// An absent key and a stored empty string both read back as "" here. Comparing alone could not
// show that an empty record from resetToplananIslands landed, so hasKey is asked as well.
Status DiamondManager::storeRecord(std::string_view key, const std::string& record) {
    PreferencesStore& prefs = engine().prefs();
    prefs.setString(key, record);
    // The store refuses some entries (too large) with a line of its own and keeps no copy; a
    // record that did not land would pay the same step again after a restart.
    if (prefs.getString(key, "") != record || !prefs.hasKey(key)) {
        return Status::failure("the store did not take " + std::string(key));
    }
    return success();
}

bool DiamondManager::alreadyToplandi(const std::string& island, const std::string& level) {
    Result<std::string*> record = recordOf(sceneLang());
    if (!record) return true;
    return record.value()->find(getKeyword(island, level)) != std::string::npos;
}

void DiamondManager::addToplananIsland(const std::string& island, const std::string& level) {
    const std::string lang = sceneLang();
    Result<std::string*> record = recordOf(lang);
    if (!record) {
        log("AddToplananIsland HATA " + record.error().message);
        return;
    }
    if (alreadyToplandi(island, level)) return;
    std::string& list = *record.value();
    // The keyword goes into memory before the store is tried, so the step counts as paid for the
    // rest of this run even when storeRecord fails.
    list += getKeyword(island, level);
    Status stored = storeRecord(recordKey(lang), list);
    if (!stored) log("AddToplananIsland HATA " + stored.error().message);
}

bool DiamondManager::checkCurrentAlreadyToplandi() {
    PermData* p = permData();
    // Without a position nothing can be told apart, so nothing may pay.
    if (!p) return true;
    return alreadyToplandi(std::to_string(p->currentIslandNo), std::to_string(p->currentLevelNo));
}

void DiamondManager::addCurrentToToplanan() {
    PermData* p = permData();
    if (!p) return;
    addToplananIsland(std::to_string(p->currentIslandNo), std::to_string(p->currentLevelNo));
}

// The keyword is built from PermData's position at the moment of the call, so the caller must not
// move the player first; the new position belongs in alsoWrite. For island 2, level 15 the record
// gains "@2-15@".
bool DiamondManager::collectCurrentStep(int amount, PreferencesStore::Batch alsoWrite) {
    PermData* p = permData();
    if (!p || checkCurrentAlreadyToplandi()) return false;
    const std::string lang = sceneLang();
    Result<std::string*> record = recordOf(lang);
    if (!record) {
        log("AddToplananIsland HATA " + record.error().message);
        return false;
    }
    std::string& list = *record.value();
    list += getKeyword(std::to_string(p->currentIslandNo), std::to_string(p->currentLevelNo));
    p->diamonds = addSaturated(p->diamonds, amount);
    PreferencesStore::Batch batch = std::move(alsoWrite);
    batch.setString(recordKey(lang), list);
    p->addPermData(batch);
    engine().prefs().write(batch);
    return true;
}

// Memory is emptied first, so the steps of both languages can pay again at once even if a write
// below fails. A failure on one key is logged and the loop still goes on to the other.
void DiamondManager::resetToplananIslands() {
    toplananIsland.clear();
    toplananIslandEN.clear();
    for (const char* lang : {"EN", "TR"}) {
        Status stored = storeRecord(recordKey(lang), "");
        if (!stored) log("public void resetToplananIslands() " + stored.error().message);
    }
}

}  // namespace lettrail
