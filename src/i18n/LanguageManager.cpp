/*
 * Puts the texts of the scene's language on its labels and serves the texts that other code asks
 * for while the game runs. The scene's name selects the language throughout: initLang passes it to
 * the text tables, fills the fixed labels with their copies and shows the matching language mark.
 * The getters hold no text of their own; each looks up the active scene at the time of the call,
 * so its answer follows a scene change.
 */
#include "i18n/LanguageManager.h"

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "i18n/LanguageTexts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace lettrail {

// Goes through the GlobalManager instance, not this manager's own engine(). Without an instance
// the name is empty, and the getters pass that on to the text tables.
std::string LanguageManager::scene() {
    GlobalManager* g = GlobalManager::instance();
    return g ? g->engine().scenes().activeSceneName() : std::string();
}

void LanguageManager::initLang() {
    const std::string name = engine().scenes().activeSceneName();
    // "sameText" names further labels that show a field's text: one caption on two panels
    // ("sameText": {"topla1": ["Canvas/panels/islandArea/normal/toplaIslandText"]}).
    const nlohmann::json& same = settings().value("sameText", nlohmann::json::object());
    Scene* active = engine().scenes().activeScene();
    for (const texts::FixedLabel& label : texts::fixedLabels(name)) {
        setLabel(ref(label.field), label.text);
        auto copies = same.find(std::string(label.field));
        // The field's own label is already set at this point; a field without a list of copies
        // just moves on to the next one.
        if (copies == same.end() || !copies->is_array() || !active) continue;
        for (const nlohmann::json& path : *copies) {
            // Paths start at the scene root. An entry that is not a string, finds no object or
            // leads to an object without text is skipped, and the remaining copies are still set.
            GameObject* o = path.is_string() ? active->find(path.get<std::string>()) : nullptr;
            if (o && o->text()) o->text()->text = std::string(label.text);
        }
    }
    const std::string_view mark = texts::languageMark(name);
    for (const char* each : {"langTR", "langEN", "langES", "langDE"}) {
        // Every mark is set on each run, shown or hidden, so one left visible before is cleared.
        // On a scene whose mark is langEN the other three are hidden; if the mark matches none of
        // the four, all are hidden.
        setShown(ref(each), mark == each);
    }
}

std::string LanguageManager::getKelimeSayisi() {
    return texts::getKelimeSayisi(scene());
}
std::string LanguageManager::getYeniBasamaga() {
    return texts::getYeniBasamaga(scene());
}
std::string LanguageManager::getBolumKaldi() {
    return texts::getBolumKaldi(scene());
}
std::string LanguageManager::getSelected() {
    return texts::getSelected(scene());
}
std::string LanguageManager::getSelect() {
    return texts::getSelect(scene());
}
std::string LanguageManager::getAdasi() {
    return texts::getAdasi(scene());
}
std::string LanguageManager::getRateUsTitle() {
    return texts::getRateUsTitle(scene());
}
std::string LanguageManager::getSure() {
    return texts::getSure(scene());
}
std::string LanguageManager::getLater() {
    return texts::getLater(scene());
}
std::string LanguageManager::getThemeOpened() {
    return texts::getThemeOpened(scene());
}
std::string LanguageManager::getTumAlanlariDoldur() {
    return texts::getTumAlanlariDoldur(scene());
}
std::string LanguageManager::getKaydediliyor() {
    return texts::getKaydediliyor(scene());
}
std::string LanguageManager::getZatenKayitli() {
    return texts::getZatenKayitli(scene());
}
std::string LanguageManager::getKayitYapilamadi() {
    return texts::getKayitYapilamadi(scene());
}
std::string LanguageManager::getCokFazlaHataliDeneme() {
    return texts::getCokFazlaHataliDeneme(scene());
}
std::string LanguageManager::getYukleniyor() {
    return texts::getYukleniyor(scene());
}
std::string LanguageManager::getYanlisSifreEmail() {
    return texts::getYanlisSifreEmail(scene());
}
std::string LanguageManager::getYuklenemedi() {
    return texts::getYuklenemedi(scene());
}
std::string LanguageManager::getAcik() {
    return texts::getAcik(scene());
}
std::string LanguageManager::getKapali() {
    return texts::getKapali(scene());
}
std::string LanguageManager::getGunHediyen(int day) {
    return texts::getGunHediyen(scene(), day);
}
std::string LanguageManager::getGunHediyenBuradaOlacak(int day) {
    return texts::getGunHediyenBuradaOlacak(scene(), day);
}
std::string LanguageManager::getKacinciGun(int day) {
    return texts::getKacinciGun(scene(), day);
}
std::string LanguageManager::getInciAda(std::string_view island) {
    return texts::getInciAda(scene(), island);
}
std::string LanguageManager::getPercentKesfedildi(int percent) {
    return texts::getPercentKesfedildi(scene(), percent);
}
std::string LanguageManager::getRateUsText() {
    return texts::getRateUsText(scene());
}

}  // namespace lettrail
