// NetworkManager against a real lettrail-server on a local port, and against a tiny fault server
// for what a good server never does: the basics, the level-file download with its version, the
// action codes and the faulty-level report.

#include "net/NetworkManager.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "LevelFiles.h"
#include "ReportStore.h"
#include "game/GlobalManager.h"
#include "levels/Base64.h"
#include "levels/LevelFileCodec.h"
#include "platform/HttpClient.h"
#include "platform/PreferencesStore.h"
#include "support/FaultServer.h"
#include "support/NetFixture.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::FaultServer;
using test::ServerProcess;

// The tests tell by the number of islands which file is being played: 3 for the packaged one, 4
// for newer, and 5 where a test needs a third file. The version starts at 1 until a download has
// been stored.
class NetworkManagerTest : public test::NetFixture {
protected:
    NetworkManager& net() { return *GlobalManager::instance()->networkManager; }
    // The file a server publishes: four islands, where the packaged one has three.
    const std::string newer = test::levelFile(test::smallCatalog(4, 6));
};

// Four kinds of start on one data folder: a first download, a start that is up to date, and starts
// with a stored version above and below the server's.
TEST_F(NetworkManagerTest, FreshStartDownloadsTheNewerFileStoresItAndRecordsItsVersion) {
    // The fixed clock makes the server's time, and with it the parsed line in the log, known in
    // advance.
    ServerProcess server(json{{"clock", {{"fixed", "05.03.2021 23:00"}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    server.publish("dataTRNEW.json", newer);
    // The expected version is worked out from the published text with the server's own function,
    // so the test holds no number that would change with the file.
    const int version = server::LevelFiles::versionOf(newer);

    bootAt(server.url());
    play("Main");
    frames(4);
    EXPECT_TRUE(net().dateOk);
    EXPECT_TRUE(engine->log().contains("**PARSED :05.03.2021 23:00"));
    EXPECT_TRUE(engine->log().contains("Yeni version (TR) bulundu!"));
    EXPECT_TRUE(
        engine->log().contains("*** Data writing is OK" + server.url("/lttr/dataTRNEW.json")));
    EXPECT_EQ(perm().currentDataVersion, version);
    EXPECT_EQ(engine->prefs().getInt("currentDataVersion"), version);
    EXPECT_EQ(levels().getIslandCount(), 4) << "the download is played at once";
    EXPECT_EQ(perm().currentDataENVersion, 1) << "only the running language";

    // The next start finds it up to date, and plays the stored file with no new download.
    bootAt(server.url());
    // The islands are counted before a frame has run, so the four of them come from the stored
    // file and not from a new answer.
    play("Main");
    EXPECT_EQ(levels().getIslandCount(), 4);
    frames(4);
    EXPECT_TRUE(engine->log().contains("**Data version (TR) is up to date"));
    EXPECT_FALSE(logged("GETTING DATA:"));

    // Publishing a new file is a new version; so is a lower one: the test is inequality.
    for (int stored : {version + 1, version - 1}) {
        // The stored version is changed after the boot and before the scene starts, which is when
        // it has to be in place. With version + 1 stored, a test for a greater number would skip
        // the download and leave that value standing.
        bootAt(server.url());
        engine->prefs().setInt("currentDataVersion", stored);
        play("Main");
        frames(4);
        EXPECT_TRUE(engine->log().contains("Yeni version (TR) bulundu!")) << stored;
        EXPECT_EQ(perm().currentDataVersion, version) << stored;
    }
}

// Both languages have a new file on the server, so the Turkish entries could change if the German
// scene asked for more than its own.
TEST_F(NetworkManagerTest, EachSceneUpdatesItsOwnLanguageOnly) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string german = test::levelFile(test::smallCatalog(5, 3, "DE"));
    server.publish("dataTRNEW.json", newer);
    server.publish("dataDENEW.json", german);
    bootAt(server.url());
    play("MainDE");
    frames(4);
    EXPECT_TRUE(engine->log().contains("Yeni version (DE) bulundu!"));
    EXPECT_EQ(perm().currentDataDEVersion, server::LevelFiles::versionOf(german));
    // Still the starting version, although a newer Turkish file is published as well.
    EXPECT_EQ(perm().currentDataVersion, 1);
    EXPECT_EQ(levels().getIslandCount(), 5);
    EXPECT_TRUE(engine->prefs().hasKey(PermData::pieceKey("DE", 1)));
    EXPECT_FALSE(engine->prefs().hasKey(PermData::pieceKey("TR", 1)));
}

// A basics server of the test's own: answers `answer` for the basics and `file` for downloads.
struct ScriptedServer {
    std::string answer;
    std::string file;
    std::atomic<int> downloads{0};
    std::atomic<int> basicsCalls{0};
    FaultServer http{[this](const httplib::Request& req, httplib::Response& res) {
        if (req.path.rfind("/lttr/", 0) == 0) {
            ++downloads;
            res.set_content(file, "application/json");
            return;
        }
        // Every path outside /lttr/ counts as a call for the basics.
        ++basicsCalls;
        res.set_content(answer, "application/json");
    }};
};

// The time is a parameter so that a test can spoil it alone and leave the version acceptable.
std::string goodAnswer(int versionTrNew, const std::string& time = "10.03.2021 12:00") {
    return json{{"systemTime", time}, {"versionTrNew", versionTrNew}}.dump();
}

// The limits are tried from both sides: 1000 characters fail the length test, 1001 pass it and
// fail as a level file, and a real file is stored. All three starts use one data folder, so each
// one also shows what the one before left behind.
TEST_F(NetworkManagerTest, ALevelFileOfAThousandCharactersIsRefusedAndOneMoreReachesTheStore) {
    ScriptedServer s;
    s.answer = goodAnswer(7);
    s.file = std::string(1000, 'A');
    bootAt(s.http.url());
    play("Main");
    frames(4);
    EXPECT_TRUE(engine->log().contains("*** Data writing is NOT OK  length:1000 OK:True " +
                                       s.http.url("/lttr/dataTRNEW.json")));
    // The basics answer offered 7; the version is recorded after a successful write and not when
    // it is announced.
    EXPECT_EQ(perm().currentDataVersion, 1);

    // 1001 characters pass the length test; garbled, the store refuses them and keeps the old.
    s.file = std::string(1001, 'A');
    const std::string before = engine->prefs().getString(PermData::pieceKey("TR", 1));
    bootAt(s.http.url());
    play("Main");
    frames(4);
    EXPECT_FALSE(logged("*** Data writing is NOT OK"));
    EXPECT_TRUE(logged("Err: "));
    EXPECT_FALSE(logged("*** Data writing is OK"));
    EXPECT_EQ(perm().currentDataVersion, 1) << "no version without a stored file";
    EXPECT_EQ(engine->prefs().getString(PermData::pieceKey("TR", 1)), before);
    EXPECT_EQ(levels().getIslandCount(), 3) << "plays on the file it had";

    // And a good file is stored.
    s.file = newer;
    bootAt(s.http.url());
    play("Main");
    frames(4);
    EXPECT_EQ(perm().currentDataVersion, 7);
    EXPECT_EQ(levels().getIslandCount(), 4);
}

// A good level file whose Base64 is cut into pieces of exactly `pieces` bytes (the JSON padded
// with blanks to fill them) and, when `total` is given, a fourth piece, which the game ignores,
// that fills the whole text to `total` bytes.
std::string levelFileOfPieces(const LevelCatalog& catalog, std::array<std::size_t, 3> pieces,
                              std::size_t total = 0) {
    // Length of the Base64 text over all three pieces, without the separators between them.
    const std::size_t packed = pieces[0] + pieces[1] + pieces[2];
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // a string.
    EXPECT_EQ(packed % 4, 0u) << "Base64 without padding comes in fours";
    std::string jsonText = LevelFileCodec::catalogJson(catalog);
    // Three bytes make four Base64 characters. Pieces of 1048575, 1048575 and 1048574 add up to
    // 3145724, which takes 2359293 bytes of JSON. The blanks after the JSON do not change its
    // meaning, but resize would cut the text if the pieces were too small for the catalog.
    jsonText.resize(packed / 4 * 3, ' ');
    const std::string base = base64::encode(jsonText);
    EXPECT_EQ(base.size(), packed);
    // A cut may fall inside a group of four characters, since 1048575 is no multiple of four. The
    // pieces therefore decode only once they are joined again in order.
    std::string file = base.substr(0, pieces[0]) + "@@@" + base.substr(pieces[0], pieces[1]) +
                       "@@@" + base.substr(pieces[0] + pieces[1]);
    if (total) {
        // The separator needs three more bytes. With a smaller total, the resize below would cut
        // into the separator or the level data instead of filling up.
        EXPECT_GE(total, file.size() + 3);
        file += "@@@";
        file.resize(total, 'x');
    }
    return file;
}

// Sizes around 1 MiB for a single piece and around the cap for the whole file. Either the file is
// stored byte for byte with its version, or neither is.
TEST_F(NetworkManagerTest, ALevelFileUpToTheDownloadCapIsStoredWholeOrNotRecorded) {
    constexpr std::size_t MiB = 1u << 20;
    constexpr std::size_t cap = NetworkManager::kLevelFileCap;
    // Four pieces at the cap: three of Base64 (the last nearly the whole file) and the rest.
    constexpr std::size_t big = (cap - 9) / 4 * 4 - 8;
    // A total of 0 means three pieces and no filler. The last two cases differ by one byte of
    // filler, so the size alone decides between them.
    const struct Case {
        const char* what;
        std::array<std::size_t, 3> pieces;
        std::size_t total;
        bool stored;
    } cases[] = {
        {"pieces of 1 MiB - 1", {MiB - 1, MiB - 1, MiB - 2}, 0, true},
        {"pieces of 1 MiB + 1", {MiB + 1, MiB + 1, MiB + 2}, 0, true},
        {"a whole file at the cap", {4, 4, big}, cap, true},
        {"one byte past the cap", {4, 4, big}, cap + 1, false},
    };
    const LevelCatalog catalog = test::smallCatalog(4, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir phone;
        ScriptedServer s;
        s.answer = goodAnswer(7);
        s.file = levelFileOfPieces(catalog, c.pieces, c.total);
        // Checks the sum above: a file one byte off would test the wrong side of the cap.
        if (c.total) {
            ASSERT_EQ(s.file.size(), c.total);
        }
        // Each case has its own data folder, so a file stored by an earlier case cannot be taken
        // for this one's.
        bootAt(phone, s.http.url());
        play("Main");
        frames(4);
        // One request in either case: the file past the cap is asked for too and fails in the
        // transfer, with no second try.
        ASSERT_EQ(s.downloads, 1);
        const std::vector<std::string> pieces = LevelFileCodec::splitPieces(s.file);
        if (!c.stored) {
            EXPECT_TRUE(logged("ERR:")) << "a body past the cap is a failed download";
            EXPECT_FALSE(logged("*** Data writing is OK"));
            EXPECT_EQ(perm().currentDataVersion, 1);
            EXPECT_FALSE(engine->prefs().hasKey(PermData::pieceKey("TR", 1)));
            EXPECT_EQ(levels().getIslandCount(), 3) << "plays on the packaged file";
            continue;
        }
        EXPECT_TRUE(logged("*** Data writing is OK"));
        EXPECT_FALSE(logged("PreferencesStore: refused"));
        EXPECT_EQ(perm().currentDataVersion, 7);
        EXPECT_EQ(levels().getIslandCount(), 4);
        // The store numbers its pieces from 1 and the vector from 0. A fourth piece, where there
        // is one, is not compared, as it is filler.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(engine->prefs().getString(PermData::pieceKey("TR", i)),
                      pieces[static_cast<std::size_t>(i - 1)])
                << i;
        }
        // Whole in the file: the next start plays it and asks for nothing.
        bootAt(phone, s.http.url());
        play("Main");
        EXPECT_EQ(levels().getIslandCount(), 4);
        frames(4);
        EXPECT_TRUE(engine->log().contains("**Data version (TR) is up to date"));
        EXPECT_EQ(s.downloads, 1);
    }
}

// writeData is called directly here, past the network and its cap, to bring the store a piece it
// refuses.
TEST_F(NetworkManagerTest, AFileTheStoreRefusesFailsToBeWrittenAndTheStoredCopyStays) {
    // No download can bring a piece this large (the cap is below the store's limit); the store
    // still may refuse a batch, and writeData must then say so instead of going on.
    ScriptedServer s;
    s.answer = goodAnswer(7);
    s.file = newer;
    bootAt(s.http.url());
    play("Main");
    frames(4);
    ASSERT_EQ(perm().currentDataVersion, 7);
    // The third piece is the one that will be too large, so its stored copy is the one to watch.
    const std::string before = engine->prefs().getString(PermData::pieceKey("TR", 3));
    const std::size_t third = PreferencesStore::kMaxEntryBytes;
    // The third piece is the store's limit rounded up to a multiple of four, so that the Base64
    // needs no padding: 10 would become 12, and 16 would stay 16. It is thus not below the limit.
    const std::string tooBig =
        levelFileOfPieces(test::smallCatalog(5, 6), {4, 4, (third + 3) / 4 * 4});
    engine->log().takeNew();
    // The catalog offered has five islands, so the count of four further down shows that it did
    // not replace the one in use.
    Status written = perm().writeData(tooBig, "TR");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find("refused"), std::string::npos)
        << written.error().message;
    EXPECT_TRUE(logged("PreferencesStore: refused a batch that stores"));
    EXPECT_EQ(engine->prefs().getString(PermData::pieceKey("TR", 3)), before);
    EXPECT_EQ(levels().getIslandCount(), 4) << "the catalog stays the stored file's";
}

