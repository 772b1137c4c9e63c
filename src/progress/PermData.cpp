#include "progress/PermData.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/LanguageManager.h"
#include "levels/LevelFileCodec.h"
#include "platform/AssetStore.h"
#include "platform/CredentialStore.h"
#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/KeptValues.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "progress/DiamondManager.h"
#include "progress/IslandManager.h"
#include "progress/PackagedLevelFiles.h"
#include "progress/ThemeManager.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

namespace {

// A decoded level file is half a megabyte of JSON: the log keeps its beginning and its size.
constexpr std::size_t kLoggedTextBytes = 200;

// The trusted level file read last, kept for the scenes after: a player going from level to
// level loads the game scene each time, and each load read the whole file again (half a
// millisecond, and some megabytes freed that the allocator then held). Known by the fingerprint
// of the joined pieces, so a file stored since is read afresh.
struct KeptLevelFile {
    // Compared with the fingerprint of the text being loaded; a difference means this entry is
    // passed over and the text is decoded again.
    std::string fingerprint;
    std::string loggedText;
    LazyCatalog catalog;
};
constexpr std::string_view kKeptLevelFile = "PermData.levelFile";

// A level file that failed its check, for the scenes after, which would read and check it again
// at every level and fail the same way: a packaged (or --assets) one known by the path it was
// read from, the stored pieces of a language by their fingerprint.
struct FaultyLevelFile {
    std::string knownBy;
    std::string reason;
};
std::string faultyKey(std::string_view fileName) {
    return "PermData.faulty." + std::string(fileName);
}
std::string faultyStoredKey(std::string_view lang) {
    return "PermData.faultyStored." + std::string(lang);
}

// Gives each language its own value: "currentLevelNo" and "TR" make "currentLevelNoTR". Keys used
// without it, such as "diamonds", are shared by all languages.
std::string key(std::string_view base, std::string_view lang) {
    return std::string(base) + std::string(lang);
}

}  // namespace

void PermData::start() {
    setInterstitialTime();
    // What the last scene stored reaches prefs.db itself, not only its write-ahead log.
    engine().prefs().checkpoint();

    // The settings panel's sound switch.
    engine().registerOperation("PermData.soundSet", this, [this] { soundSet(); });
}

void PermData::write(std::string_view k, int value) {
    engine().prefs().setInt(k, value);
}

// The second argument of each read is what a player with nothing stored gets: island 1, level 1,
// index 0 and 250 diamonds. Calling it again with another language replaces the place with that
// language's own.
void PermData::initPermData(std::string_view language) {
    PreferencesStore& p = engine().prefs();
    CredentialStore& c = engine().credentials();
    diamonds = p.getInt("diamonds", 250);
    consent = p.getInt("consent", 0);
    email = p.getString("email", "");
    gamefinished = p.getInt(key("gamefinished", language), 0);
    currentLevelNo = p.getInt(key("currentLevelNo", language), 1);
    currentIslandNo = p.getInt(key("currentIslandNo", language), 1);
    currentLevelIndex = p.getInt(key("currentLevelIndex", language), 0);
    password = c.get("password", "");
    adFreqInSec = p.getInt("adFreqInSec", 180);
    startAdLevel = p.getInt("startAdLevel", 3);
    diamondGameGiftVal = p.getInt("diamondGameGiftVal", 100);
    diamondAdAmount = p.getInt("diamondAdAmount", 50);
    diamondIpucuCost = p.getInt("diamondIpucuCost", 50);
    sounds = p.getInt("sounds", 1);
    currentDataVersion = p.getInt("currentDataVersion", 1);
    currentDataENVersion = p.getInt("currentDataENVersion", 1);
    currentDataDEVersion = p.getInt("currentDataDEVersion", 1);
    currentDataESVersion = p.getInt("currentDataESVersion", 1);
    sessionStart = p.getInt("sessionStart", 0);
    // Emptied first, because a missing key leaves the field untouched and a second call would
    // otherwise keep the earlier value.
    nextMainGiftTime.reset();
    if (p.hasKey("nextMainGiftTime")) nextMainGiftTime = p.getString("nextMainGiftTime");
    claimedGiftKey.reset();
    // A stored text that isNoGiftKey recognises counts as no gift, the same as a missing key.
    if (p.hasKey("claimedGiftKey") && !isNoGiftKey(p.getString("claimedGiftKey")))
        claimedGiftKey = p.getString("claimedGiftKey");
    rateus = p.getInt("rateus", 0);
    mainGiftDay = p.getInt("mainGiftDay", 1);
}

