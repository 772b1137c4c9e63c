/*
 * Shows one of two notices on a shared panel, for a level file without data or for progress that
 * cannot be saved, and dims the play button while there is nothing to play. start hides the panel
 * and registers check for the frames; check compares the current conditions with kind_, the notice
 * now showing, and calls show or hide on a change.
 */
#include "ui/StoreNotice.h"

#include <memory>
#include <string>

#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/LanguageTexts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeptValues.h"
#include "platform/PreferencesStore.h"
#include "platform/SceneManager.h"

namespace lettrail {

namespace {

// Kept across scenes: the saving notice is shown once in a run, not once in every scene.
constexpr std::string_view kSavingShown = "StoreNotice.savingShown";
// Carries no data; finding an entry under the key is the whole message.
struct SavingShown {};

}  // namespace

void StoreNotice::start() {
    storeNotice = ref("storeNotice");
    storeNoticeText = ref("storeNoticeText");
    playButton = ref("playButton");
    mainMenu = ref("mainMenu");
    setShown(storeNotice, false);
    engine().registerOperation("StoreNotice.close", this, [this] { close(); });
    engine().onFrame(this, [this] { check(); });
}

// The level file is handled first and takes over the panel from a saving notice. When it hides its
// own notice, kind_ is None again, so the saving notice can appear in the same frame.
void StoreNotice::check() {
    GlobalManager* g = GlobalManager::instance();
    const bool nothingToPlay = g && g->levelBase && g->levelBase->data.empty();
    setPlayOn(!nothingToPlay);
    const GameObject* menu = mainMenu.get();
    const bool onMenu = menu && menu->activeInHierarchy();
    if (nothingToPlay) {
        if (onMenu && kind_ != Kind::LevelFile) show(Kind::LevelFile);
        if (!onMenu && kind_ == Kind::LevelFile) hide();
    } else if (kind_ == Kind::LevelFile) {
        hide();
    }
    if (kind_ == Kind::Saving && engine().time() >= hideAt_) hide();
    if (kind_ == Kind::None && engine().prefs().savingFails() &&
        !engine().kept().find<SavingShown>(kSavingShown)) {
        engine().kept().keep(std::string(kSavingShown), std::make_shared<const SavingShown>());
        show(Kind::Saving);
        hideAt_ = engine().time() + kSavingSeconds;
    }
}

void StoreNotice::close() {
    if (kind_ == Kind::Saving) hide();
}

void StoreNotice::show(Kind kind) {
    const std::string scene = engine().scenes().activeSceneName();
    setLabel(storeNoticeText, kind == Kind::LevelFile ? texts::getLevelFileDamaged(scene)
                                                      : texts::getProgressNotSaved(scene));
    if (GameObject* notice = storeNotice.get()) {
        // Nothing to close while there is nothing to play: the tap would only hide the reason.
        if (ButtonPart* button = notice->button()) button->interactable = kind == Kind::Saving;
    }
    setShown(storeNotice, true);
    // kind_ still holds the previous notice here, so showing the same kind again adds no second
    // log line.
    if (kind_ != kind) {
        log(kind == Kind::LevelFile ? "StoreNotice: the level file is damaged"
                                    : "StoreNotice: progress cannot be saved");
    }
    kind_ = kind;
}

void StoreNotice::hide() {
    setShown(storeNotice, false);
    kind_ = Kind::None;
}

// playOff_ is the inverse of `on`, so unequal values mean the button is already right: on true
// with playOff_ false returns. This also keeps the dimmed alpha from being saved as playAlpha_ on
// the next frame. If the button is not found, playOff_ stays unchanged and the next check tries
// again.
void StoreNotice::setPlayOn(bool on) {
    if (on != playOff_) return;
    GameObject* play = playButton.get();
    if (!play) return;
    if (ButtonPart* button = play->button()) button->interactable = on;
    GroupPart* group = play->group() ? play->group() : &play->addGroup();
    if (!on) playAlpha_ = group->alpha;
    group->alpha = on ? playAlpha_ : kPlayOffAlpha;
    playOff_ = !on;
}

}  // namespace lettrail