// All cases share the fixture's data folder, so a version or file stored by one of them would also
// show in the next.
TEST_F(NetworkManagerTest, BasicsFaultsLeavePlayGoingAndStoreNothing) {
    struct Case {
        const char* name;
        std::string answer;
        int status;
    };
    // Valid JSON with a good time and version 7, so nothing but its size of more than 1100000
    // bytes can have it refused.
    const std::string huge =
        "{\"systemTime\":\"10.03.2021 12:00\",\"versionTrNew\":7,\"message\":\"" +
        std::string(1100000, 'x') + "\"}";
    // Most answers are spoiled in one place and otherwise offer version 7, so an answer taken by
    // mistake would start a download. In the wrong-kind case the version is the text "7" instead
    // of a number.
    const Case cases[] = {
        {"500", goodAnswer(7), 500},
        {"404", goodAnswer(7), 404},
        {"one-digit day", goodAnswer(7, "5.03.2021 12:00"), 200},
        {"seconds", goodAnswer(7, "05.03.2021 12:00:00"), 200},
        {"no such day", goodAnswer(7, "30.02.2021 12:00"), 200},
        {"no time", json{{"versionTrNew", 7}}.dump(), 200},
        {"versionTrNew 0", goodAnswer(0), 200},
        {"not JSON", "<html>maintenance</html>", 200},
        {"not an object", "[1,2,3]", 200},
        {"wrong kind", json{{"systemTime", "10.03.2021 12:00"}, {"versionTrNew", "7"}}.dump(), 200},
        {"huge body", huge, 200},
    };
    for (const Case& c : cases) {
        std::atomic<int> downloads{0};
        FaultServer server([&](const httplib::Request& req, httplib::Response& res) {
            // Downloads are counted but get the same answer as the basics, as the test expects
            // none to be asked for.
            if (req.path.rfind("/lttr/", 0) == 0) ++downloads;
            res.status = c.status;
            res.set_content(c.answer, "application/json");
        });
        bootAt(server.url());
        engine->prefs().setInt("adFreqInSec", 180);
        play("Main");
        frames(4);
        EXPECT_FALSE(net().dateOk) << c.name;
        EXPECT_FALSE(net().remoteData) << c.name;
        EXPECT_TRUE(engine->log().contains("***NETWORK FAILED!")) << c.name;
        EXPECT_FALSE(logged("***Game Data is updated!")) << c.name;
        EXPECT_EQ(downloads, 0) << c.name;
        EXPECT_EQ(perm().currentDataVersion, 1) << c.name;
        EXPECT_EQ(levels().getIslandCount(), 3) << c.name;
        EXPECT_TRUE(engine->invokeOperation("GameButtonManager.startGame")) << c.name;
        seconds(3);
        EXPECT_FALSE(GlobalManager::instance()->board->currentWords.empty()) << c.name;
    }
}