void PermData::saveData(std::string_view lang) {
    PreferencesStore::Batch batch;
    addPosition(batch, lang, position());
    engine().prefs().write(batch);
    // A finished level is what a player would hate to lose with the log beside prefs.db.
    engine().prefs().checkpoint();
}

// The index is derived from the level number, so the stored pair cannot disagree: level 12 is
// stored with index 11. The pending step goes in the same batch, since its mark belongs to the
// place being left.
void PermData::addPosition(PreferencesStore::Batch& batch, std::string_view lang, Position to) {
    batch.setInt(key("currentLevelNo", lang), to.levelNo)
        .setInt(key("currentIslandNo", lang), to.islandNo)
        .setInt(key("currentLevelIndex", lang), to.levelNo - 1)
        .deleteKey(pendingStepKey(lang));
}

void PermData::takePosition(Position to) {
    engine().prefs().checkpoint();
    const bool newIsland = to.islandNo != currentIslandNo;
    currentIslandNo = to.islandNo;
    currentLevelNo = to.levelNo;
    currentLevelIndex = to.levelNo - 1;
    if (!newIsland) return;
    GlobalManager* g = GlobalManager::instance();
    if (g && g->islandManager) g->islandManager->setMainTexts();
}

std::string PermData::pendingStepKey(std::string_view lang) {
    return key("pendingStep", lang);
}

// The mark is a keyword made from the current island and level rather than a plain flag, which
// ties it to the level the player stands on now.
void PermData::setPendingStep(std::string_view lang) {
    engine().prefs().setString(pendingStepKey(lang),
                               DiamondManager::getKeyword(std::to_string(currentIslandNo),
                                                          std::to_string(currentLevelNo)));
}

// Builds the keyword again from the present place and compares. A mark left from another level
// does not match, so it reads as no pending step even while its key is still stored.
bool PermData::hasPendingStep(std::string_view lang) const {
    const PreferencesStore& p = engine().prefs();
    const std::string k = pendingStepKey(lang);
    return p.hasKey(k) &&
           p.getString(k) == DiamondManager::getKeyword(std::to_string(currentIslandNo),
                                                        std::to_string(currentLevelNo));
}

void PermData::clearPendingStep(std::string_view lang) {
    engine().prefs().deleteKey(pendingStepKey(lang));
}

// Number and index must move by the same amount: saveData stores the index as number minus one,
// and memory has to agree with it.
void PermData::levelUp(std::string_view language) {
    currentLevelNo += 1;
    currentLevelIndex += 1;
    saveData(language);
}

void PermData::levelDown(std::string_view language) {
    currentLevelNo -= 1;
    currentLevelIndex -= 1;
    saveData(language);
}

// Starts the next island at its first level: island 2 level 30 becomes island 3 level 1, index 0.
// The fields are set and stored before the announcement, because the menu texts are worked out
// from the current island.
void PermData::islandUp(std::string_view language) {
    currentIslandNo += 1;
    currentLevelIndex = 0;
    currentLevelNo = 1;
    saveData(language);
    announceIslandMove();
}

// Either manager may be absent from a scene, so each is tested on its own. Themes are not checked
// in test mode, while the menu texts are renewed there too.
void PermData::announceIslandMove() {
    GlobalManager* g = GlobalManager::instance();
    if (g && g->islandManager) g->islandManager->setMainTexts();
    if (g && g->themeManager && !g->isTest) g->themeManager->checkForThemeActivation();
}

// Lands on the first level of the island before, not on its last.
void PermData::islandDown(std::string_view language) {
    currentIslandNo -= 1;
    currentLevelIndex = 0;
    currentLevelNo = 1;
    saveData(language);
}

void PermData::setGameFinished(std::string_view lang) {
    gamefinished = 1;
    write(key("gamefinished", lang), 1);
}

void PermData::increaseAndSaveSessionStarted(int amount) {
    sessionStart += amount;
    write("sessionStart", sessionStart);
}

// Reads the device clock and the engine's time at the same moment, so both mark the same starting
// point. start() calls it, which makes the scene's start the first mark.
void PermData::setInterstitialTime() {
    interstitialTime = engine().deviceClock().now();
    interstitialClock = engine().time();
    isInterstitialInit = true;
}

