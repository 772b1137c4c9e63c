/*
 * Checks the texts the game shows in Turkish, English, Spanish, German, Dutch and Russian, where
 * the scene name alone decides the language. One list of scenes drives the tests: each scene
 * carries the column it must select in rows of four languages and in rows of six, so the fallback
 * to Turkish is data in that list and not a branch in a test. The tests run the scenes against
 * tables of expected texts and compare each answer with the cell at the scene's column. The column
 * numbers and the order of strings within a row therefore have to agree.
 */
#include "i18n/LanguageTexts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lettrail::texts {
namespace {

// Column numbers of the expected tables below.
constexpr int kTr = 0;
// Columns 0 to 3 mean the same language in both row widths, so a scene such as MainEN can use
// column 1 for four-language and six-language texts alike.
constexpr int kEn = 1;
constexpr int kEs = 2;
// The last column a row of four has.
constexpr int kDe = 3;
// Dutch and Russian exist only in rows of six. Used as a fourColumn, this value would index past
// the end of an array of four, which is why MainDU and MainRU carry kTr there.
constexpr int kDu = 4;
constexpr int kRu = 5;

// One scene name and what it must select. The two columns can differ: MainRU has fourColumn 0 and
// sixColumn 5, so getSure must answer EVET while getAcik must answer ОТКРЫТО.
struct SceneCase {
    // Handed to the functions unchanged, letter case and blanks included.
    std::string_view scene;
    // Must stay within 0 to 3, because it indexes arrays of four without a bounds check.
    int fourColumn;  // column for texts that exist in four languages
    // Must stay within 0 to 5. It also serves texts that have no Dutch or Russian; their rows
    // repeat the Turkish in columns 4 and 5.
    int sixColumn;   // column for texts that exist in six
    // Goes with the four-language choice: MainDU and MainRU expect langTR, although the
    // six-language texts do have Dutch and Russian for them.
    std::string_view mark;
};

// Near misses of real scene names are here because the match must be exact, not a prefix or a
// case-insensitive one.
constexpr SceneCase kScenes[] = {
    {"Main", kTr, kTr, "langTR"},    {"Menu", kTr, kTr, "langTR"},
    {"", kTr, kTr, "langTR"},        {"mainEN", kTr, kTr, "langTR"},
    {"MainEN ", kTr, kTr, "langTR"}, {"MainENG", kTr, kTr, "langTR"},
    {"MainEN", kEn, kEn, "langEN"},  {"MainES", kEs, kEs, "langES"},
    {"MainDE", kDe, kDe, "langDE"},  {"MainDU", kTr, kDu, "langTR"},
    {"MainRU", kTr, kRu, "langTR"},
};

// One label expected from fixedLabels(). Its place in the table is checked as well as its
// contents, so a row added here needs a label at the same place in the function's result.
struct LabelCase {
    // Compared byte for byte, so unusual spellings and the non-ASCII letter in ayarlarİletisim are
    // part of the expected name.
    std::string_view field;
    // Indexed by fourColumn. A row with too few strings still compiles, but its missing cells are
    // empty views, so the comparison fails for any label that has text.
    std::string_view text[4];
};

// The 31 labels in the order fixedLabels() must return them. Rows with equal texts, such as
// topla1, topla2 and topla3, stay separate because the field tells them apart. The comparison is
// on bytes, so blanks, dots and line breaks all count.
constexpr LabelCase kLabels[] = {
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
    // The Spanish text ends with a blank.
    {"yukleAreaText",
     {"Oyununu yüklemek için lütfen oyunu kaydettiğinde sana verdiğimiz şifreyi ve email "
      "adresini gir",
      "To load your game, please enter the password and email address we gave you when you saved "
      "the game.",
      "Para cargar tu juego, por favor entra tu correo y la contraseña que enviamos. ",
      "Um Ihr Spiel zu laden, geben Sie bitte Ihre E-Mail-Adresse und Ihr Passwort ein, das wir "
      "Ihnen gesendet haben"}},
    {"yukleAreaoyunuYukleText", {"OYUNU YÜKLE", "LOAD YOUR GAME", "CARGA EL JUEGO", "SPIEL LADEN"}},
    // Two blanks before "email" in Turkish.
    {"enteranceAreaText",
     {"Oyunu kaydetmek ve kaldığın yeri hiç kaybetmemek için  email adresin ile kaydolabilir, "
      "göndereceğimiz şifre ile istediğin telefonda kaldığın yeri yükleyebilirsin!",
      "In order to save the game and never lose your progress, enter your email address. You can "
      "load your level in any phone you want with the password we will send!",
      "Puedes guardar el juego y cargarlo de cualquier dispositivo que desees. Te enviaremos una "
      "contraseña a tu correo.",
      "Sie können Ihr Spiel speichern und von jedem Gerät Ihrer Wahl wieder laden. Wir werden "
      "Ihnen ein Passwort an Ihre E-Mail-Adresse senden."}},
    {"enteranceAreaKaydet",
     {"OYUNUMU KAYDET", "SAVE MY GAME", "GUARDA MI JUEGO", "SPEICHERE MEIN SPIEL"}},
    // German breaks the line.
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

// Walks the whole label list once per scene and checks languageMark() beside it, which holds the
// mark and the labels to the same language. For MainES the mark must be langES and the first label
// GUARDAR / CARGA, column 2 of its row.
TEST(LanguageTextsTest, FixedLabelsComeInOrderInTheScenesLanguage) {
    for (const SceneCase& scene : kScenes) {
        // The quotes make the empty name and the trailing blank of "MainEN " visible in a failure
        // message.
        SCOPED_TRACE(std::string("scene \"") + std::string(scene.scene) + "\"");
        EXPECT_EQ(languageMark(scene.scene), scene.mark);
        const std::vector<FixedLabel> labels = fixedLabels(scene.scene);
        // Has to end the test on a mismatch: the loop below runs to the size of the result while
        // indexing kLabels, so a longer result would read past the table.
        ASSERT_EQ(labels.size(), std::size(kLabels));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Comparing the name at the same index catches two labels that traded places even when
            // their texts are equal, as with topla1 and topla2.
            EXPECT_EQ(labels[i].field, kLabels[i].field);
            EXPECT_EQ(labels[i].text, kLabels[i].text[scene.fourColumn]) << kLabels[i].field;
        }
    }
}

using SceneText = std::string (*)(std::string_view scene);

// One function that takes only a scene, with its answers in four languages. Keeping the function
// in the row lets a single loop call them all, so covering another function takes a new row and no
// new test code.
struct FourCase {
    // Used only to name the row in a failure message; the call goes through the pointer below.
    std::string_view name;
    // A plain function pointer, so a row accepts only a function with this signature: a scene view
    // in, an owned string out. It is called without a null check.
    SceneText text;
    std::string_view expected[4];
};

// Read as row by function, column by language. For getSure, MainDE selects column 3 and expects
// JA!, while MainDU and Menu select column 0 and expect EVET.
constexpr FourCase kFourLanguageTexts[] = {
    // Each ends with a blank: the count is written right after it.
    {"getKelimeSayisi",
     getKelimeSayisi,
     {"Kelime Sayısı: ", "Word Count: ", "Palabras: ", "Wortzahl: "}},
    {"getYeniBasamaga",
     getYeniBasamaga,
     {"Yeni basamağa", "To the new step,", "al nuevo paso,", "zum neuen Schritt"}},
    {"getBolumKaldi", getBolumKaldi, {"bölüm kaldı", "levels left", "niveles", "ebenen übrig"}},
    {"getSelected", getSelected, {"SEÇİLDİ", "SELECTED", "SELECCIONADA", "AUSGEWÄHLT"}},
    {"getSelect", getSelect, {"SEÇ", "SELECT", "SELECCIONE", "AUSWÄHLEN"}},
    {"getAdasi", getAdasi, {"Adası", "Island", "Isla", "Insel"}},
    {"getRateUsTitle",
     getRateUsTitle,
     {"Bizi destekler misin?", "Would you support us?", "¿Nos apoyarías?",
      "Würden Sie uns unterstützen?"}},
    {"getSure", getSure, {"EVET", "SURE!", "¡Sí!", "JA!"}},
    {"getLater", getLater, {"SONRA", "LATER", "LUEGO", "SPÄTER"}},
    {"getThemeOpened",
     getThemeOpened,
     {"YENİ BİR TEMA AÇILDI!", "NEW THEME UNLOCKED!", "¡NUEVO TEMA DESBLOQUEADO!",
      "NEUES THEMA FREIGESCHALTET!"}},
    // Composed, but from fixed parts only.
    {"getRateUsText",
     getRateUsText,
     {"Sizleri mutlu etmek için çok çalışıyoruz! Oyunumuzu geliştirebilmemiz için bizi Play "
      "Store'da destekler misin?",
      "We work hard to make you happy! Would you support us on Play Store so we can improve our "
      "game?",
      "¡Trabajamos mucho para hacerte feliz! ¿Nos podrías apoyar en Play Store para que podamos "
      "mejorar nuestro juego?",
      "Wir arbeiten hart, um Sie glücklich zu machen! Würdest du uns im Play Store unterstützen, "
      "damit wir unser Spiel verbessern können?"}},
};

// Runs every function of the table under every scene, so the near-miss names and the two scenes
// without a four-language text are tried on each function and not just on one.
TEST(LanguageTextsTest, FourLanguageTextsGiveTurkishToOtherScenes) {
    for (const SceneCase& scene : kScenes) {
        SCOPED_TRACE(std::string("scene \"") + std::string(scene.scene) + "\"");
        // EXPECT rather than ASSERT, so one wrong text does not hide the others; the scene comes
        // from the trace and the function from the streamed name.
        for (const FourCase& text : kFourLanguageTexts)
            EXPECT_EQ(text.text(scene.scene), text.expected[scene.fourColumn]) << text.name;
    }
}

// Like FourCase, but with Dutch and Russian cells. It is a separate type because the array length
// is part of the row, and each width needs its own column field of SceneCase.
struct SixCase {
    std::string_view name;
    SceneText text;
    // Turkish, English, Spanish, German, Dutch, Russian, indexed by sixColumn.
    std::string_view expected[6];
};

// These functions do know Dutch and Russian: for getKapali, MainDU expects UIT from column 4 and
// MainRU expects ЗАКРЫТО from column 5. getKayitYapilamadi and getYuklenemedi differ only in
// Turkish, so both rows are needed to tell them apart.
constexpr SixCase kSixLanguageTexts[] = {
    {"getTumAlanlariDoldur",
     getTumAlanlariDoldur,
     {"Lütfen tüm alanları doldur!", "Please fill the blanks!",
      "¡Por favor rellena los espacios en blanco!", "Bitte füllen Sie die Lücken!",
      "Gelieve alle lege velden in te vullen!", "Пожалуйста, заполните все пустые поля!"}},
    {"getKaydediliyor",
     getKaydediliyor,
     {"Kaydediliyor..", "Saving..", "Guardando..", "Wird gespeichert..", "Opslaan..",
      "Сохраняется.."}},
    {"getZatenKayitli",
     getZatenKayitli,
     {"Bu email zaten kayıtlı!", "This email already registered!",
      "¡Este correo ya está registrado!", "Diese E-Mail ist bereits registriert!",
      "Deze email is reeds geregistreerd!", "Этот почтовый адрес уже зарегистрирован!"}},
    // Two blanks after "Fehlgeschlagen!", none after "ошибка!".
    {"getKayitYapilamadi",
     getKayitYapilamadi,
     {"Kayıt yapılamadı. Lütfen tekrar dene!", "Failed! Please try again later",
      "¡Error! Por favor inténtalo más tarde",
      "Fehlgeschlagen!  Bitte versuchen Sie es später noch einmal",
      "Fout! Probeer het later opnieuw", "Произошла ошибка!Пожалуйста, попробуйте еще раз"}},
    {"getCokFazlaHataliDeneme",
     getCokFazlaHataliDeneme,
     {"Çok fazla hatalı deneme yapıldı!", "Too many attempt!", "¡Muchos intentos!",
      "Zu viele Versuche!", "Je hebt te veel geprobeerd!", "Слишком много попыток!"}},
    {"getYukleniyor",
     getYukleniyor,
     {"Yükleniyor..", "Loading..", "Cargando..", "Wird geladen..", "Bezig met laden..",
      "Загрузка.."}},
    {"getYanlisSifreEmail",
     getYanlisSifreEmail,
     {"Yanlış şifre veya email!", "Wrong password or email", "Correo o contraseña incorrecta",
      "Falsches Passwort oder E-Mail", "Onjuist wachtwoord of e-mailadres",
      "Неправильный адрес электронной почты или пароль"}},
    {"getYuklenemedi",
     getYuklenemedi,
     {"Yüklenemedi. Lütfen tekrar dene!", "Failed! Please try again later",
      "¡Error! Por favor inténtalo más tarde",
      "Fehlgeschlagen!  Bitte versuchen Sie es später noch einmal",
      "Fout! Probeer het later opnieuw", "Произошла ошибка!Пожалуйста, попробуйте еще раз"}},
    {"getAcik", getAcik, {"AÇIK", "ON", "ENCENDIDO", "EIN", "AAN", "ОТКРЫТО"}},
    {"getKapali", getKapali, {"KAPALI", "OFF", "APAGADO", "AUS", "UIT", "ЗАКРЫТО"}},
};

// Turkish is expected here only for names outside the five language scenes; MainDU and MainRU must
// give their own texts, unlike in the four-language test.
TEST(LanguageTextsTest, SixLanguageTextsGiveTurkishToOtherScenes) {
    for (const SceneCase& scene : kScenes) {
        SCOPED_TRACE(std::string("scene \"") + std::string(scene.scene) + "\"");
        for (const SixCase& text : kSixLanguageTexts)
            EXPECT_EQ(text.text(scene.scene), text.expected[scene.sixColumn]) << text.name;
    }
}

using NumberText = std::string (*)(std::string_view scene, int number);

// One call with a number. The same function may fill several rows, because the number, not the
// function, is what varies between them.
struct NumberCase {
    std::string_view name;
    NumberText text;
    // Zero, negative values and the largest 32-bit int are all valid input here; the functions are
    // expected to write them out, not to clamp or refuse them.
    int number;
    // Holds the finished text with the number already in place, since its position depends on the
    // language: 3 gives "3. GÜN HEDİYEN" in Turkish but "DAY 3 REWARD" in English.
    std::string_view expected[6];
};

// The minus sign must stay attached to the digits, as in "DAY -3 REWARD" and "%-3 Discovered", and
// 2147483647 must appear without digit grouping. The percent sign comes before the number in all
// the languages.
constexpr NumberCase kNumberTexts[] = {
    {"getGunHediyen",
     getGunHediyen,
     3,
     {"3. GÜN HEDİYEN", "DAY 3 REWARD", "PREMIO DE DÍA 3", "TAG 3 BELOHNUNG", "DAG 3 BELONING",
      "3. ЕЖЕДНЕВНАЯ НАГРАДА"}},
    {"getGunHediyen",
     getGunHediyen,
     -3,
     {"-3. GÜN HEDİYEN", "DAY -3 REWARD", "PREMIO DE DÍA -3", "TAG -3 BELOHNUNG", "DAG -3 BELONING",
      "-3. ЕЖЕДНЕВНАЯ НАГРАДА"}},
    {"getGunHediyenBuradaOlacak",
     getGunHediyenBuradaOlacak,
     12,
     {"12. gün hediyen yarın burada olacak", "Day 12 reward will be here tomorrow",
      "El premio de Día 12 estará aquí mañana", "Die Belohnung für Tag 12 kommt morgen",
      "De beloning voor dag 12 is morgen", "12. Ежедневная награда будет доступна завтра"}},
    {"getKacinciGun",
     getKacinciGun,
     2147483647,
     {"2147483647. Gün", "Day 2147483647", "DÍA 2147483647", "Tag 2147483647", "DAG 2147483647",
      "2147483647. ДЕНЬ"}},
    {"getKacinciGun", getKacinciGun, 0, {"0. Gün", "Day 0", "DÍA 0", "Tag 0", "DAG 0", "0. ДЕНЬ"}},
    // Dutch and Russian have no text of their own here: the last two columns are Turkish.
    {"getPercentKesfedildi",
     getPercentKesfedildi,
     40,
     {"%40 Keşfedildi", "%40 Discovered", "%40 Descubierto", "%40 Entdeckt", "%40 Keşfedildi",
      "%40 Keşfedildi"}},
    {"getPercentKesfedildi",
     getPercentKesfedildi,
     -3,
     {"%-3 Keşfedildi", "%-3 Discovered", "%-3 Descubierto", "%-3 Entdeckt", "%-3 Keşfedildi",
      "%-3 Keşfedildi"}},
    {"getPercentKesfedildi",
     getPercentKesfedildi,
     2147483647,
     {"%2147483647 Keşfedildi", "%2147483647 Discovered", "%2147483647 Descubierto",
      "%2147483647 Entdeckt", "%2147483647 Keşfedildi", "%2147483647 Keşfedildi"}},
};

// Separate from NumberCase because getInciAda() takes the island as text, so a name works as well
// as a number.
struct IslandCase {
    std::string_view island;
    std::string_view expected[6];
};

// The island is put in as given, whether a number or a name; Dutch and Russian get Turkish.
constexpr IslandCase kIslandTexts[] = {
    {"7", {"7. Ada", "Island 7", "Isla 7", "Insel 7", "7. Ada", "7. Ada"}},
    {"İstanbul",
     {"İstanbul. Ada", "Island İstanbul", "Isla İstanbul", "Insel İstanbul", "İstanbul. Ada",
      "İstanbul. Ada"}},
};

// Uses sixColumn for all rows, including the functions without Dutch and Russian, because those
// rows already repeat the Turkish. MainRU with 40 thus reads column 5 and expects "%40
// Keşfedildi".
TEST(LanguageTextsTest, ComposedTextsWriteTheirNumberOrNameInPlace) {
    for (const SceneCase& scene : kScenes) {
        SCOPED_TRACE(std::string("scene \"") + std::string(scene.scene) + "\"");
        for (const NumberCase& text : kNumberTexts) {
            // The number is streamed as well as the name, since several rows share a function and
            // the name alone would not tell which one failed.
            EXPECT_EQ(text.text(scene.scene, text.number), text.expected[scene.sixColumn])
                << text.name << "(" << text.number << ")";
        }
        for (const IslandCase& text : kIslandTexts) {
            // Called directly, as one function needs no pointer in its table. With "7", MainEN
            // expects "Island 7" and MainDU expects the Turkish "7. Ada".
            EXPECT_EQ(getInciAda(scene.scene, text.island), text.expected[scene.sixColumn])
                << "getInciAda(\"" << text.island << "\")";
        }
    }
}

}  // namespace
}  // namespace lettrail::texts