TEST_F(NetworkManagerTest, ServerDownOrTooSlowIsAFailure) {
    int closedPort = 0;
    {
        // The server lives just long enough to be given a port; after the block nothing listens on
        // it.
        FaultServer gone([](const httplib::Request&, httplib::Response&) {});
        closedPort = gone.port();
    }
    bootAt("http://127.0.0.1:" + std::to_string(closedPort));
    play("Main");
    frames(3);
    EXPECT_TRUE(logged("ERR:"));
    EXPECT_TRUE(engine->log().contains("***NETWORK FAILED!"));
    EXPECT_FALSE(net().dateOk);

    // Slower than the basics may take (here the frame's cap, made short): a time-out, and the
    // game went on meanwhile.
    lockstepCapSeconds = 0.4;
    FaultServer slow([](const httplib::Request&, httplib::Response& res) {
        // The answer itself is good but takes 900 ms, more than twice the 0.4 s allowed, so
        // lateness is its one fault.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        res.set_content(goodAnswer(7), "application/json");
    });
    bootAt(slow.url());
    play("Main");
    frames(3);
    EXPECT_TRUE(logged("ERR:Operation timed out")) << engine->log().lines().back();
    EXPECT_FALSE(net().dateOk);
}

// A value counts from 2 upwards: 2 and 35 are taken, while 1, 0 and -4 leave what was there
// before.
TEST_F(NetworkManagerTest, TuningValuesAboveOneAreTakenAndTheActionCodesChooseTheSteps) {
    ScriptedServer s;
    s.file = newer;
    s.answer = json{
        {"systemTime", "10.03.2021 12:00"},
        {"versionTrNew", 7},
        {"adFreqInSec", 1},
        {"startAdLevel", 2},
        {"diamondAdAmount", 0},
        {"diamondIpucuCost", 35},
        {"diamondGameGiftVal",
         -4}}.dump();
    bootAt(s.http.url());
    play("Main");
    PermData& p = perm();
    // Read before a frame has run, so these are the values from before the server's answer.
    const int adAmount = p.diamondAdAmount, giftVal = p.diamondGameGiftVal;
    // Start-up already sent action 1; wait for its chain before trying the others alone.
    frames(4);
    EXPECT_EQ(p.adFreqInSec, 180) << "1 is ignored";
    EXPECT_EQ(p.startAdLevel, 2) << "2 is taken";
    EXPECT_EQ(p.diamondIpucuCost, 35);
    EXPECT_EQ(p.diamondAdAmount, adAmount);
    EXPECT_EQ(p.diamondGameGiftVal, giftVal);
    EXPECT_EQ(engine->prefs().getInt("startAdLevel"), 2);
    EXPECT_EQ(s.downloads, 1);

    // Action 2: the values only, no version check even though the versions differ.
    p.setCurrentDataVersion(3);
    engine->log().takeNew();
    net().startProcess(NetworkManager::ACTION_ONLY_SET_DATA);
    frames(3);
    EXPECT_TRUE(engine->log().contains("***Game Data is updated!"));
    // Still the one download from the start, although the stored version is now 3.
    EXPECT_EQ(s.downloads, 1);
    // Action 3 checks the version (and downloads).
    net().startProcess(NetworkManager::ACTION_SAVE_NEXT_MAIN_GIFT_TIME);
    frames(3);
    // The second download puts the version back from 3 to 7.
    EXPECT_EQ(s.downloads, 2);
    EXPECT_EQ(p.currentDataVersion, 7);
}

