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

    // The getters answer for whichever scene is active when they are called.
    static std::string getKelimeSayisi();
    static std::string getYeniBasamaga();
    static std::string getBolumKaldi();
    static std::string getSelected();
    static std::string getSelect();
    static std::string getAdasi();
    static std::string getRateUsTitle();
    static std::string getSure();
    static std::string getLater();
    static std::string getThemeOpened();
    static std::string getTumAlanlariDoldur();
    static std::string getKaydediliyor();
    static std::string getZatenKayitli();
    static std::string getKayitYapilamadi();
    static std::string getCokFazlaHataliDeneme();
    static std::string getYukleniyor();
    static std::string getYanlisSifreEmail();
    static std::string getYuklenemedi();
    static std::string getAcik();
    static std::string getKapali();
    static std::string getGunHediyen(int day);
    static std::string getGunHediyenBuradaOlacak(int day);
    static std::string getKacinciGun(int day);
    static std::string getInciAda(std::string_view island);
    static std::string getPercentKesfedildi(int percent);
    static std::string getRateUsText();

private:
    /// The active scene's name, or "" (Turkish) when no controller is running.
    static std::string scene();
};

}  // namespace lettrail
