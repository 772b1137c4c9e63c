#pragma once
// LanguageManager: the scene's fixed labels in the scene's language (initLang, once at scene
// start) and the run-time texts other parts put together (the static getters). The language is
// the active scene's name; the texts themselves are in LanguageTexts.

#include <string>
#include <string_view>

#include "game/Manager.h"

namespace lettrail {

class LanguageManager : public Manager {
public:
    static constexpr const char* kName = "LanguageManager";

    explicit LanguageManager(Engine& engine) : Manager(engine, kName) {}

    /// Writes every fixed label named in the scene's LanguageManager refs (and the labels its
    /// "sameText" setting gives the same text) and shows the mark of the scene's language only.
    void initLang();

    // The getters answer for whichever scene is active when they are called. Their names are
    // the game's own Turkish words (docs/glossary.md); each comment gives the English text.
    static std::string getKelimeSayisi();       ///< "Word Count: ", the board's word-count prefix
    static std::string getYeniBasamaga();       ///< "To the new step,", the set panel's first line
    static std::string getBolumKaldi();         ///< "levels left", after the count on that panel
    static std::string getSelected();           ///< "SELECTED", the theme in use on the theme list
    static std::string getSelect();             ///< "SELECT", a bought theme not in use
    static std::string getAdasi();              ///< "Island", put after an island's name
    static std::string getRateUsTitle();        ///< "Would you support us?", the rating panel
    static std::string getSure();               ///< "SURE!", the rating panel's yes
    static std::string getLater();              ///< "LATER", the rating panel's no
    static std::string getThemeOpened();        ///< "NEW THEME UNLOCKED!", an island's reward alert
    static std::string getTumAlanlariDoldur();  ///< the save panel: fill in every field
    static std::string getKaydediliyor();       ///< "Saving..", while a save runs
    static std::string getZatenKayitli();       ///< the save panel: the address has an account
    static std::string getKayitYapilamadi();    ///< the save panel: the save failed
    static std::string getCokFazlaHataliDeneme();  ///< too many wrong logins, try later
    static std::string getYukleniyor();            ///< "Loading..", while a load runs
    static std::string getYanlisSifreEmail();      ///< the load panel: wrong password or address
    static std::string getYuklenemedi();           ///< the load panel: the load failed
    static std::string getAcik();                  ///< "ON", a settings switch
    static std::string getKapali();                ///< "OFF", a settings switch
    static std::string getGunHediyen(int day);     ///< the daily gift popup: day N's gift
    /// The gift calendar: day N's gift will be here (a day not yet reached).
    static std::string getGunHediyenBuradaOlacak(int day);
    static std::string getKacinciGun(int day);               ///< "Day N", a calendar cell
    static std::string getInciAda(std::string_view island);  ///< "Island N", the map's label
    static std::string getPercentKesfedildi(int percent);    ///< the menu: N % discovered
    static std::string getRateUsText();  ///< the rating panel's body (it names the store)

private:
    /// The active scene's name, or "" (Turkish) when no controller is running.
    static std::string scene();
};

}  // namespace lettrail