// A download must keep the version of the answer that started it. If it read the manager's latest
// answer when it ended, the failed second request would have cleared that by then.
TEST_F(NetworkManagerTest, TheVersionComesFromTheAnswerThatAskedForTheDownload) {
    // The first basics answer (the scene start's) is good and starts the download; a second,
    // sent while the download is under way, fails and clears remoteData. The second is sent only
    // once the first has been answered: two requests in flight together reach the server in
    // either order.
    std::atomic<int> basics{0};
    FaultServer server([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path.rfind("/lttr/", 0) == 0) {
            res.set_content(newer, "application/json");
        } else if (basics++ == 0) {
            res.set_content(goodAnswer(42), "application/json");
        } else {
            res.status = 503;
        }
    });
    bootAt(server.url());
    play("Main");
    frames(1);
    // Makes sure that the first answer was given out before the second request is sent; otherwise
    // the 503 could go to the wrong one.
    ASSERT_EQ(basics.load(), 1);
    net().startProcess(NetworkManager::ACTION_ONLY_SET_DATA);
    frames(1);
    EXPECT_FALSE(net().remoteData) << "the second answer failed";
    frames(3);
    // 42 was in the first answer alone, so it must have travelled with the download.
    EXPECT_EQ(perm().currentDataVersion, 42);
    EXPECT_EQ(levels().getIslandCount(), 4);
}

