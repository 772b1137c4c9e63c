/*
 * Turns a scene name into on-screen words along one path: languageOf() maps the name to a
 * language, a row of translations gives up that language's column, and the result is copied into a
 * string or, for the fixed labels and the language mark, handed out as a view. Rows come in two
 * widths: the four-column one answers Turkish for Dutch and Russian, the six-column one has its
 * own text for both. Texts that carry a number or a name go through compose(), which fills the
 * row's "{}" marker. No state is kept between calls: the language is worked out again from the
 * argument each time, so the functions can be called in any order.
 */
#include "i18n/LanguageTexts.h"

#include <iterator>

namespace lettrail::texts {
namespace {

// Covers all six languages even though four-column rows know only four; the narrowing to Turkish
// happens in FourTexts::in(), not in languageOf(). The values are matched by name and never used
// as an index into a row.
enum class Language { kTurkish, kEnglish, kSpanish, kGerman, kDutch, kRussian };

// Gives an answer for every input, so no caller has to check for failure: "MainES" misses the
// first two comparisons and matches the third, while "Main" or an empty name misses all five and
// reaches the Turkish return. A new language needs a comparison here, an enumerator, and a case in
// both in() functions.
Language languageOf(std::string_view scene) {
    if (scene == "MainEN") return Language::kEnglish;
    if (scene == "MainDE") return Language::kGerman;
    if (scene == "MainES") return Language::kSpanish;
    if (scene == "MainDU") return Language::kDutch;
    if (scene == "MainRU") return Language::kRussian;
    return Language::kTurkish;
}

// The store is named apart from the sentences so that a build for another store changes one
// word, not four translations.
constexpr std::string_view kStoreName = "Play Store";

// One column order everywhere (Turkish, English, Spanish, German, then Dutch and Russian) so
// that each row reads straight against the translation table.
struct FourTexts {
    // Rows are filled by position, not by name, so two translations in the wrong order still
    // compile and appear in each other's language. A row with too few strings compiles as well and
    // leaves its last columns empty.
    std::string_view turkish;
    std::string_view english;
    std::string_view spanish;
    std::string_view german;

    // The returned view refers to the characters the column points at, not to this object. With
    // string literals as columns it therefore outlives a temporary row, which languageMark()
    // depends on.
    constexpr std::string_view in(Language language) const {
        // Without a default case, a compiler that checks switches over enums can point here when
        // an enumerator is added and not handled.
        switch (language) {
            case Language::kEnglish:
                return english;
            case Language::kSpanish:
                return spanish;
            case Language::kGerman:
                return german;
            // Dutch and Russian have no column here, so they leave the switch together with
            // Turkish and take the return below it.
            case Language::kTurkish:
            case Language::kDutch:
            case Language::kRussian:
                break;
        }
        // Placed after the switch rather than inside a case, so every path out of the function
        // returns a text.
        return turkish;
    }
};

// A type of its own rather than FourTexts with optional columns: the type of a row states whether
// Dutch and Russian exist, and a text that lacks them falls back to Turkish instead of showing an
// empty label. Use it only when all six strings are at hand, because a missing Russian string
// would compile and come out empty.
struct SixTexts {
    std::string_view turkish;
    std::string_view english;
    std::string_view spanish;
    std::string_view german;
    std::string_view dutch;
    std::string_view russian;

