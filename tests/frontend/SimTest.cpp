// Runs the lettrail-sim executable on scripts, as a tester or CI would.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameFixture.h"
#include "support/SimRun.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using test::runSim;
using test::SimRun;

// These tests start the simulator through runSim with a command line and sometimes a script text,
// then check the exit status, the raw output and the JSON lines taken from it. The index into
// lines counts printed results, not script lines, because commands that print nothing take no
// slot. The size is therefore asserted before a line is indexed: a fatal assertion ends the test
// instead of reading past the vector. Status 0 stands for a script that ran through or quit, 2 for
// a faulty option or script line. State carries over between runs only where tests pass the same
// --data-dir.
const std::string kAssets = std::string(" --assets ") + LETTRAIL_TEST_DIR + "/scenarios/assets";

TEST(Sim, BasicsScriptPrintsOneJsonObjectPerPrintingCommand) {
    SimRun run =
        runSim("--script " + std::string(LETTRAIL_TEST_DIR) + "/scenarios/basics.sim" + kAssets);
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 5u) << run.out;

    const auto& play = run.lines[0];
    EXPECT_EQ(play["path"], "menu/play");
    EXPECT_EQ(play["text"], "Oyna");
    EXPECT_EQ(play["color"], "#33AA55FF");
    EXPECT_EQ(play["pos"], nlohmann::json::parse("[-200.0, 0.0]"));
    EXPECT_EQ(play["size"], nlohmann::json::parse("[200.0, 80.0]"));
    EXPECT_EQ(play["active"], true);

    const auto& tree = run.lines[1]["tree"];
    EXPECT_EQ(tree["name"], "menu");
    // The tree lists inactive objects too, so a script can find a hidden one and see its flag.
    EXPECT_EQ(tree["children"][1]["name"], "hidden");
    EXPECT_EQ(tree["children"][1]["active"], false);
    // JSON arrays compare in order, so this pins the sequence of the parts as well as their names.
    EXPECT_EQ(tree["children"][0]["parts"],
              nlohmann::json::parse(R"(["rect","text","image","button"])"));

    EXPECT_EQ(run.lines[2]["currentLevelNoEN"], 4);
    EXPECT_EQ(run.lines[2]["nickname"], " Ayşe  Öz ") << "the rest of the line, blanks included";

    // Nothing registered the operation yet: the click arrives and says so.
    const auto& log = run.lines[3]["log"];
    ASSERT_TRUE(log.is_array());
    // Only this entry has to be present; other messages in the log don't fail the test.
    EXPECT_NE(
        std::find(log.begin(), log.end(), "Button: no operation \"GameButtonManager.startGame\""),
        log.end());
    EXPECT_EQ(run.lines[4]["scene"], "SimDemo");
}

// The two runs share nothing but the directory. The second prints the store, deletes one key and
// prints again, so its two lines differ by exactly gamelangSet.
TEST(Sim, StoresPersistInTheDataDirectoryAcrossRuns) {
    test::TempDir data;
    SimRun first =
        runSim("--data-dir " + data.path(), "pref int gamelangSet 3\npref str gamelang EN\n");
    ASSERT_EQ(first.status, 0) << first.out;
    SimRun second = runSim("--data-dir " + data.path(), "prefs\npref del gamelangSet\nprefs\n");
    ASSERT_EQ(second.status, 0) << second.out;
    ASSERT_EQ(second.lines.size(), 2u);
    // Whole objects are compared, so a key the simulator added by itself would fail here too. The
    // order of keys doesn't matter, but the types do: 3 must come back as a number and not as the
    // text "3".
    EXPECT_EQ(second.lines[0], nlohmann::json::parse(R"({"gamelang": "EN", "gamelangSet": 3})"));
    EXPECT_EQ(second.lines[1], nlohmann::json::parse(R"({"gamelang": "EN"})"));
}

// One row of the table below: what labels a failure, script is the text to run, and message is a
// part of the output to look for, not the whole of it. The pointers refer to string literals,
// which outlive the test.
struct BadScript {
    const char* what;
    const char* script;
    const char* message;
};