TEST_F(NetworkManagerTest, AReportCarriesTheCodeAndTheLevelAndTheCodeIsNeverLogged) {
    ServerProcess server(json{{"reportCode", "ZX81QL"}});
    ASSERT_GT(server.port(), 0) << server.log();
    // The engine is built by hand because the report code has to be in its settings.
    ServerSettings servers;
    servers.setAll(server.url());
    servers.reportCode = "ZX81QL";
    // Destroyed first, so that two engines are not alive on the same data folder.
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{.overrideAssets = assets.path(),
                                                   .dataDir = data.path(),
                                                   .servers = servers,
                                                   .lockstepNetwork = true},
                                      std::make_unique<SimulatedFrameClock>(),
                                      std::make_unique<SimulatedDeviceClock>());
    GameBootstrap::install(*engine);
    play("Main");
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.startGame"));
    seconds(1);
    // Noted before the report is sent, so the server's store can be searched for the level that
    // was on the board.
    const int id = levels().getCurrentLevelData()->id;
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.informCorrupt"));
    frames(2);
    EXPECT_TRUE(engine->log().contains("OK - OK"));
    EXPECT_EQ(server::ReportStore::count(server.storePath(), id), 1);
    // The whole log is searched, for the code itself and for the text "sec=".
    for (const std::string& line : engine->log().lines()) {
        EXPECT_EQ(line.find("ZX81QL"), std::string::npos) << line;
        EXPECT_EQ(line.find("sec="), std::string::npos) << line;
    }
    // A wrong code is refused by the server and said so in one line.
    bootAt(server.url());
    play("Main");
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.startGame"));
    seconds(1);
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.informCorruptApp"));
    frames(2);
    EXPECT_TRUE(engine->log().contains("ERR:HTTP 403"));
    // The refused report adds nothing to the one already counted for this level.
    EXPECT_EQ(server::ReportStore::count(server.storePath(), id), 1);
}

