/*
 * Fetches the remote basics, applies them, and downloads a language's level file when its version
 * changed. GetText sends the request and handleBasics takes the answer: it stores it in
 * `remoteData`, checks it, informs the gift manager, copies the tuning values and may call
 * downloadData. handleDownload then passes the text to PermData and records the version last.
 * `remoteData` and `dateOk` belong together: fail() clears both. The URLs are built in awake(), so
 * it has to run before a request is made.
 */
#include "net/NetworkManager.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "progress/GiftManager.h"
#include "progress/PermData.h"

namespace lettrail {

namespace {

const char* boolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

NetworkManager::NetworkManager(Engine& engine) : Manager(engine, kName) {}

void NetworkManager::awake() {
    const ServerSettings& s = engine().config().servers;
    api = s.basicsUrl;
    // Without this test an unset server would give "/lttr/dataTRNEW.json", which is not empty and
    // would get past the check in downloadDataProcess.
    if (!s.levelFileUrl.empty()) {
        data = s.levelFileUrl + "/lttr/dataTRNEW.json";
        data_en = s.levelFileUrl + "/lttr/dataENNEW.json";
        data_es = s.levelFileUrl + "/lttr/dataESNEW.json";
        data_de = s.levelFileUrl + "/lttr/dataDENEW.json";
    }
    if (!s.testLevelFileUrl.empty()) {
        data_test = s.testLevelFileUrl + "/lttr/dataTR2.json";
        data_test_en = s.testLevelFileUrl + "/lttr/dataEN2.json";
        data_test_es = s.testLevelFileUrl + "/lttr/dataES2.json";
        data_test_de = s.testLevelFileUrl + "/lttr/dataDE2.json";
    }
    reportUrl_ = s.reportUrl;
    reportCode_ = s.reportCode;
    // Registered here, before corruptProcess can put the code into a URL.
    engine().log().addSecret(reportCode_);
}

void NetworkManager::start() {
    dateOk = false;
    remoteData.reset();
    if (engine().config().servers.none()) {
        log("NetworkManager: no server configured; nothing is sent, the game plays on its "
            "stored or packaged level files");
    }
    // The values are read when the provider runs, not now, and the version members are left out
    // while there is no PermData.
    engine().addStateProvider(this, [this](nlohmann::json& out) {
        out["dateOk"] = dateOk;
        if (const PermData* p = GlobalManager::peer(&GlobalManager::permData)) {
            out["currentDataVersion"] = p->currentDataVersion;
            out["currentDataENVersion"] = p->currentDataENVersion;
            out["currentDataESVersion"] = p->currentDataESVersion;
            out["currentDataDEVersion"] = p->currentDataDEVersion;
        }
    });
}

bool NetworkManager::isTest() const {
    // Without a GlobalManager the game counts as not being in test mode.
    GlobalManager* g = GlobalManager::instance();
    return g && g->isTest;
}

void NetworkManager::startUp() {
    if (isTest()) return;
    GetText(ACTION_CHECK_MAIN_GIFT_AND_SHOW);
}

void NetworkManager::GetText(int actionCode) {
    if (api.empty()) return;  // said once at scene start
    // The action code is captured by value, so each answer is handled with the code of its own
    // request even when several are under way.
    engine().http().send(
        this, HttpRequest{.url = api + getBasics, .timeoutSeconds = kBasicsTimeout},
        [this, actionCode](HttpResult result) { handleBasics(actionCode, result); });
}

// Every way an answer can be unusable ends in fail(), so a bad answer also discards the previous
// good one. An answer that passes goes on to the gift, the tuning values and the version
// comparison, in that order.
void NetworkManager::handleBasics(int actionCode, const HttpResult& result) {
    if (!result) {
        log("ERR:" + result.error().message);
        fail();
        return;
    }
    const std::string& body = result.value().body;
    try {
        Result<RemoteData> read = RemoteData::read(body);
        if (!read) {
            fail();
            log("Err: " + read.error().message);
            return;
        }
        // Must come before check(), which looks at the stored answer and not at a parameter.
        remoteData = std::move(read).value();
        // Also sets `dateOk`, which check() reads on the next line; swapping the two would judge
        // this answer by the date of an earlier one.
        const DateTime parsed = convertDate(remoteData->systemTime);
        dateOk = check();
        if (!dateOk) {
            fail();
            log("***DATA CORRUPTED! - " + body);
            return;
        }
        // Set only after the check, since fail() empties `remoteData` and there would be nothing
        // to assign to.
        remoteData->currentTime = parsed;
        // Kept by value: the gift and the tuning values may start requests of their own, whose
        // answers replace remoteData, and the version check below belongs to this answer.
        const RemoteData answer = *remoteData;
        GlobalManager* g = GlobalManager::instance();
        if (g && g->giftManager) {
            if (actionCode == ACTION_SAVE_NEXT_MAIN_GIFT_TIME) {
                g->giftManager->setNextMainGifTime();
            } else if (actionCode == ACTION_CHECK_MAIN_GIFT_AND_SHOW) {
                g->giftManager->checkMainGift(answer.currentTime);
            }
        }
        setGameData();
        if (actionCode == ACTION_ONLY_SET_DATA) return;
        // The scene name picks which version pair is compared. Any scene other than the three
        // named below is treated as Turkish.
        const std::string scene = engine().scenes().activeSceneName();
        std::string lang = "TR";
        std::int32_t server = answer.versionTrNew;
        int stored = 0;
        PermData* perm = g ? g->permData : nullptr;
        if (scene == "MainEN") {
            lang = "EN";
            server = answer.versionEn;
            stored = perm ? perm->currentDataENVersion : 0;
        } else if (scene == "MainDE") {
            lang = "DE";
            server = answer.versionDe;
            stored = perm ? perm->currentDataDEVersion : 0;
        } else if (scene == "MainES") {
            lang = "ES";
            server = answer.versionEs;
            stored = perm ? perm->currentDataESVersion : 0;
        } else {
            stored = perm ? perm->currentDataVersion : 0;
        }
        // Tests for a difference, not for a higher number: with 7 stored and 5 on the server the
        // file is downloaded too, so the server can go back to an older file. Without PermData the
        // stored version counts as 0.
        if (server == stored) {
            log("**Data version (" + lang + ") is up to date");
            return;
        }
        log("Yeni version (" + lang + ") bulundu!");
        downloadData(lang, server);
    } catch (const std::exception& e) {
        fail();
        log(std::string("Err: ") + e.what());
    }
}

bool NetworkManager::check() {
    if (!remoteData) {
        log("***DATA IS NULL");
        return false;
    }
    // The Turkish version serves as the sign of a complete answer, whatever language is running:
    // when it is missing it keeps its default, and 0 is refused.
    const bool good = dateOk && remoteData->versionTrNew != 0;
    if (!good) log("--->" + std::to_string(remoteData->versionTrNew) + " " + boolText(dateOk));
    return good;
}

// The returned date alone does not tell success from failure; callers have to look at `dateOk`.
DateTime NetworkManager::convertDate(const std::string& systemTime) {
    std::optional<DateTime> parsed = DateTime::parseDdMmYyyyHhMm(systemTime);
    log((parsed ? "**PARSED :" : "**NOT PARSED :") + systemTime);
    dateOk = parsed.has_value();
    return parsed ? *parsed : *DateTime::from(DateTime::kMinYear, 1, 1);
}

void NetworkManager::setGameData() {
    log("***Game Data is updated!");
    PermData* permData = GlobalManager::peer(&GlobalManager::permData);
    if (!permData || !remoteData) return;
    PermData& p = *permData;
    // Each row pairs a server value with the address of the PermData field it may replace, so a
    // new tuning value needs only a row here.
    const std::pair<std::int32_t, int*> values[] = {
        {remoteData->diamondAdAmount, &p.diamondAdAmount},
        {remoteData->diamondGameGiftVal, &p.diamondGameGiftVal},
        {remoteData->diamondIpucuCost, &p.diamondIpucuCost},
        {remoteData->adFreqInSec, &p.adFreqInSec},
        {remoteData->startAdLevel, &p.startAdLevel},
    };
    // 1 and below are the server's way of saying "keep yours".
    for (const auto& [server, field] : values) {
        // With adFreqInSec at 90 and diamondIpucuCost at 1, the first is replaced and the second
        // keeps the phone's value.
        if (server > 1) *field = server;
    }
    p.savePermData();
}

// Leaves PermData alone, so tuning values and versions taken from earlier answers stay in force.
void NetworkManager::fail() {
    remoteData.reset();
    dateOk = false;
    log("***NETWORK FAILED!");
}

void NetworkManager::downloadData(const std::string& lang, std::optional<std::int32_t> version) {
    log("***S1 Downloading..");
    downloadDataProcess(lang, version);
}

// An unknown language falls through to the Turkish file. handleDownload uses the same fallback
// when it records the version, and the two must agree.
void NetworkManager::downloadDataProcess(const std::string& lang,
                                         std::optional<std::int32_t> version) {
    const bool test = isTest();
    std::string url;
    if (lang == "EN")
        url = test ? data_test_en : data_en;
    else if (lang == "DE")
        url = test ? data_test_de : data_de;
    else if (lang == "ES")
        url = test ? data_test_es : data_es;
    else
        url = test ? data_test : data;
    if (url.empty()) {
        log("ERR:no level-file server configured");
        return;
    }
    log("GETTING DATA:" + url);
    // Language, URL and version are copied into the callback because send() returns before the
    // answer is there and the arguments are references to the caller's strings.
    engine().http().send(
        this,
        HttpRequest{.url = url, .timeoutSeconds = kDownloadTimeout, .maxBodyBytes = kLevelFileCap},
        [this, lang, url, version](HttpResult result) {
            handleDownload(lang, url, version, result);
        });
}

// A failed download only logs and returns. It does not call fail(), so the basics answer stays
// usable, and the unchanged stored version lets a later basics answer ask for the file again.
void NetworkManager::handleDownload(const std::string& lang, const std::string& url,
                                    std::optional<std::int32_t> version, const HttpResult& result) {
    if (!result) {
        log("ERR:" + result.error().message);
        return;
    }
    const std::string& text = result.value().body;
    try {
        // A text of 1000 bytes or less is taken for something other than a level file, such as a
        // short error page, and is logged instead of stored.
        if (text.size() <= 1000) {
            log("*** Data writing is NOT OK  length:" + std::to_string(text.size()) +
                " OK:" + boolText(dateOk) + " " + url);
            log("->" + text);
            return;
        }
        PermData* permData = GlobalManager::peer(&GlobalManager::permData);
        if (!permData) return;
        PermData& p = *permData;
        // Test texts go through their own PermData call and record no version, so the version of
        // the regular file is not disturbed.
        if (isTest()) {
            Status loaded = p.writeDataTest(text, lang);
            if (!loaded) {
                log("Err: " + loaded.error().message);
                return;
            }
            log("*** Data writing is OK" + url);
            return;
        }
        Status stored = p.writeData(text, lang);
        if (!stored) {
            log("Err: " + stored.error().message);
            return;
        }
        // Recorded after the text is stored. The other way round, a refused text would leave the
        // versions equal and the file would not be requested again until the server's number
        // changed.
        if (version) {
            if (lang == "EN")
                p.setCurrentDataENVersion(*version);
            else if (lang == "ES")
                p.setCurrentDataESVersion(*version);
            else if (lang == "DE")
                p.setCurrentDataDEVersion(*version);
            else
                p.setCurrentDataVersion(*version);
        }
        log("*** Data writing is OK" + url);
    } catch (const std::exception& e) {
        log(std::string("Err: ") + e.what());
    }
}

void NetworkManager::informCorrupt(int id) {
    corruptProcess(id);
}

void NetworkManager::corruptProcess(int id) {
    // Checked before the URL is built, as the path alone would make it non-empty.
    if (reportUrl_.empty()) {
        log("ERR:no report server configured");
        return;
    }
    // The code travels in the query; it is a log secret, and this URL is never logged.
    const std::string url =
        reportUrl_ + "/corrupted.jsp?sec=" + reportCode_ + "&id=" + std::to_string(id);
    // The answer is only logged. A report that fails is dropped and touches neither `remoteData`
    // nor `dateOk`.
    engine().http().send(this, HttpRequest{.url = url, .timeoutSeconds = kDownloadTimeout},
                         [this](HttpResult result) {
                             if (!result) {
                                 log("ERR:" + result.error().message);
                                 return;
                             }
                             log("OK - " + result.value().body);
                         });
}

}  // namespace lettrail
