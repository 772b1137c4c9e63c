/*
 * Starts each language's scene and checks that the texts on its objects are in that language and
 * that the matching mark alone is lit in the language panel. Labels are read from the scene's
 * objects, while two strings come straight from static functions of LanguageManager. Those
 * functions are given no language and answer for the scene started last, so the order of the cases
 * matters.
 */
#include "i18n/LanguageManager.h"

#include <nlohmann/json.hpp>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

class Languages : public test::GameFixture {};

TEST_F(Languages, InitLangFillsTheSceneLabelsAndShowsOneMark) {
    struct Case {
        const char* scene;
        const char* mark;
        const char* save;
        const char* yukle;
    } cases[] = {{"Main", "langTR", "Kaydet", "KAYITLI OYUNU YÜKLE"},
                 {"MainEN", "langEN", "Save", "LOAD MY GAME"},
                 {"MainES", "langES", "Guardar", "CARGA MI JUEGO GUARDADO"},
                 {"MainDE", "langDE", "Speichern", "SPIEL\nLADEN"}};
    for (const Case& c : cases) {
        play(c.scene);
        Scene& scene = *engine->scenes().activeScene();
        EXPECT_EQ(text("Canvas/mainMenu/bottomBar/saveButton/kaydet"), c.save) << c.scene;
        EXPECT_EQ(
            text("Canvas/panels/savePanel/Image/enterance/enteranceYukleButton/enteranceAreaYukle"),
            c.yukle)
            << c.scene;
        for (const char* mark : {"langTR", "langEN", "langES", "langDE"}) {
            std::string button = std::string(mark == std::string("langTR")   ? "trButton"
                                             : mark == std::string("langEN") ? "enButton"
                                             : mark == std::string("langES") ? "esButton"
                                                                             : "deButton");
            GameObject* o =
                scene.find("Canvas/panels/languagePanel/languages/" + button + "/" + mark);
            ASSERT_NE(o, nullptr) << mark;
            // Reads the mark's own flag, which does not depend on whether the language panel
            // around it is open.
            EXPECT_EQ(o->activeSelf(), std::string(mark) == c.mark) << c.scene << " " << mark;
        }
        EXPECT_EQ(LanguageManager::getKelimeSayisi().back(), ' ') << c.scene;
    }
    // MainDE was the last scene in the loop, hence the German word.
    EXPECT_EQ(LanguageManager::getPercentKesfedildi(40), "%40 Entdeckt");
}

TEST_F(Languages, EveryLabelOfTheSceneIsFilled) {
    play("MainES");
    const nlohmann::json& refs =
        engine->scenes().activeScene()->settings()["LanguageManager"]["refs"];
    for (auto it = refs.begin(); it != refs.end(); ++it) {
        // Keys that start with "lang" are left out of the text check; rfind() limited to position
        // 0 is a test for a prefix.
        if (it.key().rfind("lang", 0) == 0) continue;
        EXPECT_NE(text(it->get<std::string>()), "") << it.key();
    }
    for (const std::string& line : engine->log().lines()) {
        EXPECT_EQ(line.find("names no object"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace lettrail
