/*
 * Offers one gift of diamonds per server day and raises the gift's value with the streak of days.
 * checkMainGift decides from a given time whether an offer is due, settles the streak day,
 * remembers the time in offerTime_ and shows the panel. applyMainDailyGift then uses up that
 * remembered time, pays for the day and stores the next window, which the following check compares
 * against. The streak day, window and last claim live in PermData and the preferences, so a claim
 * has to update both.
 */
#include "progress/GiftManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageTexts.h"
#include "net/NetworkManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferencesStore.h"
#include "platform/SceneManager.h"
#include "progress/DiamondManager.h"
#include "progress/PermData.h"
#include "ui/SoundManager.h"

namespace lettrail {

// Runs before any offer, since giftValue depends on the list read here. Entries that are not
// integers are skipped, which moves later values one day earlier: 10, "x", 30 makes day 2 pay 30.
// Each number setting falls back to the value its member already holds.
void GiftManager::awake() {
    diamondArea = ref("diamondArea");
    mainGiftArea = ref("mainGiftArea");
    mainGiftDayText = ref("mainGiftDayText");
    const nlohmann::json& s = settings();
    if (auto it = s.find("mainGiftVals"); it != s.end() && it->is_array()) {
        for (const auto& v : *it) {
            if (v.is_number_integer()) mainGiftVals.push_back(v.get<int>());
        }
    }
    giftIntervalAsSecs = intSetting("giftIntervalAsSecs", giftIntervalAsSecs);
    giftQuestionQLimit = intSetting("giftQuestionQLimit", giftQuestionQLimit);
    engine().registerOperation("GiftManager.applyMainDailyGift", this,
                               [this] { applyMainDailyGift(); });
    engine().registerOperation("GiftManager.closeDiamondArea", this,
                               [this] { closeDiamondArea(); });
}

void GiftManager::start() {
    giftCount = 0;
    giftTimerAction = true;
    counterActive = false;
    engine().addStateProvider(this, [this](nlohmann::json& out) {
        auto shown = [](const ObjectHandle& h) {
            GameObject* o = h.get();
            return o && o->activeInHierarchy();
        };
        // The offer wins when both panels are visible, and a missing or destroyed panel counts as
        // hidden.
        out["giftPanel"] = shown(mainGiftArea) ? "offer" : shown(diamondArea) ? "claimed" : "none";
        if (const PermData* perm = GlobalManager::peer(&GlobalManager::permData)) {
            const PermData& p = *perm;
            out["mainGiftDay"] = p.mainGiftDay;
            out["nextMainGiftTime"] =
                p.nextMainGiftTime ? nlohmann::json(*p.nextMainGiftTime) : nlohmann::json();
            out["claimedGiftKey"] =
                p.claimedGiftKey ? nlohmann::json(*p.claimedGiftKey) : nlohmann::json();
        }
    });
}

// Any early return leaves offerTime_ as it was, so only a check that gets to the end makes a new
// offer.
void GiftManager::checkMainGift(const DateTime& currentTime) {
    PermData* permData = GlobalManager::peer(&GlobalManager::permData);
    if (!permData) return;
    PermData& p = *permData;
    const bool taken = p.todaysGiftClaimed(currentTime);
    log(std::string("Alreadytaken :") + (taken ? "True" : "False"));
    if (taken) return;
    if (!claimWindowOpen(p, currentTime)) return;
    std::optional<DateTime> next;
    if (p.nextMainGiftTime) next = DateTime::parseDdMmYyyyHhMm(*p.nextMainGiftTime);
    if (next) {
        // The streak survives only strictly inside the 24 hours after the window opens. With a
        // window of 11 March 06:00, a check at 20:00 that day keeps the day, while one at 06:00 on
        // 12 March resets it. A missing or unreadable window leaves the day alone.
        if (currentTime > *next && currentTime < next->addDays(1)) {
            log("Tarih araliginda");
        } else {
            log("Reset");
            p.resetAndSaveMainGiftDay();
        }
    } else {
        log("First Time");
    }
    // The streak must be settled by now, because showMainGift reads the day from PermData.
    offerTime_ = currentTime;
    showMainGift();
}

bool GiftManager::claimWindowOpen(PermData& p, const DateTime& currentTime) {
    // The stored key, as todaysGiftClaimed reads it.
    PreferencesStore& prefs = engine().prefs();
    const std::string key = prefs.hasKey("claimedGiftKey") ? prefs.getString("claimedGiftKey") : "";
    const std::optional<DateTime> claimed = parseClaimedKey(key);
    if (!claimed) return true;
    // Midnight of the server's day, so that the difference is whole days. Against 15:00 on the
    // 11th, a claim dated the 12th would be nine hours ahead and divide down to 0 instead of 1.
    const std::optional<DateTime> today =
        DateTime::from(currentTime.year(), currentTime.month(), currentTime.day());
    if (!today) return true;
    const std::int64_t daysAhead = claimed->secondsSince(*today) / kDaySeconds;
    if (daysAhead <= 0) return true;
    if (daysAhead == 1) {
        // A server a little behind the one that took the claim (another server, another zone):
        // the claimed day has not yet come back round here.
        log("Gift: server date " + currentTime.dayMonthYearKey() + " before the last claim " + key +
            "; no offer");
        return false;
    }
    // Further ahead than any server's clock can be behind: a misset clock took that claim, and
    // keeping it would hold the gift back until that date comes.
    log("Gift: last claim " + key + " lies " + std::to_string(daysAhead) +
        " days past the server date; forgotten");
    // Cleared in memory and in the store alike, so neither copy brings the dropped claim back.
    p.claimedGiftKey.reset();
    prefs.deleteKey("claimedGiftKey");
    return true;
}

// Reads day-month-year, so "5-3-2024" becomes 5 March 2024. Each part needs one to four digits,
// which also keeps the sum from overflowing. An empty key, a missing part or a fourth part gives
// nullopt.
std::optional<DateTime> GiftManager::parseClaimedKey(std::string_view key) {
    int parts[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? key.find('-', at) : key.size();
        if (end == std::string_view::npos || end == at || end - at > 4) return std::nullopt;
        for (std::size_t c = at; c < end; ++c) {
            if (key[c] < '0' || key[c] > '9') return std::nullopt;
            parts[i] = parts[i] * 10 + (key[c] - '0');
        }
        at = end + 1;
    }
    return DateTime::from(parts[2], parts[1], parts[0]);
}

int GiftManager::paidDay(int storedDay) {
    return std::max(storedDay, 1);
}

// Stays at the largest int, where adding one would overflow.
int GiftManager::dayAfter(int day) {
    return day < std::numeric_limits<int>::max() ? day + 1 : day;
}

void GiftManager::showMainGift() {
    PermData* permData = GlobalManager::peer(&GlobalManager::permData);
    // The day the claim will pay, not a stored day below 1.
    const int day = paidDay(permData ? permData->mainGiftDay : 1);
    setLabel(mainGiftDayText, LanguageManager::getKacinciGun(day));
    if (GameObject* area = mainGiftArea.get()) {
        const std::string scene = engine().scenes().activeSceneName();
        if (GameObject* o = area->find("titleOfGiftNoAd"); o && o->text())
            o->text()->text = texts::getGiftAmount(scene, giftValue(day));
        if (GameObject* o = area->find("claimButton/claimText"); o && o->text())
            o->text()->text = std::string(texts::getGiftClaim(scene));
    }
    setShown(mainGiftArea, true);
}

// Day 1 pays the first value and days past the end keep paying the last: with 10, 20, 30, day 5
// pays 30. An empty list pays 0.
int GiftManager::giftValue(int day) const {
    if (mainGiftVals.empty()) return 0;
    const std::size_t i = static_cast<std::size_t>(std::max(day, 1)) - 1;
    return mainGiftVals[std::min(i, mainGiftVals.size() - 1)];
}

// The window opens at 06:00 on the next calendar day, whatever the hour of the claim: 10 March
// 23:50 gives 11 March 06:00.
DateTime GiftManager::nextWindow(const DateTime& claimed) {
    const DateTime t = claimed.addDays(1);
    return DateTime::from(t.year(), t.month(), t.day(), 6, 0, 0).value_or(t);
}

void GiftManager::applyMainDailyGift() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return;
    PermData& p = *g->permData;
    // Only an offer on screen can be claimed, and each offered day once.
    if (!offerTime_) {
        log("Gift: no offer to claim");
        return;
    }
    // The claim is dated by the offer, not by the moment of the tap, so one left open past
    // midnight still counts for its own day. Clearing it first makes a second tap find no offer.
    const DateTime offer = *offerTime_;
    offerTime_.reset();
    if (p.todaysGiftClaimed(offer)) {
        log("Gift: already claimed on " + offer.dayMonthYearKey());
        setShown(mainGiftArea, false);
        return;
    }
    if (g->soundManager) g->soundManager->playClaps();
    const int day = paidDay(p.mainGiftDay);
    const int val = giftValue(day);
    const int following = dayAfter(day);

