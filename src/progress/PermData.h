#pragma once
// PermData: the in-memory copy of everything kept about the player between runs, backed by the
// preferences store. initPermData() reads every key once; afterwards every operation that
// changes a stored value writes its key before it returns, so the store is always current.
//
// Progress keys (level, island, index, finished flag) carry the language code at the end
// ("currentLevelNoTR"); everything else, the diamond balance included, is shared. The password
// and the two account tokens live in the credential store, never in the preferences store.
//
// The level-file operations (loadIslands, load, loadData2, writeData, writeDataTest) belong here
// too: they fill GlobalManager's LevelBase from the stored pieces or the packaged file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Manager.h"
#include "platform/DateTime.h"
#include "platform/PreferencesStore.h"
#include "platform/Result.h"

namespace lettrail {

class PermData : public Manager {
public:
    static constexpr const char* kName = "PermData";

    explicit PermData(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    int currentLevelNo = 0;
    int currentIslandNo = 0;
    int currentLevelIndex = 0;
    int consent = 0;
    int adFreqInSec = 180;
    int startAdLevel = 1;
    int diamonds = 0;
    int rateus = 0;
    int sounds = 0;
    int currentDataVersion = 0;
    int currentDataENVersion = 0;
    int currentDataDEVersion = 0;
    int currentDataESVersion = 0;
    int sessionStart = 0;
    int gamefinished = 0;
    DateTime interstitialTime;
    bool isInterstitialInit = false;
    /// The same moment as interstitialTime on the engine's steady clock (Engine::time(),
    /// seconds): the interstitial cap counts from it, so a changed device clock moves nothing.
    double interstitialClock = 0;
    std::string accessToken;
    std::string refreshToken;
    std::string password;
    std::string email;
    int diamondAdAmount = 0;
    int diamondIpucuCost = 0;
    int diamondGameGiftVal = 0;
    bool rateUsClicked = false;
    std::optional<std::string> nextMainGiftTime;
    int mainGiftDay = 0;
    std::optional<std::string> claimedGiftKey;

    // --- player state ---------------------------------------------------------------------------
    void initPermData(std::string_view language);
    /// A place in the level catalog: island number and 1-based level number on it.
    struct Position {
        int islandNo = 1;
        int levelNo = 1;
        friend bool operator==(const Position&, const Position&) = default;
    };
    Position position() const { return {currentIslandNo, currentLevelNo}; }

    /// Writes the level, island and index keys of `lang` in one transaction, so a crash never
    /// leaves a position made of two levels. A pending step reward goes in the same write: the
    /// player has moved away from it.
    void saveData(std::string_view lang);
    /// Adds what saveData writes for `to` to `batch`, for a caller whose other changes must land
    /// in the same transaction (a reward paid together with the move it earns).
    static void addPosition(PreferencesStore::Batch& batch, std::string_view lang, Position to);
    /// Takes `to` as the current position after the caller stored it with addPosition; a new
    /// island refreshes the main-menu texts as islandUp does.
    void takePosition(Position to);
    void levelUp(std::string_view language);
    void levelDown(std::string_view language);
    void islandUp(std::string_view language);
    /// What a move to a new island brings besides the position: the menu's island texts and a
    /// theme freed on its checkpoint island (not in test mode). islandUp() calls it; so does the
    /// start of an island that a collected reward already stored.
    void announceIslandMove();
    void islandDown(std::string_view language);
    void setGameFinished(std::string_view lang);
    void increaseAndSaveSessionStarted(int amount);
    void setInterstitialTime();
    void setCurrentDataVersion(int val);
    void setCurrentDataENVersion(int val);
    void setCurrentDataESVersion(int val);
    void setCurrentDataDEVersion(int val);
    void soundSet();
    void checkSoundsCurrentState();
    void setRatedUs();
    bool isConsentResponsed() const;
    void setConsent(int choice);
    void saveUserData();
    /// Writes the diamond balance and the two advert settings in one transaction.
    void savePermData();
    /// Adds what savePermData writes to `batch`, for a caller whose other changes must land in
    /// the same transaction (a step's reward with its record and the move it earns).
    void addPermData(PreferencesStore::Batch& batch) const;
    void saveClaimedGiftKey(const DateTime& day);
    void saveNextMainGiftTime(std::string val);
    void increaseAndSaveMainGiftDay();
    void nextAndSaveMainGiftDay() { increaseAndSaveMainGiftDay(); }
    void resetAndSaveMainGiftDay();
    bool todaysGiftClaimed(const DateTime& date) const;
    bool nextMainGiftTimeExists() const { return nextMainGiftTime.has_value(); }

    /// Moves a position the loaded catalog does not have to the nearest level it has, in memory
    /// only: a catalog that is briefly shorter (a test file, a partial download) must not cut the
    /// stored progress short. The keys follow once the player finishes a level there. Returns true
    /// when it had to move.
    bool fitPositionToCatalog(std::string_view lang);

    // --- account progress strings ---------------------------------------------------------------
    /// The progress string of `lang` from the stored keys: level "@" island "@" index "@" claimed
    /// gift key, "null" for no key ("7@2@6@5-3-2021").
    std::string getLevelData(std::string_view lang) const;
    /// The position a progress string's parts give: none with fewer than three parts. Part 1 is
    /// the level and part 2 the island, each a decimal whole number of 32 bits or else 1 ("12abc"
    /// is 1), at least 1; part 3 is not read (the index is always level - 1), more are ignored.
    static std::optional<Position> progressOf(const std::vector<std::string>& parts);
    /// Writes the position of `parts` under `lang`'s keys; an error (nothing written) when the
    /// parts give none. The fields in memory are not touched: a restart reads the keys.
    Status saveData(const std::vector<std::string>& parts, std::string_view lang);
    /// "" and "null" are the texts of no claimed-gift key.
    static bool isNoGiftKey(std::string_view key) { return key.empty() || key == "null"; }

    // --- a step reward left open ----------------------------------------------------------------
    /// The player left the board with the reward of the current step not yet collected: stored
    /// under "pendingStep" + lang as the step's collected-step entry ("@3-9@"), so a restart
    /// keeps it. Any later position write (saveData, addPosition) removes it.
    void setPendingStep(std::string_view lang);
    /// True when the pending step is the current position's.
    bool hasPendingStep(std::string_view lang) const;
    void clearPendingStep(std::string_view lang);
    static std::string pendingStepKey(std::string_view lang);

    // --- level files ----------------------------------------------------------------------------
    Status loadIslands(std::string_view lang) { return load(lang); }
    Status load(std::string_view lang) { return load(lang, std::nullopt); }
    /// Loads from `data` (the three pieces already joined) when given, else from the store or
    /// the packaged file. Every level is validated (LevelValidation) unless the file carries the
    /// fingerprint of an earlier check (a stored file the one writeData() recorded, a packaged
    /// file the one the build recorded, PackagedLevelFiles.h); such a file's islands are read
    /// as the queries ask for them. A stored file checked now gets its fingerprint brought up to
    /// date. A given or stored text that fails falls back to the packaged file with one log line.
    /// Fails only when the packaged file cannot be read, decoded or validated; such a file is
    /// remembered by its path for the rest of the run and not read again, as stored pieces found
    /// faulty are by their fingerprint (changed pieces are checked afresh). Stored pieces that
    /// could not be used, and a load that ends with nothing, forget the stored version
    /// (forgetDataVersion) so that the file is downloaded again.
    Status load(std::string_view lang, std::optional<std::string> data);
    /// The packaged file's pieces 1..3 joined; an error when it is missing or has fewer pieces.
    Result<std::string> loadData2(const std::string& fileName) const;
    Status writeData(std::string_view data);
    /// Stores a downloaded level file after checking that it decodes into valid levels
    /// (LevelValidation; one faulty level refuses the file) of `lang` (a level naming another
    /// language refuses it), with the fingerprint of that check; a text that does not is refused
    /// and the stored copy stays.
    Status writeData(std::string_view data, std::string_view lang);
    Status writeDataTest(std::string_view data, std::string_view lang);

    /// The level-file version of a language whose stored file could not be used: no basics
    /// answer that counts carries it for Turkish, and a language the server has no file for
    /// (version 0) asks for none.
    static constexpr int kNoDataVersion = 0;
    /// Records that `lang` has no stored level file of any version (its stored pieces failed, or
    /// nothing could be loaded at all): field and key become kNoDataVersion, so the next basics
    /// answer downloads the file. One log line when it changes something.
    void forgetDataVersion(std::string_view lang);

    /// The three preferences keys of a language's level file.
    static std::string pieceKey(std::string_view lang, int piece);
    /// The key of the fingerprint writeData() records with the pieces it checked, so that the
    /// next start takes them without checking every level again.
    static std::string validKey(std::string_view lang);

private:
    void write(std::string_view key, int value);
};

}  // namespace lettrail
