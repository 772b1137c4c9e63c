#pragma once
// NetworkManager: keeps the game in step with the maker's server. At every scene start and return
// to the main menu it asks for the remote basics (server time, the level-file versions, tuning
// values); a good answer feeds the daily gift, the stored tuning values and, when the running
// language's version differs from the stored one, a download of that language's level file. It
// also sends the faulty-level reports.
//
// Every request goes through Engine::http(), is never retried and is abandoned with the scene.
// Without a server configured nothing is sent: one log line at scene start, and the game plays on
// its stored or packaged level files.
//
// Traps:
//  - A download records its version only when PermData stored the text (writeData refuses text
//    that does not decode into valid levels of the language asked for, and fails when the store
//    refuses it), and takes the version from the basics answer that asked for it: `remoteData`
//    may have been replaced or cleared by a later answer meanwhile.
//  - The storage row is chosen by the download's language, never by the scene's name.
//  - The report code is registered as a log secret and never written into a line.

#include <cstdint>
#include <optional>
#include <string>

#include "game/Manager.h"
#include "net/RemoteData.h"
#include "platform/DateTime.h"
#include "platform/HttpClient.h"
#include "platform/PreferencesStore.h"

namespace lettrail {

class NetworkManager : public Manager {
public:
    static constexpr const char* kName = "NetworkManager";
    /// Seconds: the basics answer must arrive within this.
    static constexpr double kBasicsTimeout = 5.0;
    /// Seconds: a level file or a report answer must arrive within this.
    static constexpr double kDownloadTimeout = 20.0;
    /// Bytes: a level file larger than this is a failed download. Any file up to it must fit
    /// the preferences store whole, even as a single piece, or it would be lost after download.
    static constexpr std::size_t kLevelFileCap = 16u << 20;
    static_assert(kLevelFileCap + 64 <= PreferencesStore::kMaxEntryBytes);

    explicit NetworkManager(Engine& engine);
    void awake() override;
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    static constexpr std::int32_t ACTION_CHECK_MAIN_GIFT_AND_SHOW = 1;
    static constexpr std::int32_t ACTION_ONLY_SET_DATA = 2;
    static constexpr std::int32_t ACTION_SAVE_NEXT_MAIN_GIFT_TIME = 3;
    std::optional<RemoteData> remoteData;  ///< the last good basics answer
    std::string data, data_en, data_es, data_de;
    std::string data_test, data_test_en, data_test_es, data_test_de;
    std::string getBasics = "/basic/orv/start/get";
    std::string api;  ///< the basics API base URL
    bool dateOk = false;

    // --- operations -----------------------------------------------------------------------------
    /// In test mode nothing; otherwise GetText(ACTION_CHECK_MAIN_GIFT_AND_SHOW).
    void startUp();
    void startProcess(int actionCode) { GetText(actionCode); }
    void saveNextMainGiftTime() { GetText(ACTION_SAVE_NEXT_MAIN_GIFT_TIME); }
    /// Sends the basics request; its answer is handled in a later frame.
    void GetText(int actionCode);
    /// `remoteData` is present, `dateOk` is true and `versionTrNew` is not 0.
    bool check();
    /// Exactly "dd.MM.yyyy HH:mm" (DateTime::parseDdMmYyyyHhMm); sets `dateOk` to whether it
    /// parsed and returns the smallest DateTime (1 January of year 1) when it did not.
    DateTime convertDate(const std::string& systemTime);
    /// Copies each tuning value above 1 into PermData, then PermData::savePermData().
    void setGameData();
    void fail();
    /// Downloads the level file of `lang` (the test file in test mode), with no version to
    /// record: the test-mode start-up's call.
    void downloadData(const std::string& lang) { downloadData(lang, std::nullopt); }
    /// The same, recording `version` for `lang` once the text has been stored.
    void downloadData(const std::string& lang, std::optional<std::int32_t> version);
    /// Sends the faulty-level report of level `id`.
    void informCorrupt(int id);

    /// Handles the answer of a basics request sent with `actionCode` (what GetText's callback
    /// runs; public so that a test can feed an answer no good server sends).
    void handleBasics(int actionCode, const HttpResult& result);

private:
    void downloadDataProcess(const std::string& lang, std::optional<std::int32_t> version);
    void handleDownload(const std::string& lang, const std::string& url,
                        std::optional<std::int32_t> version, const HttpResult& result);
    void corruptProcess(int id);
    bool isTest() const;

    std::string reportUrl_;
    std::string reportCode_;
};

}  // namespace lettrail
