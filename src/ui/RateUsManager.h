#pragma once
// RateUsManager: the five-star rating panel. The player picks one to five stars and confirms:
// four or five open the app's page in the store, one to three open a mail to the support
// address instead. Either way the player counts as having rated, and the panel no longer
// offers itself (GlobalManager::rateUsPopup).
//
// Trap: with no star touched in this scene the choice is five, so confirming at once opens the
// store page.

#include "game/Manager.h"

namespace lettrail {

class RateUsManager : public Manager {
public:
    static constexpr const char* kName = "RateUsManager";
    static constexpr float kDimmed = 0.36f;  ///< alpha of a star that is not chosen

    explicit RateUsManager(Engine& engine) : Manager(engine, kName) {}
    /// Finds the stars; the choice starts at five.
    void start() override;

    ObjectHandle button1, button2, button3, button4, button5;  ///< the stars, left to right
    int lastClicked = 1;                                       ///< stars chosen

    void clickButton1() { clickButton(1); }
    void clickButton2() { clickButton(2); }
    void clickButton3() { clickButton(3); }
    void clickButton4() { clickButton(4); }
    void clickButton5() { clickButton(5); }
    /// The confirm button.
    void rateIt();
    /// The later button: the panel closes until the next scene start.
    void closeIt();
    void fadeButtonIn(const ObjectHandle& image) { fade(image, 1.0f); }
    void fadeButtonOut(const ObjectHandle& image) { fade(image, kDimmed); }
    /// Keeps the image colour's red, green and blue and sets its alpha to `val`.
    static void fade(const ObjectHandle& image, float val);

private:
    void clickButton(int stars);
};

}  // namespace lettrail