// A normal start comes first and stores newer with version 7, so there is something that the test
// file could wrongly replace.
TEST_F(NetworkManagerTest, TestModeLoadsTheTestFileWithoutStoringItOrAskingForBasics) {
    ScriptedServer s;
    s.answer = goodAnswer(7);
    s.file = newer;
    bootAt(s.http.url());
    play("Main");
    frames(3);
    // The start has already asked for the basics, so what counts is that the number does not grow.
    const int basicsBefore = s.basicsCalls;
    const std::string stored = engine->prefs().getString(PermData::pieceKey("TR", 1));
    // Five islands, to tell the test file from the four of the stored one.
    s.file = test::levelFile(test::smallCatalog(5, 2));
    GlobalManager::instance()->isTest = true;
    // Outside test mode a start asks for the basics, so the unchanged count below shows that the
    // flag is obeyed.
    net().startUp();
    net().downloadData("TR");
    frames(3);
    EXPECT_EQ(s.basicsCalls, basicsBefore) << "test mode asks for no basics";
    EXPECT_TRUE(engine->log().contains("GETTING DATA:" + s.http.url("/lttr/dataTR2.json")));
    EXPECT_EQ(levels().getIslandCount(), 5) << "the test file is played";
    EXPECT_EQ(engine->prefs().getString(PermData::pieceKey("TR", 1)), stored) << "not stored";
    EXPECT_EQ(perm().currentDataVersion, 7) << "from the normal start; the test file records none";
}

// An empty address stands for no server. The line must come once and not with each request that is
// left out.
TEST_F(NetworkManagerTest, WithoutAServerNothingIsSentAndOneLineSaysSo) {
    bootAt("");
    play("Main");
    frames(3);
    EXPECT_EQ(countLogged("NetworkManager: no server configured; nothing is sent, the game plays "
                          "on its stored or packaged level files"),
              1);
    EXPECT_EQ(engine->http().pending(), 0u);
    EXPECT_FALSE(net().dateOk);
    EXPECT_EQ(levels().getIslandCount(), 3);
}

// No frame runs between the two scenes, so the Turkish request is still open when its scene is
// left.
TEST_F(NetworkManagerTest, LeavingTheSceneAbandonsItsRequests) {
    ScriptedServer s;
    s.answer = goodAnswer(7);
    s.file = newer;
    bootAt(s.http.url());
    play("Main");
    play("MainEN");  // before the Turkish answer arrives
    frames(4);
    EXPECT_FALSE(engine->log().contains("Yeni version (TR) bulundu!"));
    EXPECT_EQ(perm().currentDataVersion, 1);
    // Either line shows that the English scene's own request was answered, so dropping the Turkish
    // one did not take it along.
    EXPECT_TRUE(engine->log().contains("**Data version (EN) is up to date") ||
                logged("Yeni version (EN) bulundu!"));
}

}  // namespace
}  // namespace lettrail