    const std::string claimKey = offer.dayMonthYearKey();
    const std::string next = nextWindow(offer).formatDdMmYyyyHhMm();
    // Claim key, window and following day travel in one batch with the new balance, so a game
    // killed here cannot keep the diamonds and forget the claim. The batch is moved away, hence
    // the separate strings for updating PermData below.
    PreferencesStore::Batch record;
    record.setString("claimedGiftKey", claimKey)
        .setString("nextMainGiftTime", next)
        .setInt("mainGiftDay", following);
    if (g->diamondManager) {
        g->diamondManager->increaseDiamond(val, std::move(record));
    } else {
        p.addPermData(record);
        engine().prefs().write(record);
    }
    p.claimedGiftKey = claimKey;
    p.nextMainGiftTime = next;
    p.mainGiftDay = following;
    log("Yeni Tarih isleniyor: " + next);

    if (GameObject* area = diamondArea.get()) {
        if (GameObject* o = area->find("diamondval"); o && o->text())
            o->text()->text = std::to_string(val);
        if (GameObject* o = area->find("title"); o && o->text())
            o->text()->text = LanguageManager::getGunHediyen(day);
        // The title names the day just paid, the subtitle the one to come.
        if (GameObject* o = area->find("subtitle"); o && o->text())
            o->text()->text = LanguageManager::getGunHediyenBuradaOlacak(following);
    }
    setShown(diamondArea, true);
    setShown(mainGiftArea, false);
    if (g->networkManager) g->networkManager->saveNextMainGiftTime();
}

// Changes nothing: the claim has already stored the window, and this only logs it once the network
// date is good.
void GiftManager::setNextMainGifTime() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->networkManager || !g->networkManager->dateOk || !g->permData) return;
    log("Gift: next window kept as stored by the claim: " +
        g->permData->nextMainGiftTime.value_or("none"));
}

void GiftManager::closeDiamondArea() {
    setShown(diamondArea, false);
}

}  // namespace lettrail
