#pragma once
// texts: the fixed words of the game's screens, in the language of the active game scene. The
// game has one scene per language, so the scene's name is what chooses the language:
//   "MainEN" English, "MainES" Spanish, "MainDE" German, "MainDU" Dutch, "MainRU" Russian;
//   any other name, "Main" included, is Turkish, the game's first language.
//
// Traps:
// - The name is compared for exact equality, byte for byte: "mainEN" and "MainEN " are Turkish.
// - Not every text exists in every language. Dutch and Russian have only the save/load messages,
//   on/off and the daily-reward texts; for everything else they get Turkish, and languageMark()
//   calls them "langTR". Each function below says which languages it knows.
// - Texts are kept exactly as the translators wrote them, stray blanks included: two blanks in
//   the Turkish enteranceAreaText, two after German "Fehlgeschlagen!", none after Russian
//   "ошибка!". Never trim or re-case them here; casing belongs to textcase::, which knows the
//   culture (a Turkish "i" does not upper-case to "I").
// - Numbers are written in plain decimal with no grouping, a minus sign for negatives
//   ("-3", "2147483647").
// - All text is UTF-8. The string_views returned point at static literals and stay valid for
//   the whole run.

#include <string>
#include <string_view>
#include <vector>

namespace lettrail::texts {

/// One fixed label of the interface: the field it is written into and its text.
struct FixedLabel {
    std::string_view field;  ///< The label's field name as the scene knows it ("ayarlarTitle").
    std::string_view text;
};

/// Every fixed label in the scene's language (Turkish, English, Spanish or German), always the
/// same labels in the same order; Dutch and Russian scenes get the Turkish labels. One field
/// name holds a Turkish letter: "ayarlarİletisim". German enteranceAreaYukle holds a line break.
std::vector<FixedLabel> fixedLabels(std::string_view scene);

/// The mark of the language fixedLabels() chose: "langEN", "langDE", "langES" or "langTR" (the
/// last also for Dutch and Russian scenes).
std::string_view languageMark(std::string_view scene);

// Turkish, English, Spanish and German; Dutch and Russian scenes get Turkish.

/// Label put in front of a word count; ends with one blank so the number can follow directly.
std::string getKelimeSayisi(std::string_view scene);
/// Words before the count in "to the new step, N levels left": "Yeni basamağa", "To the new step,".
std::string getYeniBasamaga(std::string_view scene);
/// Words after that count: "bölüm kaldı", "levels left".
std::string getBolumKaldi(std::string_view scene);
/// Caption of the theme already in use: "SEÇİLDİ", "SELECTED".
std::string getSelected(std::string_view scene);
/// Caption of a theme that can be chosen: "SEÇ", "SELECT".
std::string getSelect(std::string_view scene);
/// The word "island" as it follows an island's name: "Adası", "Island".
std::string getAdasi(std::string_view scene);
/// Title of the rating request: "Bizi destekler misin?", "Would you support us?".
std::string getRateUsTitle(std::string_view scene);
/// Button that accepts the rating request: "EVET", "SURE!".
std::string getSure(std::string_view scene);
/// Message of a board on which no remaining word can be traced any more.
std::string getDeadEnd(std::string_view scene);
/// Notice of a level file that failed its check, leaving nothing to play until one is
/// downloaded again (StoreNotice).
std::string getLevelFileDamaged(std::string_view scene);
/// Notice that the store cannot keep the player's progress now: a full disk, a read-only store
/// (StoreNotice).
std::string getProgressNotSaved(std::string_view scene);
/// Question of the quit confirmation over the main menu: "Oyundan çıkmak istiyor musun?".
std::string getQuitGame(std::string_view scene);
/// Question of the confirmation that leaves a level for the main menu.
std::string getQuitLevel(std::string_view scene);
/// Button that puts the rating request off: "SONRA", "LATER".
std::string getLater(std::string_view scene);
/// Announcement of a newly unlocked theme: "YENİ BİR TEMA AÇILDI!", "NEW THEME UNLOCKED!".
std::string getThemeOpened(std::string_view scene);

// Turkish, English, Spanish, German, Dutch and Russian.

/// Saving or loading was asked for with an empty field.
std::string getTumAlanlariDoldur(std::string_view scene);
/// Shown while the game is being saved.
std::string getKaydediliyor(std::string_view scene);
/// Saving failed because the e-mail address already has a saved game.
std::string getZatenKayitli(std::string_view scene);
/// Saving failed for any other reason; the same text as getYuklenemedi() except in Turkish.
std::string getKayitYapilamadi(std::string_view scene);
/// Loading was refused after too many wrong passwords.
std::string getCokFazlaHataliDeneme(std::string_view scene);
/// Shown while a saved game is being loaded.
std::string getYukleniyor(std::string_view scene);
/// Loading was refused: the password does not belong to the e-mail address.
std::string getYanlisSifreEmail(std::string_view scene);
/// Loading failed for any other reason.
std::string getYuklenemedi(std::string_view scene);
/// State of a switched-on setting: "AÇIK", "ON".
std::string getAcik(std::string_view scene);
/// State of a switched-off setting: "KAPALI", "OFF".
std::string getKapali(std::string_view scene);

// Composed texts.

/// Title of the daily reward for day `day` (six languages): "3. GÜN HEDİYEN", "DAY 3 REWARD".
std::string getGunHediyen(std::string_view scene, int day);
/// Note that the reward of day `day` comes tomorrow (six languages):
/// "3. gün hediyen yarın burada olacak", "Day 3 reward will be here tomorrow".
std::string getGunHediyenBuradaOlacak(std::string_view scene, int day);
/// Name of day `day` of the daily rewards (six languages): "3. Gün", "Day 3".
std::string getKacinciGun(std::string_view scene, int day);
/// Name of an island from its number or name `island`, put in as given (four languages):
/// "7. Ada", "Island 7".
std::string getInciAda(std::string_view scene, std::string_view island);
/// How much of the map is discovered (four languages); "%" comes first in every language:
/// "%40 Keşfedildi", "%40 Discovered".
std::string getPercentKesfedildi(std::string_view scene, int percent);
/// Body of the rating request, naming the store (four languages).
std::string getRateUsText(std::string_view scene);

// --- the daily gift's offer ---------------------------------------------------------------------
/// Title of the gift offer: the diamonds the day pays (four languages), singular for one:
/// "40 ELMAS", "40 DIAMONDS", "1 DIAMOND", "40 DIAMANTES", "40 DIAMANTEN".
std::string getGiftAmount(std::string_view scene, int amount);
/// Caption of the gift offer's claim button (four languages): "TOPLA", "CLAIM", "RECOGER",
/// "ABHOLEN".
std::string getGiftClaim(std::string_view scene);

// --- the thanks for a faulty-level report --------------------------------------------------------
/// Shown over the board for a moment after a report flag is pressed: "Thanks for letting us
/// know!". It thanks for the report and promises nothing: the report may still fail to arrive.
std::string getReportThanks(std::string_view scene);

}  // namespace lettrail::texts
