/*
 * Turns presses on the rating panel into a remembered star count and acts on it at confirmation.
 * start resolves the star images and registers the operations that lead to clickButton, rateIt and
 * closeIt; lastClicked carries the choice between them. The store, the mail and the closing are
 * all delegated to GameButtonManager, and each such call is skipped when that manager is absent.
 */
#include "ui/RateUsManager.h"

#include <string>

#include "board/BoardState.h"
#include "game/Managers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progress/PermData.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

void RateUsManager::start() {
    button1 = ref("button1");
    button2 = ref("button2");
    button3 = ref("button3");
    button4 = ref("button4");
    button5 = ref("button5");
    lastClicked = 5;
    for (int n = 1; n <= 5; ++n) {
        engine().registerOperation(std::string(kName) + ".clickButton" + std::to_string(n), this,
                                   [this, n] { clickButton(n); });
    }
    engine().registerOperation("RateUsManager.rateIt", this, [this] { rateIt(); });
    engine().registerOperation("RateUsManager.closeIt", this, [this] { closeIt(); });
}

void RateUsManager::clickButton(int stars) {
    const ObjectHandle* buttons[] = {&button1, &button2, &button3, &button4, &button5};
    // Index i is zero-based while stars counts from one: clickButton(3) sets indexes 0 to 2 to
    // alpha 1 and indexes 3 and 4 to 0.36.
    for (int i = 0; i < 5; ++i)
        fade(*buttons[i], i < stars ? 1.0f : kDimmed);
    lastClicked = stars;
}

void RateUsManager::rateIt() {
    Managers* g = managers();
    GameButtonManager* buttons = g ? g->gameButtonManager : nullptr;
    if (lastClicked == 4 || lastClicked == 5) {
        if (buttons) buttons->rateUs();
        log("SENT!!");
        return;
    }
    log("CLOSED!!");
    if (buttons) buttons->SendEmail();
    if (g && g->permData) {
        g->permData->setRatedUs();
        g->permData->rateUsClicked = true;
    }
    closeIt();
}

void RateUsManager::closeIt() {
    if (GameButtonManager* gameButtonManager = peer(&Managers::gameButtonManager))
        gameButtonManager->closeRateUs();
}

void RateUsManager::fade(const ObjectHandle& image, float val) {
    GameObject* o = image.get();
    if (o && o->image()) o->image()->color.a = val;
}

}  // namespace lettrail