void PermData::setCurrentDataVersion(int val) {
    currentDataVersion = val;
    write("currentDataVersion", val);
}
void PermData::setCurrentDataENVersion(int val) {
    currentDataENVersion = val;
    write("currentDataENVersion", val);
}
void PermData::setCurrentDataESVersion(int val) {
    currentDataESVersion = val;
    write("currentDataESVersion", val);
}
void PermData::setCurrentDataDEVersion(int val) {
    currentDataDEVersion = val;
    write("currentDataDEVersion", val);
}

// A stored value other than 1 counts as off, so the first toggle turns it to 1.
void PermData::soundSet() {
    sounds = sounds == 1 ? 0 : 1;
    write("sounds", sounds);
    checkSoundsCurrentState();
}

void PermData::checkSoundsCurrentState() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    setLabel(g->soundStateText,
             sounds == 1 ? LanguageManager::getAcik() : LanguageManager::getKapali());
}

void PermData::setRatedUs() {
    rateus = 1;
    write("rateus", 1);
}

// Asks whether the key exists, not what it holds: initPermData reads a missing answer as 0, which
// alone cannot be told from a stored 0.
bool PermData::isConsentResponsed() const {
    return engine().prefs().hasKey("consent");
}

void PermData::setConsent(int choice) {
    consent = choice;
    write("consent", choice);
}

void PermData::saveUserData() {
    CredentialStore& c = engine().credentials();
    c.set("accessToken", accessToken);
    c.set("refreshToken", refreshToken);
    engine().prefs().setString("email", email);
    c.set("password", password);
}

void PermData::savePermData() {
    PreferencesStore::Batch batch;
    addPermData(batch);
    engine().prefs().write(batch);
}

// Only fills the caller's batch, so these values can be written together with others in a single
// write.
void PermData::addPermData(PreferencesStore::Batch& batch) const {
    batch.setInt("adFreqInSec", adFreqInSec)
        .setInt("startAdLevel", startAdLevel)
        .setInt("diamonds", diamonds);
}

// Reads the preferences, not the fields, so it can describe a language other than the loaded one.
// Level comes before island: level 12 of island 3 without a gift gives "12@3@11@null".
std::string PermData::getLevelData(std::string_view lang) const {
    const PreferencesStore& p = engine().prefs();
    const std::string gift = p.getString("claimedGiftKey", "");
    return std::to_string(p.getInt(key("currentLevelNo", lang), 1)) + "@" +
           std::to_string(p.getInt(key("currentIslandNo", lang), 1)) + "@" +
           std::to_string(p.getInt(key("currentLevelIndex", lang), 0)) + "@" +
           (isNoGiftKey(gift) ? std::string("null") : gift);
}

// Takes the fields in getLevelData's order, level first and island second. The third must be
// present but its value is not read, since the index follows from the level: "12", "3", "11" gives
// island 3, level 12.
std::optional<PermData::Position> PermData::progressOf(const std::vector<std::string>& parts) {
    if (parts.size() < 3) return std::nullopt;
    // Whatever is not a usable number becomes 1: an empty text, "12a", a lone "-", a negative or
    // zero value, or one above the 32-bit maximum. A leading plus is accepted, so "+7" is 7.
    auto number = [](const std::string& text) {
        std::size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (i == text.size()) return 1;
        long long value = 0;
        for (std::size_t k = i; k < text.size(); ++k) {
            if (text[k] < '0' || text[k] > '9') return 1;
            value = value * 10 + (text[k] - '0');
            // Tested after each digit, so the value is still small when it is next multiplied by
            // ten and a long run of digits cannot overflow it.
            if (value > std::numeric_limits<std::int32_t>::max()) return 1;
        }
        if (text[0] == '-') value = -value;
        // A position before the first level or island does not exist.
        return value < 1 ? 1 : static_cast<int>(value);
    };
    return Position{.islandNo = number(parts[1]), .levelNo = number(parts[0])};
}

// Writes the place to the preferences only; the fields in memory keep their values until
// initPermData or takePosition changes them. With fewer than three fields nothing is written.
Status PermData::saveData(const std::vector<std::string>& parts, std::string_view lang) {
    std::optional<Position> to = progressOf(parts);
    if (!to) return Status::failure("a progress string needs three fields");
    PreferencesStore::Batch batch;
    addPosition(batch, lang, *to);
    engine().prefs().write(batch);
    return success();
}