TEST(Sim, FaultyLinesEndTheRunWithStatus2NamingTheLine) {
    const BadScript cases[] = {
        {"unknown command", "# fine\n\njump 3\n", "line 3: unknown command \"jump\""},
        {"bad wait", "wait soon\n", "line 1: not a number of seconds"},
        {"negative frames", "frames -2\n", "line 1: not a number of frames"},
        {"missing path", "scene SimDemo\nget menu/nothing\n",
         "line 2: no object at \"menu/nothing\""},
        {"inactive button", "scene SimDemo\nclick menu/hidden\n",
         "line 2: button \"menu/hidden\" is not active"},
        {"not a button", "scene SimDemo\nclick menu\n", "line 2: \"menu\" is not a button"},
        {"no bound button", "scene SimDemo\npress Nobody.op\n",
         "line 2: no active button is bound"},
        {"unknown scene", "scene Atlantis\n", "line 1: asset not found: scenes/Atlantis.json"},
        {"bad int", "pref int k 99999999999\n", "line 1: not a 32-bit integer"},
        {"bad key", "key space\n", "line 1: expected back, enter or backspace"},
        {"bad date", "now 2026-02-30T10:00\n", "line 1: not a date-time"},
        {"get before scene", "get a\n", "line 1: no scene is loaded"},
    };
    // A fresh simulator runs for each row, and EXPECT rather than ASSERT lets the remaining rows
    // run after one fails.
    for (const BadScript& c : cases) {
        SimRun run = runSim(kAssets, c.script);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
    }
}

// Plays the first level from the menu to its only word. Four commands print, in this order: state,
// level, board and state again. The trail goes down on box 00, over 01 and 02, and ends with up;
// box 01 is given by its full path and the others by bare name, so both spellings are exercised.
TEST(Sim, PlaysALevelHeadlessAndReportsTheGameState) {
    test::TempDir assets;
    assets.write("dataTR.json", test::levelFile(test::smallCatalog(2, 3)));
    const std::string box = "Canvas/gameArea/board/spawnarea/";
    SimRun run = runSim("--assets " + assets.path(),
                        "scene Main\nstate\nlevel\npress GameButtonManager.startGame\nwait 3\n"
                        "board\ndown 00\nenter " +
                            box + "01\nenter 02\nup\nstate\n");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 4u) << run.out;
    const auto& before = run.lines[0];
    // Only the presence of these keys is checked here; the lines below pin the values that are
    // fixed for this catalog.
    for (const char* key :
         {"scene", "lang", "currentIslandNo", "currentLevelNo", "currentLevelIndex", "diamonds",
          "sessionStart", "gamefinished", "actionAllowed", "catText", "wordCount", "islandCount",
          "levelCount", "currentWords"}) {
        EXPECT_TRUE(before.contains(key)) << key;
    }
    EXPECT_EQ(before["scene"], "Main");
    EXPECT_EQ(before["lang"], "TR");
    EXPECT_EQ(before["diamonds"], 250);
    EXPECT_EQ(before["islandCount"], 2);
    EXPECT_EQ(before["levelCount"], 3);
    EXPECT_EQ(before["actionAllowed"], false);
    EXPECT_EQ(before["pin"], "0");
    EXPECT_EQ(before["nextKind"], "step");
    EXPECT_EQ(before["balanceLabels"], nlohmann::json::parse(R"(["250","250","250"])"));
    EXPECT_EQ(before["panels"], nlohmann::json::parse(R"(["menuArea"])"));

    const auto& level = run.lines[1]["level"];
    EXPECT_EQ(level["id"], 1000);
    EXPECT_EQ(level["kelimeCount"], 1);
    EXPECT_EQ(level["levelarea"]["theGrid"], nlohmann::json::parse(R"([["K","E","D"]])"));
    EXPECT_EQ(level["levelarea"]["lettrails"][0]["soru"], "Miyavlar");

    const auto& boxes = run.lines[2]["boxes"];
    // One box for each letter of the single grid row K, E, D.
    ASSERT_EQ(boxes.size(), 3u) << run.out;
    EXPECT_EQ(boxes[0]["letter"], "K");
    EXPECT_EQ(boxes[0]["color"], "#FFFFFFFF");
    EXPECT_EQ(boxes[0]["size"].size(), 2u);

    const auto& after = run.lines[3];
    // 1 of 6 words is 16.67 percent, which is shown rounded to 17, with the percent sign in front.
    EXPECT_EQ(after["progressPercent"], "%17") << "1 of the 1 + 2 + 3 words of the set";
    EXPECT_EQ(after["currentWords"], nlohmann::json::array()) << run.out;
    EXPECT_EQ(after["catText"], "Miyavlar");
    EXPECT_EQ(after["wordCount"], "Kelime Sayısı: 0");
    // The second state is printed straight after up with no wait between, so the game area is
    // still the one panel listed although the word list is already empty.
    EXPECT_EQ(after["panels"], nlohmann::json::parse(R"(["gameArea"])"));
}

