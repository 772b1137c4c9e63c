// The network fault matrix: every way a server or the road to it can fail, against each request
// that meets it (the basics, the level-file download, a login). Whatever the fault, play goes on,
// the stored level file and its version stay byte for byte, and one log line tells the outcome.
// The trickle waits out the basics' real 5 s time-out once; every other case answers at once.

#include <atomic>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "net/GameDataNetwork.h"
#include "net/NetworkManager.h"
#include "platform/CredentialStore.h"
#include "platform/PreferencesStore.h"
#include "support/FaultServer.h"
#include "support/NetFixture.h"
#include "support/RawServer.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using nlohmann::json;
using test::FaultServer;
using test::RawServer;

// Which of the game's requests meets the fault. bootWith swaps that one URL, and the test picks
// the matching column of its case table as the expected log line.
enum class Target { Basics, Download, Account };

// A kind with no case of its own in FaultyEnd's switch goes to the default server, whose last
// branch serves the EN level file. A new kind therefore needs its own branch, or it acts as
// ForeignFile.
enum class Kind {
    Refused,
    ResetMidBody,
    Trickle,
    RedirectElsewhere,
    Status500,
    Garbage,
    Body20MB,
    Body20MBUnannounced,
    TruncatedFile,
    ForeignFile,
    SelfSignedTls
};

// The version is what makes an accepted answer visible: with 7 stored, an answer that says 8 would
// start a download.
std::string basicsAnswer(int versionTrNew) {
    return json{{"systemTime", "10.03.2021 12:00"}, {"versionTrNew", versionTrNew}}.dump();
}

// One faulty end of the road: a server (or a closed port) whose URL replaces one server's.
class FaultyEnd {
public:
    // goodFile is the body a working server would have sent. Several faults send it unchanged, so
    // that the fault itself, and not the content, has to cause the refusal.
    FaultyEnd(Kind kind, const std::string& goodFile) {
        switch (kind) {
            case Kind::Refused: {
                // A port that was just free and is closed again: nothing listens there.
                FaultServer gone([](const httplib::Request&, httplib::Response&) {});
                // The URL is copied out before gone is destroyed at the end of this block. The
                // return then skips the last line of the constructor, which would go through a
                // null http_.
                url_ = gone.url();
                return;
            }
            case Kind::ResetMidBody:
                raw_ = std::make_unique<RawServer>(RawServer::Fault::ResetMidBody);
                break;
            case Kind::Trickle:
                raw_ = std::make_unique<RawServer>(RawServer::Fault::Trickle);
                break;
            case Kind::SelfSignedTls:
                raw_ = std::make_unique<RawServer>(RawServer::Fault::SelfSignedTls);
                break;
            case Kind::Body20MBUnannounced:
                // Chunked, with no length ahead: the cap must end it as the bytes arrive.
                http_ = std::make_unique<FaultServer>(
                    [](const httplib::Request&, httplib::Response& res) {
                        res.set_chunked_content_provider(
                            "application/json", [](std::size_t offset, httplib::DataSink& sink) {
                                // offset counts the bytes already written. With chunks of 1 MiB
                                // the body ends after 20 writes, at 20971520 bytes, unless the
                                // client hangs up first and write returns false.
                                if (offset >= (20u << 20)) {
                                    sink.done();
                                    return true;
                                }
                                const std::string chunk(1u << 20, 'A');
                                return sink.write(chunk.data(), chunk.size());
                            });
                    });
                break;
            case Kind::RedirectElsewhere:
                // "localhost" is another host than the "127.0.0.1" asked; it would answer well.
                elsewhere_ = std::make_unique<FaultServer>(
                    [this, goodFile](const httplib::Request&, httplib::Response& res) {
                        ++elsewhereHits_;
                        res.set_content(goodFile, "application/json");
                    });
                http_ = std::make_unique<FaultServer>(
                    [this](const httplib::Request& req, httplib::Response& res) {
                        // set_redirect answers with status 302 by default, which is the number the
                        // expected log lines carry.
                        res.set_redirect("http://localhost:" + std::to_string(elsewhere_->port()) +
                                         req.path);
                    });
                break;
            default:
                http_ = std::make_unique<FaultServer>([kind, goodFile](const httplib::Request&,
                                                                       httplib::Response& res) {
                    // The body is the good one, so a client that overlooked the status would take
                    // it and the checks on the stored file or version would show it.
                    if (kind == Kind::Status500) {
                        res.status = 500;
                        res.set_content(goodFile, "application/json");
                    } else if (kind == Kind::Garbage) {
                        // The 3000 filler characters lift the page over the download's minimum
                        // length of more than 1000 characters. It so reaches the level-file check,
                        // which finds no "@@@" separator and reports 1 piece.
                        res.set_content("<html>maintenance" + std::string(3000, '#') + "</html>",
                                        "application/json");
                    } else if (kind == Kind::Body20MB) {
                        res.set_content(std::string(20u << 20, 'A'), "application/json");
                    } else if (kind == Kind::TruncatedFile) {
                        // Sixty percent of the text, for example 3000 of 5000 characters. The
                        // announced length is that of the cut text, so the transfer itself
                        // succeeds and the content check has to find the damage.
                        res.set_content(goodFile.substr(0, goodFile.size() * 6 / 10),
                                        "application/json");
                    } else {
                        // A well-formed file in the wrong language: it can be refused for its
                        // language alone.
                        res.set_content(test::levelFile(test::smallCatalog(4, 6, "EN")),
                                        "application/json");
                    }
                });
        }
        // Here exactly one of raw_ and http_ is set. For the redirect it is http_, the server that
        // sends the client away, and not elsewhere_.
        url_ = raw_ ? raw_->url() : http_->url();
    }

