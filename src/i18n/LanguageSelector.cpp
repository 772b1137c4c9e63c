/*
 * Picks the game scene to open from the loader. start() hides the choice, registers the four
 * button operations and schedules process(), which either loads a scene at once or shows the
 * choice and leaves the loading to choose(). Both ways set chosen_ before they load, and choose()
 * depends on the lm that process() finds.
 */
#include "i18n/LanguageSelector.h"

#include "game/GlobalManager.h"
#include "i18n/Languages.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferencesStore.h"
#include "platform/Routine.h"
#include "ui/LoadManager.h"

namespace lettrail {

void LanguageSelector::start() {
    loader = ref("loader");
    langs = ref("langs");
    langSelectArea = ref("langSelectArea");
    setShown(langSelectArea, false);
    for (auto [name, code] : {std::pair{"trClickEvent", "TR"},
                              {"enClickEvent", "EN"},
                              {"esClickEvent", "ES"},
                              {"deClickEvent", "DE"}}) {
        // The name becomes, for instance, "LanguageSelector.trClickEvent". `code` is copied into
        // the lambda because the loop's variable is gone by the time a button is pressed.
        engine().registerOperation(std::string(kName) + "." + name, this,
                                   [this, code = code] { choose(code); });
    }
    engine().onFrame(this, [this] { alreadyCalled = true; });
    startRoutine(processLater());
}

Routine LanguageSelector::processLater() {
    co_await wait(0.01);
    process();
}

void LanguageSelector::process() {
    if (GameObject* o = loader.get()) lm = o->behaviour<LoadManager>();
    setShown(loader, false);
    PreferencesStore& prefs = engine().prefs();
    int sceneNumber = 0;
    if (prefs.hasKey("gamelang")) {
        setShown(langSelectArea, false);
        language = prefs.getString("gamelang", "");
        sceneNumber = languages::byCode(language).sceneNumber;
    } else if (!prefs.hasKey("sessionStart")) {
        setShown(langs, true);
        setShown(langSelectArea, true);
        // Leaves before chosen_ is set; otherwise choose() would turn away the player's first
        // press.
        return;
    } else {
        setShown(langs, false);
        setShown(langSelectArea, false);
        sceneNumber = languages::byCode("TR").sceneNumber;
    }
    chosen_ = true;
    setShown(loader, true);
    if (lm) lm->LoadLevel(sceneNumber);
}

void LanguageSelector::trClickEvent() {
    choose("TR");
}
void LanguageSelector::enClickEvent() {
    choose("EN");
}
void LanguageSelector::esClickEvent() {
    choose("ES");
}
void LanguageSelector::deClickEvent() {
    choose("DE");
}

void LanguageSelector::choose(const char* code) {
    if (!lm) {
        log("LanguageSelector: not ready, choice ignored");
        return;
    }
    if (chosen_) return;
    chosen_ = true;
    if (std::string_view(code) == "TR") log("TEST");
    setShown(langSelectArea, false);
    setShown(loader, true);
    // With the key stored, the next start takes the first branch of process() and the choice is
    // not shown again.
    engine().prefs().setString("gamelang", code);
    lm->LoadLevel(languages::byCode(code).sceneNumber);
}

}  // namespace lettrail