TEST(Sim, LabelsAreReportedAsTheWindowLaysThemOut) {
    test::TempDir assets;
    LevelCatalog catalog = test::smallCatalog(1, 3);
    // The level keeps its grid as JSON text, so changing a clue means parsing it, editing the copy
    // and writing it back; editing grid alone would leave the catalog as it was. Islands are keyed
    // from 1 while the levels inside one are indexed from 0.
    TheGrid grid = LevelFileCodec::parseGrid(catalog[1][0].levelarea).value();
    const std::string clue = "Bei Ebbe läuft man hier an der Nordsee";
    grid.lettrails[0].soru = clue;
    catalog[1][0].levelarea = LevelFileCodec::gridJson(grid);
    assets.write("dataTR.json", test::levelFile(catalog));
    SimRun run = runSim("--assets " + assets.path(),
                        "scene Main\npress GameButtonManager.startGame\nwait 3\n"
                        "labels Canvas/gameArea/catText\nlabels Canvas/panels\nlabels\n");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 3u) << run.out;
    const auto& labels = run.lines[0]["labels"];
    ASSERT_EQ(labels.size(), 1u) << run.out;
    const auto& header = labels[0];
    EXPECT_EQ(header["path"], "Canvas/gameArea/catText");
    EXPECT_EQ(header["text"], clue);
    EXPECT_EQ(header["fits"], true);
    // Too long for one line at its size: whole words on two lines, at most at its size.
    ASSERT_EQ(header["lines"].size(), 2u) << header;
    // Joining the lines with one blank must give back the clue, so a cut word, a lost letter or a
    // hyphen added at the break would fail.
    EXPECT_EQ(header["lines"][0].get<std::string>() + " " + header["lines"][1].get<std::string>(),
              clue);
    EXPECT_LE(header["shownSize"].get<float>(), header["size"].get<float>());
    EXPECT_EQ(header["minSize"], 30) << "the header's own minimum, from the scene";
    EXPECT_GE(header["shownSize"].get<float>(), header["minSize"].get<float>());
    // The first element is compared with the first and the second with the second, so the laid-out
    // text must fit its box in both directions.
    EXPECT_LE(header["extent"][0].get<float>(), header["box"][0].get<float>());
    EXPECT_LE(header["extent"][1].get<float>(), header["box"][1].get<float>());
    // Hidden panels show no labels; the whole scene shows the board's.
    EXPECT_EQ(run.lines[1]["labels"], nlohmann::json::array()) << run.out;
    EXPECT_GT(run.lines[2]["labels"].size(), 3u) << run.out;
}

// Faulty options share status 2 with faulty scripts, so the message is what tells them apart. Help
// comes in two forms: the option prints text, the script command one JSON line.
TEST(Sim, CommandLineErrorsAndHelp) {
    SimRun bad = runSim("--seed many");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--seed needs a whole number"), std::string::npos) << bad.out;
    SimRun unknown = runSim("--fast");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("unknown option \"--fast\""), std::string::npos);
    SimRun help = runSim("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"--script", "--data-dir", "--assets", "--server", "--seed",
                             "scene NAME", "pref int KEY VALUE", "now YYYY-MM-DDTHH:MM[:SS]"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    SimRun helpCommand = runSim("", "help\n");
    ASSERT_EQ(helpCommand.lines.size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // first help entry begins with "scene NAME".
    EXPECT_EQ(helpCommand.lines[0]["help"][0].get<std::string>().rfind("scene NAME", 0), 0u);
}

// Builds its own small scene so that the field and its submit operation are known. The last script
// line types into a label on purpose: the run ends with status 2, yet the results printed before
// the fault must still be there.
TEST(Sim, TypesIntoAnInputFieldWithBackspaceAndEnter) {
    test::TempDir assets;
    assets.write("scenes/index.json", R"({"Form": 1})");
    assets.write("scenes/Form.json",
                 R"({"objects": [{"name": "panel", "children": [
                     {"name": "email", "input": {"limit": 20, "submit": "Nobody.send"}}]},
                     {"name": "label", "text": {"value": "x"}}]})");
    SimRun run = runSim("--assets " + assets.path(),
                        "scene Form\ntype panel/email Gülşen Öz\nkey backspace\n"
                        "get panel/email\nkey enter\nlog\ntype label x\n");
    ASSERT_EQ(run.status, 2) << run.out;
    ASSERT_GE(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[0]["input"], "Gülşen Ö") << "the blank kept, one letter removed";
    EXPECT_NE(run.lines[1].dump().find("Nobody.send"), std::string::npos)
        << "Enter called the field's submit operation: " << run.out;
    EXPECT_NE(run.out.find("line 7: \"label\" is not an input field"), std::string::npos)
        << run.out;
}

