#pragma once
// PrivateAdsManager: switches the maker's own promotion on or off. The promotion is scene
// content in three places: a banner at the bottom of the screen, a card on the end-of-level
// congratulation panel, and a promotional look of the gift box (title and picture). While it is
// active the mediation banner is neither requested nor shown, so the two never share the bottom
// of the screen; switching it off hides its pieces, gives the gift box its normal look back,
// stores the choice ("privateads" = 0) and brings the mediation banner back.
//
// Traps:
//  - No game flow calls init() or setIsActive(): they are entry points for the scene's controls.
//    Until one runs, `activated` is false, nothing is stored and the mediation banner behaves as
//    if the promotion did not exist. The scene therefore starts with the pieces hidden and the
//    gift box in its normal look, and activate() is what shows the pieces.
//  - deactivate() asks the mediation manager to show its banner; before the ad service has
//    started that shows nothing (MediationAdManager::showBanner).

#include <string>

#include "game/Manager.h"
#include "platform/ObjectHandle.h"

namespace lettrail {

class PrivateAdsManager : public Manager {
public:
    static constexpr const char* kName = "PrivateAdsManager";
    /// The mode value that disables every change.
    static constexpr int DO_NOTHING = 500;
    /// The stored choice that turns the promotion on.
    static constexpr int kActive = 5;

    explicit PrivateAdsManager(Engine& engine) : Manager(engine, kName) {}
    /// Construction with a state (DO_NOTHING disables the manager).
    PrivateAdsManager(Engine& engine, int withState) : Manager(engine, kName), state(withState) {}

    /// Creation: isActive from "privateads" (5 when absent), activated false.
    void awake() override;
    /// Scene start: the scene's pieces and settings, the buttons; the promotion stays off.
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    bool activated = false;  ///< the promotion is active (read by the mediation banner)
    ObjectHandle bottomBanner;
    ObjectHandle giftBox;
    ObjectHandle titleOfGiftAd;
    ObjectHandle titleOfGiftNoAd;
    ObjectHandle congratulationsScreenAd;
    std::string giftImgAd;      ///< picture name of the promotional gift box
    std::string giftImgNormal;  ///< picture name of the normal gift box
    int state = 0;
    std::string congrImg, titleOfGiftImg;  ///< not used by code
    int isActive = kActive;                ///< stored choice: 5 on, anything else off

    void setIsActive(int choice);
    void init();
    /// Shows the promotion's pieces (the scene starts with them hidden) and hides the mediation
    /// banner.
    void activate();
    void deactivate();
    /// The promotion was tapped: the analytics event "private_clicked"; nothing else happens.
    void openPrivateAdLink();
};

}  // namespace lettrail