void PermData::saveClaimedGiftKey(const DateTime& day) {
    claimedGiftKey = day.dayMonthYearKey();
    engine().prefs().setString("claimedGiftKey", *claimedGiftKey);
}

void PermData::saveNextMainGiftTime(std::string val) {
    nextMainGiftTime = std::move(val);
    // Written from the member, because val has been moved from by now.
    engine().prefs().setString("nextMainGiftTime", *nextMainGiftTime);
}

void PermData::increaseAndSaveMainGiftDay() {
    // Held at the largest day: one more would wrap to a negative day.
    if (mainGiftDay < std::numeric_limits<int>::max()) mainGiftDay += 1;
    write("mainGiftDay", mainGiftDay);
}

void PermData::resetAndSaveMainGiftDay() {
    mainGiftDay = 1;
    write("mainGiftDay", 1);
}

// Compares day keys made by the same function as in saveClaimedGiftKey, so the time of day plays
// no part. The answer comes from the preferences, not from claimedGiftKey.
bool PermData::todaysGiftClaimed(const DateTime& date) const {
    PreferencesStore& p = engine().prefs();
    if (!p.hasKey("claimedGiftKey")) return false;
    return p.getString("claimedGiftKey") == date.dayMonthYearKey();
}

bool PermData::fitPositionToCatalog(std::string_view /*lang*/) {
    GlobalManager* g = GlobalManager::instance();
    // While a level is on the board, the file it started from (a download may have landed).
    if (!g || !g->levelBase || g->levelBase->catalog().empty()) return false;
    const LazyCatalog& catalog = g->levelBase->catalog();
    int island = currentIslandNo;
    if (!catalog.levels(island) || catalog.levels(island)->empty()) {
        int best = 0;
        for (const std::int32_t number : catalog.islandNumbers()) {
            if (catalog.levels(number)->empty()) continue;
            if (best == 0 ||
                std::abs(number - currentIslandNo) < std::abs(best - currentIslandNo)) {
                best = number;
            }
        }
        if (best == 0) return false;
        island = best;
    }
    const int count = static_cast<int>(catalog.levels(island)->size());
    int index = currentLevelIndex;
    if (island != currentIslandNo) index = island < currentIslandNo ? count - 1 : 0;
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    if (island == currentIslandNo && index == currentLevelIndex && currentLevelNo == index + 1) {
        return false;
    }
    log("Position island " + std::to_string(currentIslandNo) + " level " +
        std::to_string(currentLevelNo) + " is not in the level file; moved to island " +
        std::to_string(island) + " level " + std::to_string(index + 1));
    currentIslandNo = island;
    currentLevelIndex = index;
    currentLevelNo = index + 1;
    return true;
}

// --- level files ---------------------------------------------------------------------------------

std::string PermData::pieceKey(std::string_view lang, int piece) {
    return "orvdata_" + std::string(lang) + "_" + std::to_string(piece);
}

// Despite its name the key holds the fingerprint of the stored pieces, not a yes or no.
std::string PermData::validKey(std::string_view lang) {
    return "orvdata_" + std::string(lang) + "_valid";
}

Result<std::string> PermData::loadData2(const std::string& fileName) const {
    auto text = engine().assets().read(fileName);
    if (!text) return Result<std::string>::failure(text.error().message);
    return LevelFileCodec::joinPieces(text.value());
}

