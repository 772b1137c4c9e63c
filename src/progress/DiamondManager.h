#pragma once
// DiamondManager: the only place that changes the diamond balance (PermData::diamonds), and the
// record of which steps of the map have already paid their reward, so that a step replayed
// (after going back a level, or a crash between paying and moving on) never pays twice. The
// balance is stored through its owner, PermData (savePermData, addPermData).
//
// The record is one string per language of "@<island>-<level>@" keywords, kept in the
// preferences under "toplananIsland" (Turkish), "toplananIslandEN", "toplananIslandES" and
// "toplananIslandDE". The language of an operation is the active scene's (GlobalManager::getLang).
//
// Traps:
//  - The balance has no lower bound: decreaseDiamond trusts its caller to have checked. It stops
//    at the int32 limits instead of wrapping round (2147483640 + 30 stays 2147483647).
//  - resetToplananIslands (the game finished) clears only the Turkish and English records;
//    Spanish and German keep theirs, as the game always has.
//  - The keyword carries "@" on both sides so "@1-3@" never matches inside "@11-3@".

#include <cstdint>
#include <string>
#include <string_view>

#include "game/Manager.h"
#include "platform/ObjectHandle.h"
#include "platform/PreferencesStore.h"
#include "platform/Result.h"

namespace lettrail {

class PermData;

class DiamondManager : public Manager {
public:
    static constexpr const char* kName = "DiamondManager";

    explicit DiamondManager(Engine& engine) : Manager(engine, kName) {}

    /// Creation: the three balance labels from the scene and the four records from the store
    /// (a missing key is an empty record).
    void awake() override;

    // --- fields, in declaration order -----------------------------------------------------------
    ObjectHandle gameDiamondBar;   ///< balance label on the game board
    ObjectHandle mainDiamondBar;   ///< balance label of the main menu
    ObjectHandle themeDiamondBar;  ///< balance label of the theme list
    std::string toplananIsland;    ///< Turkish record of paid steps
    std::string toplananIslandEN;
    std::string toplananIslandDE;
    std::string toplananIslandES;

    // --- balance --------------------------------------------------------------------------------
    /// Shows the balance in decimal on the three labels (after PermData::initPermData).
    void initDiamonds();
    /// Adds `val` (may be 0), stores the balance and refreshes the labels. The balance stops at
    /// the largest int32.
    void increaseDiamond(int val);
    /// The same, with `alsoWrite` (what the payment records, such as a claimed gift) landing in
    /// the balance's store transaction: a game killed at any moment has both or neither.
    void increaseDiamond(int val, PreferencesStore::Batch alsoWrite);
    /// Takes `val` off, with no lower bound but the smallest int32; stores the balance and
    /// refreshes the labels.
    void decreaseDiamond(int val);
    /// decreaseDiamond, with `alsoWrite` (what the diamonds bought) stored in the same
    /// transaction as the balance, so a game killed at any moment has paid for all of it or
    /// for none.
    void decreaseDiamond(int val, PreferencesStore::Batch alsoWrite);
    /// `balance` + `delta`, held to the int32 range.
    static int addSaturated(int balance, std::int64_t delta);

    // --- record of paid steps -------------------------------------------------------------------
    /// "@" + island + "-" + level + "@".
    static std::string getKeyword(const std::string& island, const std::string& level);
    /// True when the step is in the record of the scene's language; true as well when the
    /// record cannot be read, so that a doubt never pays.
    bool alreadyToplandi(const std::string& island, const std::string& level);
    /// Adds the step to the record of the scene's language and stores that record; nothing
    /// when it is there already. A failure is one log line.
    void addToplananIsland(const std::string& island, const std::string& level);
    /// alreadyToplandi for PermData's current island and level.
    bool checkCurrentAlreadyToplandi();
    /// addToplananIsland for PermData's current island and level.
    void addCurrentToToplanan();
    /// Records the current step as collected and credits `amount` in one store transaction, so
    /// a game killed at any moment has either both or neither; `alsoWrite` (the position the
    /// step moves the player to) lands in that same transaction. False (nothing paid, nothing
    /// written) when the step was collected before. The labels are left alone: the collect
    /// animation counts them up.
    bool collectCurrentStep(int amount, PreferencesStore::Batch alsoWrite = {});
    /// Empties and stores the Turkish and English records (Spanish and German stay).
    void resetToplananIslands();

    /// The preferences key of a language's record ("TR" -> "toplananIsland").
    static std::string recordKey(std::string_view lang);

private:
    void changeBalance(std::int64_t delta, PreferencesStore::Batch alsoWrite = {});
    Result<std::string*> recordOf(std::string_view lang);
    /// Stores `record` under `key`; an error when the store did not take it.
    Status storeRecord(std::string_view key, const std::string& record);
    std::string sceneLang() const;
    PermData* permData();
    void showBalance(int diamonds);
};

}  // namespace lettrail
