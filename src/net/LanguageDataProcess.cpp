/*
 * Converts between the progress kept by PermData and the "@"-joined strings of an OrvPlayer. The
 * two fill methods take a record by value and hand it back with its slots overwritten. In the
 * other direction processLoadData runs plan, then addTo, then writes the batch to the preferences
 * store. addTo also changes the claimed-gift key in PermData's memory, so a caller that uses it
 * directly must write the batch too, or memory and store differ.
 */
#include "net/LanguageDataProcess.h"

#include <vector>

#include "net/RemoteData.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace lettrail {

namespace {

// Keeps empty fields, so "7@2@" gives "7", "2" and ""; only an empty text gives no parts.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find('@', from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

// Returns a reference into `p`, and the order of the cases must match kLanguages.
const std::string& slot(const OrvPlayer& p, std::size_t i) {
    switch (i) {
        case 0:
            return p.s1data;
        case 1:
            return p.s2data;
        case 2:
            return p.s3data;
        default:
            return p.s4data;
    }
}

}  // namespace

// Checks the shape only: three fields of one to four digits. "5-3-2021" ends with two dashes seen
// and four digits counted, while "5--2021" stops at the second dash because no digit precedes it.
bool LanguageDataProcess::isGiftKey(const std::string& text) {
    int fields = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > 4) return false;
        } else if (c == '-' && digits > 0 && fields < 2) {
            ++fields;
            digits = 0;
        } else {
            return false;
        }
    }
    return fields == 2 && digits > 0;
}

OrvPlayer LanguageDataProcess::fillPlayerWithLangData(OrvPlayer player) const {
    const std::string gift = perm_.engine().prefs().getString("claimedGiftKey", "");
    // A missing key still fills the fourth field, so the string splits into four parts when it is
    // read back.
    player.s1data = std::to_string(perm_.currentLevelNo) + "@" +
                    std::to_string(perm_.currentIslandNo) + "@" +
                    std::to_string(perm_.currentLevelIndex) + "@" +
                    (PermData::isNoGiftKey(gift) ? std::string("null") : gift);
    return player;
}

OrvPlayer LanguageDataProcess::fillPlayerWithLangDataShort(OrvPlayer player) const {
    player.s1data = perm_.getLevelData("TR");
    player.s2data = perm_.getLevelData("EN");
    player.s3data = perm_.getLevelData("DE");
    player.s4data = perm_.getLevelData("ES");
    return player;
}

LanguageDataProcess::Restore LanguageDataProcess::plan(const OrvPlayer& player,
                                                       std::optional<DateTime> serverDay) const {
    Log& log = perm_.engine().log();
    Restore r;
    std::vector<std::string> turkish;
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        std::vector<std::string> parts = split(slot(player, i));
        r.positions[i] = PermData::progressOf(parts);
        if (i == 0) {
            if (r.positions[0]) {
                // Stays empty when the Turkish position is unusable, so the gift key of such a
                // string is not looked at and the last branch below decides.
                turkish = parts;
            } else {
                log.write("TR PROCESS HATA : the progress string \"" + slot(player, 0) +
                          "\" has fewer than three fields; the phone's Turkish progress stays");
            }
        }
    }
    // The size test comes first because a string such as "7@2@6" has a position but no element 3.
    if (turkish.size() >= 4 && PermData::isNoGiftKey(turkish[3])) {
        r.gift = Restore::Gift::Clear;
    } else if (turkish.size() >= 4 && isGiftKey(turkish[3])) {
        r.gift = Restore::Gift::Set;
        r.giftKey = turkish[3];
    } else {
        log.write(std::string("OTHER PROCESS HATA : ") +
                  (turkish.size() >= 4 ? "the claimed-gift key is not a day-month-year date"
                                       : "the Turkish progress string has no claimed-gift key"));
        // Today counts as claimed on the server's clock; without it the phone's key stays.
        if (serverDay) {
            r.gift = Restore::Gift::Set;
            r.giftKey = serverDay->dayMonthYearKey();
        }
    }
    return r;
}

void LanguageDataProcess::addTo(PreferencesStore::Batch& batch, const Restore& restore) const {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        // A slot without a position adds nothing to the batch, which leaves that language's stored
        // progress alone.
        if (restore.positions[i])
            PermData::addPosition(batch, kLanguages[i], *restore.positions[i]);
    }
    switch (restore.gift) {
        case Restore::Gift::Keep:
            break;
        case Restore::Gift::Clear:
            batch.deleteKey("claimedGiftKey");
            perm_.claimedGiftKey.reset();
            break;
        case Restore::Gift::Set:
            batch.setString("claimedGiftKey", restore.giftKey);
            perm_.claimedGiftKey = restore.giftKey;
            break;
    }
}

void LanguageDataProcess::processLoadData(const RemoteData& answer,
                                          std::optional<DateTime> serverDay) const {
    if (!answer.orvPlayer) return;
    const Restore restore = plan(*answer.orvPlayer, serverDay);
    PreferencesStore::Batch batch;
    addTo(batch, restore);
    perm_.engine().prefs().write(batch);
}

}  // namespace lettrail
