/*
 * Switches the game's own promotion on or off and keeps it and the mediation banner from sharing
 * the screen. awake() reads the stored choice, start() resolves the scene objects and registers
 * the controls, and a control then passes a choice through setIsActive() to init(), which applies
 * it. isActive holds the choice and activated the state in effect; MediationAdManager reads the
 * latter before it requests or shows a banner.
 */
#include "services/PrivateAdsManager.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferencesStore.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/ServiceSdks.h"
#include "services/MediationAdManager.h"

namespace lettrail {

namespace {
// Read in awake() and written in deactivate(); changing it would make choices already stored on
// devices unreadable.
constexpr const char* kKey = "privateads";
}

void PrivateAdsManager::awake() {
    PreferencesStore& prefs = engine().prefs();
    // A missing key counts as active, so a player who has never switched the promotion off starts
    // with that choice. It takes effect only when init() runs.
    isActive = prefs.hasKey(kKey) ? prefs.getInt(kKey, kActive) : kActive;
    activated = false;
}

void PrivateAdsManager::start() {
    state = intSetting("state", state);
    for (auto [field, name] : {std::pair{&bottomBanner, "bottomBanner"},
                               {&giftBox, "giftBox"},
                               {&titleOfGiftAd, "titleOfGiftAd"},
                               {&titleOfGiftNoAd, "titleOfGiftNoAd"},
                               {&congratulationsScreenAd, "congratulationsScreenAd"}}) {
        *field = ref(name);
    }
    for (auto [field, key] :
         {std::pair{&giftImgAd, "giftImgAd"}, {&giftImgNormal, "giftImgNormal"}}) {
        // A missing or non-string setting leaves the field as it is; if it is empty, the gift box
        // keeps its current picture.
        auto it = settings().find(key);
        if (it != settings().end() && it->is_string()) *field = it->get<std::string>();
    }
    engine().registerOperation("PrivateAdsManager.openPrivateAdLink", this,
                               [this] { openPrivateAdLink(); });
    engine().registerOperation("PrivateAdsManager.setIsActive(0)", this,
                               [this] { setIsActive(0); });
    engine().registerOperation("PrivateAdsManager.setIsActive(5)", this,
                               [this] { setIsActive(kActive); });
    engine().addStateProvider(this, [this](nlohmann::json& out) {
        out["privateAds"] = {{"activated", activated}, {"isActive", isActive}, {"state", state}};
    });
    // No init() here: the promotion stays off (and the mediation banner free) until a control
    // of the scene switches it on.
}

void PrivateAdsManager::setIsActive(int choice) {
    if (state == DO_NOTHING) return;
    isActive = choice;
    init();
}

void PrivateAdsManager::init() {
    if (state == DO_NOTHING) {
        log("PRIVATE ADS DO NOTHING!");
        return;
    }
    // Only kActive switches the promotion on; any other choice ends in deactivate(), which resets
    // isActive to 0. The flag is set before the branch because deactivate() calls showBanner(),
    // which refuses while activated is true.
    activated = isActive == kActive;
    if (activated) {
        activate();
    } else {
        deactivate();
    }
}

void PrivateAdsManager::activate() {
    setShown(bottomBanner, true);
    setShown(congratulationsScreenAd, true);
    setShown(titleOfGiftAd, true);
    setShown(titleOfGiftNoAd, false);
    GameObject* box = giftBox.get();
    if (box && box->image() && !giftImgAd.empty()) box->image()->picture = giftImgAd;
    // A banner already on screen (the promotion switched on later) gives way to the promotion.
    MediationAdManager* mediationAdManager =
        GlobalManager::peer(&GlobalManager::mediationAdManager);
    if (mediationAdManager && mediationAdManager->sdkStarted()) mediationAdManager->hideBanner();
}

void PrivateAdsManager::deactivate() {
    try {
        setShown(bottomBanner, false);
        setShown(congratulationsScreenAd, false);
        setShown(titleOfGiftAd, false);
        setShown(titleOfGiftNoAd, true);
        GameObject* box = giftBox.get();
        if (box && box->image() && !giftImgNormal.empty()) box->image()->picture = giftImgNormal;
        isActive = 0;
        // Stored before the banner call, so the choice survives even if showing the banner throws.
        engine().prefs().setInt(kKey, 0);
        if (MediationAdManager* mediationAdManager =
                GlobalManager::peer(&GlobalManager::mediationAdManager))
            mediationAdManager->showBanner();
    } catch (const std::exception& e) {
        log(std::string("PrivateAds deactivate Err:") + e.what());
    }
}

void PrivateAdsManager::openPrivateAdLink() {
    engine().sdks().analytics().logEvent("private_clicked");
}

}  // namespace lettrail