    // Same selection as in FourTexts, except that Dutch and Russian return their own columns and
    // only Turkish reaches the return at the end.
    constexpr std::string_view in(Language language) const {
        switch (language) {
            case Language::kEnglish:
                return english;
            case Language::kSpanish:
                return spanish;
            case Language::kGerman:
                return german;
            case Language::kDutch:
                return dutch;
            case Language::kRussian:
                return russian;
            case Language::kTurkish:
                break;
        }
        return turkish;
    }
};

// The row's type selects between the two overloads, so a getter gains Dutch and Russian by
// switching its row to SixTexts and adding the two strings; the call itself stays the same. The
// result is an owned copy, independent of the temporary row passed in.
std::string pick(std::string_view scene, const FourTexts& texts) {
    return std::string(texts.in(languageOf(scene)));
}

std::string pick(std::string_view scene, const SixTexts& texts) {
    return std::string(texts.in(languageOf(scene)));
}

// A composed text is a row like any other whose translations mark with "{}" where the number
// or name goes; the word order differs between languages, so each keeps its own.
template <typename Texts>
std::string compose(std::string_view scene, const Texts& texts, std::string_view value) {
    // The language is chosen before the marker is looked for, because "{}" stands at a different
    // place in each translation.
    const std::string_view pattern = texts.in(languageOf(scene));
    // Finds the first marker only. A second "{}" in the same translation would stay in the text as
    // written.
    const std::size_t at = pattern.find("{}");
    // A translation without a marker is returned whole and the value is dropped, with no error, so
    // a mistyped marker shows up as a sentence lacking its number.
    if (at == std::string_view::npos) return std::string(pattern);
    // Traced for "DAY {} REWARD" with the value "3": the marker is at 4, so the head is "DAY ",
    // then comes "3", then the tail from position 6, " REWARD", giving "DAY 3 REWARD". When the
    // marker comes first, as in "{}. Gün", the head is simply empty.
    std::string text(pattern.substr(0, at));
    text += value;
    // Skips the two characters of the marker. If the marker ends the text, as in "Day {}", at + 2
    // equals the length, which substr() accepts and answers with an empty tail. The inserted value
    // is never searched, so braces inside it are left alone.
    text += pattern.substr(at + 2);
    return text;
}

// Pairs a label's field name with its four translations. Labels with equal words, such as topla1,
// topla2 and topla3, still need a row each, because each row yields exactly one field.
struct LabelRow {
    std::string_view field;
    FourTexts text;
};

// The order is the order the scene fills its labels in; callers may rely on it.
constexpr LabelRow kLabels[] = {
    {"savePanelTitle", {"KAYDET/YÜKLE", "SAVE/LOAD", "GUARDAR / CARGA", "SPEICHERN/LADEN"}},
    {"kaydetAreaText",
     {"Oyununu kaydetmek için lütfen email adresini gir. Sana oyununu istediğin zaman "
      "yükleyebileceğin bir şifre göndereceğiz",
      "Please enter your e-mail address to save your game. We'll send you a password to load "
      "your game anytime",
      "Por favor entra tu correo para guardar el juego. Te enviaremos una contraseña para que "
      "puedas cargar el juego de donde quieras.",
      "Bitte geben Sie Ihre E-Mail-Adresse ein, um das Spiel zu speichern. Wir senden Ihnen ein "
      "Passwort zu, damit Sie Ihr Spiel laden können, wo immer Sie wollen!"}},
    {"kaydetAreaButtonText",
     {"OYUNUMU KAYDET", "SAVE MY GAME", "GUARDA MI JUEGO", "SPEICHERE MEIN SPIEL"}},
    {"yukleAreaPasswordText", {"Şifre..", "Password..", "Contraseña..", "Passwort.."}},
    {"yukleAreaText",
     {"Oyununu yüklemek için lütfen oyunu kaydettiğinde sana verdiğimiz şifreyi ve email "
      "adresini gir",
      "To load your game, please enter the password and email address we gave you when you "
      "saved the game.",
      "Para cargar tu juego, por favor entra tu correo y la contraseña que enviamos. ",
      "Um Ihr Spiel zu laden, geben Sie bitte Ihre E-Mail-Adresse und Ihr Passwort ein, das wir "
      "Ihnen gesendet haben"}},
    {"yukleAreaoyunuYukleText", {"OYUNU YÜKLE", "LOAD YOUR GAME", "CARGA EL JUEGO", "SPIEL LADEN"}},
    {"enteranceAreaText",
     {"Oyunu kaydetmek ve kaldığın yeri hiç kaybetmemek için  email adresin ile kaydolabilir, "
      "göndereceğimiz şifre ile istediğin telefonda kaldığın yeri yükleyebilirsin!",
      "In order to save the game and never lose your progress, enter your email address. You "
      "can load your level in any phone you want with the password we will send!",
      "Puedes guardar el juego y cargarlo de cualquier dispositivo que desees. Te enviaremos "
      "una contraseña a tu correo.",
      "Sie können Ihr Spiel speichern und von jedem Gerät Ihrer Wahl wieder laden. Wir werden "
      "Ihnen ein Passwort an Ihre E-Mail-Adresse senden."}},
    {"enteranceAreaKaydet",
     {"OYUNUMU KAYDET", "SAVE MY GAME", "GUARDA MI JUEGO", "SPEICHERE MEIN SPIEL"}},
    {"enteranceAreaYukle",
     {"KAYITLI OYUNU YÜKLE", "LOAD MY GAME", "CARGA MI JUEGO GUARDADO", "SPIEL\nLADEN"}},
    {"savedAreaText",
     {"Kaldığınız yeri kaybetmemek için lütfen yükleme bilgilerinizi unutmayın",
      "Please don't forget your password to load your game whenever you want",
      "Por favor guarda tu contraseña para poder cargar el juego de cualquier dispositivo.",
      "Bitte bewahren Sie Ihr Passwort auf, um Ihr Spiel von jedem Gerät aus laden zu können"}},
    {"savedAreaPasswordText", {"Şifre", "Password", "Contraseña", "Passwort"}},
    {"temalar", {"Temalar", "Themes", "Temas", "Themes"}},
    {"temalarTitle", {"TEMALAR", "THEMES", "TEMAS", "THEMES"}},
    {"kaydet", {"Kaydet", "Save", "Guardar", "Speichern"}},
    {"ayarlar", {"Ayarlar", "Settings", "Config..", "Einstellungen"}},
    {"destekYorumButtonText", {"Bizi Destekleyin", "Support Us", "Apoyanos", "Unterstütze uns"}},
    {"ayarlarSeslerText", {"SESLER", "SOUNDS", "SONIDOS", "GERÄUSCHE"}},
    {"ayarlarTitle", {"AYARLAR", "SETTINGS", "CONFIGURACIONES", "EINSTELLUNGEN"}},
    {"ayarlarİletisim", {"İletişim:", "Contact:", "Contacto:", "Kontakt:"}},
    {"languageDilSecimiTitle", {"DİL SEÇİMİ", "LANGUAGE", "IDIOMA", "SPRACHE"}},
    {"yeniBasamak", {"YENİ ADIM", "NEW STEP", "NUEVO PASO", "NEUER SCHRITT"}},
    {"hazineSandigi", {"HAZİNE SANDIĞI", "TREASURE CHEST", "COFRE DEL TESORO", "SCHATZTRUHE"}},
    {"topla1", {"TOPLA", "CLAIM", "RECLAMAR", "SAMMELN"}},
    {"topla2", {"TOPLA", "CLAIM", "RECLAMAR", "SAMMELN"}},
    {"istemiyorum", {"İSTEMİYORUM", "NO, THANKS", "NO, GRACIAS", "NEIN, DANKE"}},
    {"topla3", {"TOPLA", "CLAIM", "RECLAMAR", "SAMMELN"}},
    {"yeniAda", {"YENİ ADA", "NEW ISLAND", "ISLA NUEVA", "NEUE INSEL"}},
    {"tumBolumleriBitirdin",
     {"TÜM ADALARI TAMAMLADIN!", "ALL ISLANDS COMPLETED!", "¡TODAS LAS ISLAS COMPLETADAS!",
      "ALLE INSELN FERTIG!"}},
    {"finishText1",
     {"ADALAR EKLENMEYE DEVAM EDECEK! YENİ ADALARDA GÖRÜŞMEK ÜZERE!",
      "NEW LEVELS WILL CONTINUE TO BE ADDED! SEE YOU IN THE NEW ISLANDS!",
      "¡SE SEGUIRÁN AÑADIENDO NIVELES NUEVOS! ¡NOS VEMOS EN LAS NUEVAS ISLAS!",
      "NEUE LEVEL WERDEN WEITER HINZUGEFÜGT! WIR SEHEN UNS AUF DEN NEUEN INSELN!"}},
    {"finishText2",
     {"ARTIK HARİTADAN İSTEDİĞİNİZ ADAYI SEÇİP OYNAYABİLİRSİN",
      "NOW YOU CAN PLAY ANY LEVELS YOU WANT ON THE MAP AGAIN",
      "AHORA PUEDES JUGAR LOS NIVELES QUE QUIERAS EN EL MAPA OTRA VEZ",
      "JETZT KÖNNEN SIE BELIEBIGE LEVEL AUF DER KARTE AUSWÄHLEN UND SPIELEN"}},
    {"tamam", {"OK", "OK", "OK", "OK"}},
};

}  // namespace

// The vector belongs to the caller, but its entries are views of the literals in kLabels, so
// copying or keeping them copies no text.
std::vector<FixedLabel> fixedLabels(std::string_view scene) {
    // Resolved once ahead of the loop, since the name cannot change between rows; all labels of
    // one call are thus in the same language.
    const Language language = languageOf(scene);
    std::vector<FixedLabel> labels;
    // The count comes from the table itself, so a new row in kLabels needs no change here and the
    // vector does not have to grow while it is filled.
    labels.reserve(std::size(kLabels));
    for (const LabelRow& row : kLabels)
        labels.push_back({row.field, row.text.in(language)});
    return labels;
}

// Uses a four-column row on purpose to match kLabels: "MainDU" becomes Dutch, has no column and
// yields "langTR", just as its labels come out Turkish. A six-column row here would let the mark
// and the labels disagree. Returning a view is sound although the row is a temporary, because the
// view points at a literal.
std::string_view languageMark(std::string_view scene) {
    return FourTexts{"langTR", "langEN", "langES", "langDE"}.in(languageOf(scene));
}

std::string getKelimeSayisi(std::string_view scene) {
    return pick(scene, FourTexts{"Kelime Sayısı: ", "Word Count: ", "Palabras: ", "Wortzahl: "});
}

// Neither this text nor getBolumKaldi() has a blank at its ends, so whoever puts the count between
// them must supply the spacing.
std::string getYeniBasamaga(std::string_view scene) {
    return pick(scene, FourTexts{"Yeni basamağa", "To the new step,", "al nuevo paso,",
                                 "zum neuen Schritt"});
}

std::string getBolumKaldi(std::string_view scene) {
    return pick(scene, FourTexts{"bölüm kaldı", "levels left", "niveles", "ebenen übrig"});
}

std::string getSelected(std::string_view scene) {
    return pick(scene, FourTexts{"SEÇİLDİ", "SELECTED", "SELECCIONADA", "AUSGEWÄHLT"});
}

std::string getSelect(std::string_view scene) {
    return pick(scene, FourTexts{"SEÇ", "SELECT", "SELECCIONE", "AUSWÄHLEN"});
}

// The bare word without a leading blank; the gap after the island's name has to come from the
// caller.
std::string getAdasi(std::string_view scene) {
    return pick(scene, FourTexts{"Adası", "Island", "Isla", "Insel"});
}

std::string getRateUsTitle(std::string_view scene) {
    return pick(scene, FourTexts{"Bizi destekler misin?", "Would you support us?",
                                 "¿Nos apoyarías?", "Würden Sie uns unterstützen?"});
}

std::string getSure(std::string_view scene) {
    return pick(scene, FourTexts{"EVET", "SURE!", "¡Sí!", "JA!"});
}

std::string getDeadEnd(std::string_view scene) {
    return pick(scene,
                FourTexts{"Kalan kelimeler artık bu tahtada çizilemiyor.",
                          "The words left can no longer be traced on this board.",
                          "Las palabras que quedan ya no se pueden trazar en este tablero.",
                          "Die übrigen Wörter lassen sich auf diesem Brett nicht mehr ziehen."});
}

// Each translation contains its own line break after the first sentence, so a label showing it
// needs room for at least two lines. The Spanish text is two adjacent literals that the compiler
// joins, which is why no comma stands between them.
std::string getLevelFileDamaged(std::string_view scene) {
    return pick(scene,
                FourTexts{"Bölüm dosyası bozuk.\nYeniden indirmek için internete bağlan.",
                          "The level file is damaged.\nGo online to download it again.",
                          "El archivo de niveles está dañado.\nConéctate a internet para "
                          "descargarlo de nuevo.",
                          "Die Level-Datei ist beschädigt.\nGeh online, um sie neu zu laden."});
}

// Commas separate languages, while adjacent literals without one continue the same sentence.
// Leaving out a comma between two languages would still compile: it would merge them, move the
// later ones up a column and leave German empty.
std::string getProgressNotSaved(std::string_view scene) {
    return pick(scene,
                FourTexts{"İlerlemen şu anda kaydedilemiyor. Cihazındaki boş alanı kontrol et.",
                          "Your progress can't be saved right now. Check the free storage "
                          "on your device.",
                          "Ahora mismo no se puede guardar tu progreso. Revisa el espacio "
                          "libre de tu dispositivo.",
                          "Dein Fortschritt kann gerade nicht gespeichert werden. Prüfe "
                          "den freien Speicher deines Geräts."});
}

std::string getQuitGame(std::string_view scene) {
    return pick(scene, FourTexts{"Oyundan çıkmak istiyor musun?", "Do you want to quit the game?",
                                 "¿Quieres salir del juego?", "Möchtest du das Spiel beenden?"});
}

std::string getQuitLevel(std::string_view scene) {
    return pick(scene, FourTexts{"Bölümden çıkıp ana menüye dönmek istiyor musun?",
                                 "Leave this level and go back to the main menu?",
                                 "¿Quieres dejar el nivel y volver al menú principal?",
                                 "Level verlassen und zum Hauptmenü zurückkehren?"});
}

std::string getLater(std::string_view scene) {
    return pick(scene, FourTexts{"SONRA", "LATER", "LUEGO", "SPÄTER"});
}

std::string getThemeOpened(std::string_view scene) {
    return pick(scene, FourTexts{"YENİ BİR TEMA AÇILDI!", "NEW THEME UNLOCKED!",
                                 "¡NUEVO TEMA DESBLOQUEADO!", "NEUES THEMA FREIGESCHALTET!"});
}

// The wider row reaches the SixTexts overload of pick(), so a Dutch scene gets Dutch here while
// its fixed labels stay Turkish.
std::string getTumAlanlariDoldur(std::string_view scene) {
    return pick(scene,
                SixTexts{"Lütfen tüm alanları doldur!", "Please fill the blanks!",
                         "¡Por favor rellena los espacios en blanco!",
                         "Bitte füllen Sie die Lücken!", "Gelieve alle lege velden in te vullen!",
                         "Пожалуйста, заполните все пустые поля!"});
}

std::string getKaydediliyor(std::string_view scene) {
    return pick(scene, SixTexts{"Kaydediliyor..", "Saving..", "Guardando..", "Wird gespeichert..",
                                "Opslaan..", "Сохраняется.."});
}

std::string getZatenKayitli(std::string_view scene) {
    return pick(
        scene,
        SixTexts{"Bu email zaten kayıtlı!", "This email already registered!",
                 "¡Este correo ya está registrado!", "Diese E-Mail ist bereits registriert!",
                 "Deze email is reeds geregistreerd!", "Этот почтовый адрес уже зарегистрирован!"});
}

// The wording shared with getYuklenemedi() is written out in both functions, so a correction to
// one does not reach the other.
std::string getKayitYapilamadi(std::string_view scene) {
    return pick(scene,
                SixTexts{"Kayıt yapılamadı. Lütfen tekrar dene!", "Failed! Please try again later",
                         "¡Error! Por favor inténtalo más tarde",
                         "Fehlgeschlagen!  Bitte versuchen Sie es später noch einmal",
                         "Fout! Probeer het later opnieuw",
                         "Произошла ошибка!Пожалуйста, попробуйте еще раз"});
}

std::string getCokFazlaHataliDeneme(std::string_view scene) {
    return pick(scene, SixTexts{"Çok fazla hatalı deneme yapıldı!", "Too many attempt!",
                                "¡Muchos intentos!", "Zu viele Versuche!",
                                "Je hebt te veel geprobeerd!", "Слишком много попыток!"});
}

std::string getYukleniyor(std::string_view scene) {
    return pick(scene, SixTexts{"Yükleniyor..", "Loading..", "Cargando..", "Wird geladen..",
                                "Bezig met laden..", "Загрузка.."});
}

std::string getYanlisSifreEmail(std::string_view scene) {
    return pick(scene, SixTexts{"Yanlış şifre veya email!", "Wrong password or email",
                                "Correo o contraseña incorrecta", "Falsches Passwort oder E-Mail",
                                "Onjuist wachtwoord of e-mailadres",
                                "Неправильный адрес электронной почты или пароль"});
}

std::string getYuklenemedi(std::string_view scene) {
    return pick(scene,
                SixTexts{"Yüklenemedi. Lütfen tekrar dene!", "Failed! Please try again later",
                         "¡Error! Por favor inténtalo más tarde",
                         "Fehlgeschlagen!  Bitte versuchen Sie es später noch einmal",
                         "Fout! Probeer het later opnieuw",
                         "Произошла ошибка!Пожалуйста, попробуйте еще раз"});
}

std::string getAcik(std::string_view scene) {
    return pick(scene, SixTexts{"AÇIK", "ON", "ENCENDIDO", "EIN", "AAN", "ОТКРЫТО"});
}

std::string getKapali(std::string_view scene) {
    return pick(scene, SixTexts{"KAPALI", "OFF", "APAGADO", "AUS", "UIT", "ЗАКРЫТО"});
}

// The day is inserted as given, with no range check: 3 gives "3. GÜN HEDİYEN" in Turkish and "DAY
// 3 REWARD" in English, and 0 or a negative day would be printed just the same.
std::string getGunHediyen(std::string_view scene, int day) {
    return compose(scene,
                   SixTexts{"{}. GÜN HEDİYEN", "DAY {} REWARD", "PREMIO DE DÍA {}",
                            "TAG {} BELOHNUNG", "DAG {} BELONING", "{}. ЕЖЕДНЕВНАЯ НАГРАДА"},
                   std::to_string(day));
}

// The word for tomorrow is part of every translation and the day is not compared with anything, so
// the caller must ask for this text only when that day's gift is indeed next.
std::string getGunHediyenBuradaOlacak(std::string_view scene, int day) {
    return compose(
        scene,
        SixTexts{"{}. gün hediyen yarın burada olacak", "Day {} reward will be here tomorrow",
                 "El premio de Día {} estará aquí mañana", "Die Belohnung für Tag {} kommt morgen",
                 "De beloning voor dag {} is morgen",
                 "{}. Ежедневная награда будет доступна завтра"},
        std::to_string(day));
}

// Turkish and Russian start with the number and the other four end with it, so compose() meets an
// empty head in the first case and an empty tail in the second.
std::string getKacinciGun(std::string_view scene, int day) {
    return compose(scene, SixTexts{"{}. Gün", "Day {}", "DÍA {}", "Tag {}", "DAG {}", "{}. ДЕНЬ"},
                   std::to_string(day));
}

// Takes text rather than a number, so "7" and a name are treated alike and nothing is converted.
// The view is needed only during the call. An empty island leaves the rest of the pattern, "Island
// " with its trailing blank in English.
std::string getInciAda(std::string_view scene, std::string_view island) {
    return compose(scene, FourTexts{"{}. Ada", "Island {}", "Isla {}", "Insel {}"}, island);
}

// The percent sign is an ordinary character to compose(), which looks only for "{}": with 40 the
// head is "%", then "40", then " Discovered". The value is not limited to 0 to 100; 120 would read
// "%120 Discovered".
std::string getPercentKesfedildi(std::string_view scene, int percent) {
    return compose(scene,
                   FourTexts{"%{} Keşfedildi", "%{} Discovered", "%{} Descubierto", "%{} Entdeckt"},
                   std::to_string(percent));
}

// The store's name goes in through the same marker as a number would, at the place each sentence
// needs it. In Turkish the ending follows the marker directly, giving "Play Store'da", so no blank
// belongs between them.
std::string getRateUsText(std::string_view scene) {
    return compose(
        scene,
        FourTexts{"Sizleri mutlu etmek için çok çalışıyoruz! Oyunumuzu geliştirebilmemiz için bizi "
                  "{}'da destekler misin?",
                  "We work hard to make you happy! Would you support us on {} so we can improve "
                  "our game?",
                  "¡Trabajamos mucho para hacerte feliz! ¿Nos podrías apoyar en {} para que "
                  "podamos mejorar nuestro juego?",
                  "Wir arbeiten hart, um Sie glücklich zu machen! Würdest du uns im {} "
                  "unterstützen, damit wir unser Spiel verbessern können?"},
        kStoreName);
}

// --- the daily gift's offer ---------------------------------------------------------------------

std::string getGiftAmount(std::string_view scene, int amount) {
    // Turkish keeps the noun singular after a number.
    const FourTexts one{"{} ELMAS", "{} DIAMOND", "{} DIAMANTE", "{} DIAMANT"};
    // Differs from the singular row in English, Spanish and German only; the Turkish column is
    // repeated so that both rows keep the same shape and compose() can take either.
    const FourTexts many{"{} ELMAS", "{} DIAMONDS", "{} DIAMANTES", "{} DIAMANTEN"};
    // Only exactly 1 takes the singular: 1 gives "1 DIAMOND", 40 gives "40 DIAMONDS", and 0 or a
    // negative amount also takes the plural, as in "0 DIAMONDS".
    return compose(scene, amount == 1 ? one : many, std::to_string(amount));
}

// Separate from the topla1 to topla3 labels, whose Spanish and German words are different
// ("RECLAMAR", "SAMMELN"), so a change to those rows does not alter this button.
std::string getGiftClaim(std::string_view scene) {
    return pick(scene, FourTexts{"TOPLA", "CLAIM", "RECOGER", "ABHOLEN"});
}

// --- the thanks for a faulty-level report ---------------------------------------------------

std::string getReportThanks(std::string_view scene) {
    // A four-column row, so Dutch and Russian scenes show the Turkish thanks.
    return pick(scene, FourTexts{"Bildirdiğin için teşekkürler!", "Thanks for letting us know!",
                                 "¡Gracias por avisarnos!", "Danke für den Hinweis!"});
}

}  // namespace lettrail::texts