// The two commands after quitYesMain show that the script really stops: state would add a third
// line, and no-such-command would turn the status into 2.
TEST(Sim, PrintsOpenedLinksAndEndsTheScriptWhenTheAppQuits) {
    test::TempDir data;
    SimRun run = runSim("--data-dir " + data.path(),
                        "scene Main\npress GameButtonManager.openSettings\n"
                        "press GameButtonManager.SendEmail\nkey back\nkey back\n"
                        "press GameButtonManager.quitYesMain\nstate\nno-such-command\n");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[0]["openUrl"],
              "mailto:destek@lettrail.app?subject=Contact%20-%20Lettrail&body=");
    EXPECT_EQ(run.lines[1]["quit"], "the app quit") << "nothing runs after it";

    // A new process on the same directory, so the value can only come from what the first run
    // wrote to disk.
    SimRun again = runSim("--data-dir " + data.path(), "prefs\n");
    ASSERT_EQ(again.lines.size(), 1u) << again.out;
    EXPECT_EQ(again.lines[0]["sessionStart"], 1) << "the stores survive the quit";
}

}  // namespace
}  // namespace lettrail

namespace lettrail {
namespace {

// The scenario prints the state three times: with the video on screen, after it was closed early,
// and after one was watched to the end. Balances are compared with the first state rather than
// with fixed amounts, so the starting balance doesn't matter.
TEST(Sim, ARewardedVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPaysTheStep) {
    SimRun run =
        runSim("--script " + std::string(LETTRAIL_TEST_DIR) + "/scenarios/rewarded-video.sim");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 3u) << run.out;
    const auto& playing = run.lines[0];
    EXPECT_EQ(playing["ads"]["onScreen"], "rewarded");
    EXPECT_EQ(playing["ads"]["currentRequest"], 4);
    EXPECT_EQ(playing["ads"]["consent"], 3) << "the simulator's consent rule does not apply";
    const auto& closed = run.lines[1];
    EXPECT_EQ(closed["diamonds"], playing["diamonds"]);
    // The end-of-set panel is still open after the early close, and the player has not moved on.
    EXPECT_EQ(closed["panels"], nlohmann::json::parse(R"(["gameArea","endSetPanel"])"));
    const auto& watched = run.lines[2];
    EXPECT_EQ(watched["diamonds"].get<int>() - playing["diamonds"].get<int>(), 60);
    EXPECT_EQ(watched["currentLevelNo"], 4);
}

// Prints the state before and after the consent question is answered. Refusing also starts the
// SDK; it is the open question that holds it back.
TEST(Sim, AScriptThatAsksForTheConsentRuleMeetsTheConsentPanel) {
    SimRun run = runSim("--gdpr applies",
                        "scene MainEN\nwait 0.5\nstate\nad nofill banner\n"
                        "press GameButtonManager.consentNo\nwait 0.5\nstate\n"
                        "ad close rewarded\n");
    ASSERT_EQ(run.status, 2) << run.out;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    // Null means not answered yet and differs from 0, the value stored once the answer is no.
    EXPECT_EQ(run.lines[0]["ads"]["consent"], nullptr);
    EXPECT_EQ(run.lines[0]["ads"]["sdkStarted"], false);
    EXPECT_EQ(run.lines[1]["ads"]["consent"], 0);
    EXPECT_EQ(run.lines[1]["ads"]["sdkStarted"], true);
    EXPECT_NE(run.out.find("line 8: no rewarded ad is on screen"), std::string::npos) << run.out;
}

// Tries a press, a click, a pointer and the back key while the question is open, then reads five
// objects in the order of the get commands.
TEST(Sim, NothingBehindTheConsentQuestionAnswersAClickAPressOrAPointerOrTheBackKey) {
    SimRun run = runSim("--gdpr applies",
                        "scene MainEN\nwait 0.5\npress GameButtonManager.themeArea\n"
                        "click Canvas/mainMenu/mapButton\npointer down Canvas/mainMenu/playButton\n"
                        "pointer up\nkey back\nget Canvas/mainMenu\nget Canvas/panels/themesPanel\n"
                        "get Canvas/islandMap\nget Canvas/panels/consentPanel\n"
                        "get Canvas/panels/quitpanelMain\n");
    // Status 0 matters here: the blocked inputs are ignored without ending the script, unlike a
    // click on an inactive button, which stops it with status 2.
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 5u) << run.out;
    EXPECT_EQ(run.lines[0]["shown"], true) << "still the menu";
    EXPECT_EQ(run.lines[1]["shown"], false) << "the Themes button behind the question";
    EXPECT_EQ(run.lines[2]["shown"], false) << "the map button behind it";
    EXPECT_EQ(run.lines[3]["shown"], true) << "the question waits for its answer";
    EXPECT_EQ(run.lines[4]["shown"], false) << "the back key asks nothing under it";
}

}  // namespace
}  // namespace lettrail