Status PermData::load(std::string_view lang, std::optional<std::string> data) {
    GlobalManager* g = GlobalManager::instance();
    LevelBase* levelBase = g ? g->levelBase : nullptr;
    const std::string fileName = "data" + std::string(lang) + ".json";
    const std::string keys[3] = {pieceKey(lang, 1), pieceKey(lang, 2), pieceKey(lang, 3)};
    log(std::string(lang) + " data is loading with dataSource1:" + fileName +
        " prefData:" + keys[0]);

    PreferencesStore& p = engine().prefs();
    KeptValues& keptValues = engine().kept();
    const std::string packagedPath = engine().assets().locate(fileName).value_or(fileName);
    bool packagedKnownFaulty = false;
    const auto readPackaged = [&]() -> Result<std::string> {
        const auto faulty = keptValues.find<FaultyLevelFile>(faultyKey(fileName));
        packagedKnownFaulty = faulty && faulty->knownBy == packagedPath;
        if (packagedKnownFaulty) return Result<std::string>::failure(faulty->reason);
        return loadData2(fileName);
    };

    Result<std::string> text = std::string();
    bool fromStore = false;
    std::string known;  // the fingerprint the text is known by; none for a given text
    const int storedPieces =
        (p.hasKey(keys[0]) ? 1 : 0) + (p.hasKey(keys[1]) ? 1 : 0) + (p.hasKey(keys[2]) ? 1 : 0);
    if (data) {
        text = std::move(*data);
    } else if (storedPieces == 3) {
        text = p.getString(keys[0]) + p.getString(keys[1]) + p.getString(keys[2]);
        fromStore = true;
        known = p.getString(validKey(lang));
    } else {
        text = readPackaged();
        known = packagedLevelFingerprint(fileName);
    }

    // Every level is checked before the catalog is taken, so a level that cannot be played to
    // its end (or would stall the board) never reaches it. A file whose fingerprint says it
    // passed these rules before (a stored one when it was stored, a packaged one when the game
    // was built) is not checked again, and its islands are read as they are asked for.
    bool trusted = false;
    std::string fingerprint;  // of the text last decoded
    const auto decode = [&](Result<std::string> joined,
                            std::string_view knownFingerprint) -> Result<LazyCatalog> {
        if (!joined) return Result<LazyCatalog>::failure(joined.error().message);
        fingerprint = LevelFileCodec::fingerprint(joined.value());
        trusted = !knownFingerprint.empty() && knownFingerprint == fingerprint;
        if (const auto kept = keptValues.find<KeptLevelFile>(kKeptLevelFile);
            trusted && kept && kept->fingerprint == fingerprint) {
            log(kept->loggedText);
            return Result<LazyCatalog>(kept->catalog);
        }
        auto json = LevelFileCodec::decodeText(joined.value());
        // Freed before the catalog is made, so that what the catalog keeps can take its place
        // instead of landing above it: the megabyte blocks of a load then leave the heap whole.
        std::string().swap(joined.value());
        if (!json) return Result<LazyCatalog>::failure(json.error().message);
        const std::string& t = json.value();
        std::string logged =
            t.size() <= kLoggedTextBytes
                ? t
                : t.substr(0, kLoggedTextBytes) + "... (" + std::to_string(t.size()) + " bytes)";
        log(logged);
        auto read = LevelFileCodec::readCatalog(json.value(), trusted);
        if (read && trusted) {
            keptValues.keep(std::string(kKeptLevelFile),
                            std::make_shared<const KeptLevelFile>(
                                KeptLevelFile{fingerprint, std::move(logged), read.value()}));
        }
        return read;
    };

    const bool packagedFirst = !data && !fromStore;
    // Stored pieces this run has found faulty already fail as they did, without a second check.
    std::shared_ptr<const FaultyLevelFile> storedFaulty;
    if (fromStore) {
        storedFaulty = keptValues.find<FaultyLevelFile>(faultyStoredKey(lang));
        if (storedFaulty && storedFaulty->knownBy != LevelFileCodec::fingerprint(text.value()))
            storedFaulty.reset();
    }
    auto catalog = storedFaulty ? Result<LazyCatalog>::failure(storedFaulty->reason)
                                : decode(std::move(text), known);
    if (!catalog && fromStore && !storedFaulty) {
        keptValues.keep(faultyStoredKey(lang),
                        std::make_shared<const FaultyLevelFile>(
                            FaultyLevelFile{fingerprint, catalog.error().message}));
    }
    if (catalog && fromStore && !trusted) {
        // Checked whole just now: a fingerprint left from other rules or from another file is
        // brought up to date, so that the next start trusts the file again.
        p.setString(validKey(lang), fingerprint);
    }
    // Stored pieces that cannot be played (damaged, or not all three) are no file of the version
    // recorded for them: while that version stayed, the good file would never be asked for again.
    if (!data && storedPieces > 0 && !(catalog && fromStore)) forgetDataVersion(lang);
    if (!catalog) {
        if (!packagedFirst) {
            log("DISKTEN OKUYOR ***" + catalog.error().message);
            catalog = decode(readPackaged(), packagedLevelFingerprint(fileName));
        }
        if (!catalog) {
            log("Packaged level file " + fileName + " failed: " + catalog.error().message);
            if (!packagedKnownFaulty) {
                keptValues.keep(faultyKey(fileName),
                                std::make_shared<const FaultyLevelFile>(
                                    FaultyLevelFile{packagedPath, catalog.error().message}));
            }
            // Nothing to play: a download is the way out, whatever version the store names.
            if (!data) forgetDataVersion(lang);
            return Status::failure(fileName + ": " + catalog.error().message);
        }
    }
    if (!levelBase) return Status::failure("the scene has no LevelBase");
    levelBase->data = std::move(catalog).value();
    log("Islands: " + std::to_string(levelBase->data.size()));
    fitPositionToCatalog(lang);
    if (levelBase->data.contains(currentIslandNo)) {
        log("LevelsLeft: " + std::to_string(levelBase->getLevelLeft()));
        if (auto level = levelBase->getLevelData(currentIslandNo, currentLevelIndex)) {
            log("Level: " + level->kategori);
            log("Islands: " + level->levelarea);
        }
    }
    // A file that lands while a level is on the board changes nothing the counters show of
    // that level (it is played on its own file), and the refresh would bring back a report flag
    // the player has just pressed.
    if (g && g->gameButtonManager && !levelBase->boardLevel())
        g->gameButtonManager->refreshLevelIslandTexts();
    return success();
}