    const std::string& url() const { return url_; }
    // Null for a closed port and for the faults that a FaultServer plays, so callers test it
    // first.
    const RawServer* raw() const { return raw_.get(); }
    int elsewhereHits() const { return elsewhereHits_; }

private:
    std::string url_;
    std::unique_ptr<RawServer> raw_;
    std::unique_ptr<FaultServer> elsewhere_;
    std::unique_ptr<FaultServer> http_;
    // Atomic because the server's handler raises it on another thread while the test reads it.
    std::atomic<int> elsewhereHits_{0};
};

class NetworkFaultsTest : public test::NetFixture {
protected:
    // Looked up afresh on each call, because bootWith replaces the engine and a kept reference
    // could outlive it.
    NetworkManager& net() { return *GlobalManager::instance()->networkManager; }
    /// A fresh engine on `phone` whose servers are all `good` but the one `target` asks.
    void bootWith(const test::TempDir& phone, const std::string& good,
                  std::optional<Target> target = std::nullopt, const std::string& faulty = "") {
        ServerSettings servers;
        servers.setAll(good);
        // An empty target compares unequal to every value, so a call without one leaves all the
        // servers good.
        if (target == Target::Basics) servers.basicsUrl = faulty;
        if (target == Target::Download) servers.levelFileUrl = faulty;
        if (target == Target::Account) servers.accountUrl = faulty;
        // The old engine must be gone before the new one is built on the same data folder. The
        // assignment alone would construct the new engine while the old one still lived.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{.overrideAssets = assets.path(),
                                                       .dataDir = phone.path(),
                                                       .servers = servers,
                                                       .lockstepNetwork = true},
                                          std::make_unique<SimulatedFrameClock>(),
                                          std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
    }
    /// The stored level file and the versions of all four languages, as the store holds them.
    std::string storedLevelFile() {
        // Read from the preferences and not from PermData's fields, so a write that the fields do
        // not show is noticed too. The JSON object keeps its keys sorted, so two dumps are equal
        // when all the values are.
        json out;
        PreferencesStore& p = engine->prefs();
        for (const char* lang : {"TR", "EN", "ES", "DE"}) {
            for (int i = 1; i <= 3; ++i)
                out[PermData::pieceKey(lang, i)] = p.getString(PermData::pieceKey(lang, i));
            out[PermData::validKey(lang)] = p.getString(PermData::validKey(lang));
        }
        // The Turkish version's key names no language. A version that was never stored is given as
        // -1, which keeps it apart from a stored number.
        for (const char* key : {"currentDataVersion", "currentDataENVersion",
                                "currentDataESVersion", "currentDataDEVersion"})
            out[key] = p.hasKey(key) ? p.getInt(key) : -1;
        return out.dump();
    }
    int countPrefixed(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match at the start of the line only, so this is a prefix test.
        // The bool adds 0 or 1.
        for (const std::string& l : engine->log().lines())
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

// Each case starts the game twice on one data folder: first with good servers, to store version 7,
// then with one faulty end. The second run must leave what the first one stored.
TEST_F(NetworkFaultsTest, EveryFaultLeavesPlayGoingAndTheStoredFileAndVersionAsTheyWere) {
    // The island counts tell the files apart: 4 means the stored file is played, 5 would mean the
    // offered one got in.
    const std::string stored = test::levelFile(test::smallCatalog(4, 6));
    const std::string offered = test::levelFile(test::smallCatalog(5, 6));
    // The good servers: version 7 is stored first; in the faulty run they offer version 8.
    std::atomic<int> version{7};
    std::atomic<int> goodDownloads{0};
    FaultServer good([&](const httplib::Request& req, httplib::Response& res) {
        // Level files are asked for under /lttr/; any other path gets the basics answer.
        if (req.path.rfind("/lttr/", 0) == 0) {
            ++goodDownloads;
            res.set_content(version == 7 ? stored : offered, "application/json");
        } else {
            res.set_content(basicsAnswer(version), "application/json");
        }
    });

    // The one line each outcome logs, by target; null where the fault does not apply.
    struct Case {
        const char* name;
        Kind kind;
        const char* basics;
        const char* download;
        const char* account;
    };
    // The table holds prefixes of log lines. "ERR:" begins the line of a transfer or status that
    // failed, "Err: " that of an answer which arrived with status 200 and was refused for its
    // content.
    const Case cases[] = {
        {"connection refused", Kind::Refused, "ERR:Failed to connect", "ERR:Failed to connect",
         "ERR:Failed to connect"},
        {"reset mid-body", Kind::ResetMidBody, "ERR:Recv failure", "ERR:Recv failure",
         "ERR:Recv failure"},
        {"1 byte/s past the time-out", Kind::Trickle, "ERR:Operation timed out", nullptr, nullptr},
        {"redirect to another host", Kind::RedirectElsewhere, "ERR:HTTP 302", "ERR:HTTP 302",
         "ERR:HTTP 302"},
        {"500", Kind::Status500, "ERR:HTTP 500", "ERR:HTTP 500", "ERR:HTTP 500"},
        {"200 with garbage", Kind::Garbage, "Err: ", "Err: the level text has 1 pieces", "Err: "},
        // The length is announced: libcurl ends the transfer before a byte of the body.
        {"20 MB body", Kind::Body20MB, "ERR:Maximum file size exceeded",
         "ERR:Maximum file size exceeded", "ERR:Maximum file size exceeded"},
        {"20 MB body, unannounced", Kind::Body20MBUnannounced, "ERR:the answer is larger than",
         "ERR:the answer is larger than", "ERR:the answer is larger than"},
        {"truncated level file", Kind::TruncatedFile, nullptr, "Err: ", nullptr},
        {"EN level file served for TR", Kind::ForeignFile, nullptr,
         "Err: refused level file: its levels are in EN", nullptr},
        {"self-signed TLS", Kind::SelfSignedTls, "ERR:SSL certificate problem",
         "ERR:SSL certificate problem", "ERR:SSL certificate problem"},
    };
    for (const Case& c : cases) {
        for (Target target : {Target::Basics, Target::Download, Target::Account}) {
            const char* line = target == Target::Basics     ? c.basics
                               : target == Target::Download ? c.download
                                                            : c.account;
            if (!line) continue;
            SCOPED_TRACE(std::string(c.name) + (target == Target::Basics     ? " / basics"
                                                : target == Target::Download ? " / download"
                                                                             : " / login"));
            test::TempDir phone;
            // Set back for every case, since a download case leaves it at 8.
            version = 7;
            bootWith(phone, good.url());
            play("Main");
            frames(4);
            // Without version 7 and four islands in place, the later comparisons would prove
            // nothing, so the test stops here.
            ASSERT_EQ(perm().currentDataVersion, 7);
            ASSERT_EQ(levels().getIslandCount(), 4);

            // The faulty download is requested only if the good basics server offers a version
            // other than the stored 7. For the other two targets it stays at 7, so that no
            // download of its own changes the version.
            version = target == Target::Download ? 8 : 7;
            // The first run's download was counted as well and must not show in the check below.
            goodDownloads = 0;
            FaultyEnd end(c.kind, target == Target::Download ? offered : basicsAnswer(8));
            bootWith(phone, good.url(), target, end.url());
            // Taken after the second boot and before the scene sends its requests, so it holds
            // what the first run stored.
            const std::string before = storedLevelFile();
            play("Main");
            frames(4);
            std::string state;
            if (target == Target::Account) {
                // Taken after the scene's own requests have had their frames, so a later
                // difference is due to the login.
                state = localState();
                engine->log().takeNew();
                GlobalManager::instance()->gameDataNetwork()->loadPlayerData("a@b.c", "typed-pw-77",
                                                                             true);
                frames(3);
                EXPECT_EQ(localState(), state) << "a failed login changes nothing";
            }
            // Exactly one: a missing line would hide the fault, and a second one would mean it was
            // reported twice.
            EXPECT_EQ(countPrefixed(line), 1) << line << "\n" << engine->log().lines().back();
            if (target == Target::Basics) {
                EXPECT_TRUE(engine->log().contains("***NETWORK FAILED!"));
                EXPECT_FALSE(net().dateOk);
                // The level-file server is good in this case, so a download started on a faulty
                // basics answer would be counted.
                EXPECT_EQ(goodDownloads, 0) << "no download without a good answer";
            }
            EXPECT_FALSE(logged("*** Data writing is OK"));
            EXPECT_EQ(storedLevelFile(), before) << "nothing stored is replaced";
            EXPECT_EQ(perm().currentDataVersion, 7) << "no version is recorded";
            EXPECT_EQ(levels().getIslandCount(), 4) << "plays on the stored file";
            if (end.raw()) {
                EXPECT_EQ(end.raw()->handshakes(), 0) << "the certificate is refused";
            }
            // Trivially 0 for the other kinds; for the redirect it shows that the client stopped
            // at the 302.
            EXPECT_EQ(end.elsewhereHits(), 0) << "a redirect is never followed";

            ASSERT_TRUE(engine->invokeOperation("GameButtonManager.startGame"));
            seconds(2);
            EXPECT_FALSE(GlobalManager::instance()->board->currentWords.empty()) << "play goes on";
        }
    }
}

}  // namespace
}  // namespace lettrail