void PermData::forgetDataVersion(std::string_view lang) {
    int* field = &currentDataVersion;
    const char* k = "currentDataVersion";
    if (lang == "EN") {
        field = &currentDataENVersion;
        k = "currentDataENVersion";
    } else if (lang == "ES") {
        field = &currentDataESVersion;
        k = "currentDataESVersion";
    } else if (lang == "DE") {
        field = &currentDataDEVersion;
        k = "currentDataDEVersion";
    }
    if (*field == kNoDataVersion && engine().prefs().hasKey(k)) return;
    log("Level file of " + std::string(lang) + " is not usable; its version " +
        std::to_string(*field) + " is forgotten, so the next basics answer downloads it again");
    *field = kNoDataVersion;
    write(k, kNoDataVersion);
}

// Stores the text for the language of the active scene; without a scene, getLang is given an empty
// name.
Status PermData::writeData(std::string_view data) {
    const Scene* scene = engine().scenes().activeScene();
    return writeData(data, GlobalManager::getLang(scene ? scene->name() : ""));
}

Status PermData::writeData(std::string_view data, std::string_view lang) {
    std::vector<std::string> pieces = LevelFileCodec::splitPieces(data);
    if (pieces.size() < 3) {
        return Status::failure("the level text has " + std::to_string(pieces.size()) +
                               " pieces; three are needed");
    }
    // A garbled download must not replace a good stored copy: check it whole first.
    const std::string joined = pieces[0] + pieces[1] + pieces[2];
    auto json = LevelFileCodec::decodeText(joined);
    if (!json) return Status::failure("refused level file: " + json.error().message);
    auto catalog = LevelFileCodec::readCatalog(json.value(), false);
    if (!catalog) return Status::failure("refused level file: " + catalog.error().message);
    // Every level names its language: a file of another (a server's mix-up) would replace this
    // language's levels with words the player did not choose, and its version would keep it.
    for (std::int32_t island : catalog.value().islandNumbers()) {
        for (const LevelData& level : *catalog.value().levels(island)) {
            if (!level.language.empty() && level.language != lang) {
                return Status::failure("refused level file: its levels are in " + level.language +
                                       ", not " + std::string(lang));
            }
        }
    }

    PreferencesStore::Batch batch;
    for (int i = 0; i < 3; ++i)
        batch.setString(pieceKey(lang, i + 1), pieces[static_cast<std::size_t>(i)]);
    batch.setString(validKey(lang), LevelFileCodec::fingerprint(joined));
    // A refused batch stores nothing: the caller must not record the file's version, or the
    // file would never be asked for again.
    if (!engine().prefs().write(batch)) {
        return Status::failure("the preferences store refused the level file (" +
                               std::to_string(data.size()) + " bytes); nothing stored");
    }
    return load(lang);
}

// Loads a text for this run without storing it, so a later load goes back to the stored or
// packaged file. Passing it as data also means the full check, since no fingerprint is known for
// it.
Status PermData::writeDataTest(std::string_view data, std::string_view lang) {
    auto joined = LevelFileCodec::joinPieces(data);
    if (!joined) return Status::failure(joined.error().message);
    return load(lang, std::move(joined).value());
}

}  // namespace lettrail
