#pragma once
// LanguageDataProcess: turns the local progress of the four level languages into the progress
// strings of an OrvPlayer and back. A plain object made for one use, holding no state of its own.
//
// Progress strings: level "@" island "@" index "@" claimed-gift key ("7@2@6@5-3-2021", "null"
// for no key). s1data is Turkish, s2data English, s3data German, s4data Spanish.
//
// Restoring is two steps so that a login never half-restores: plan() reads and checks the whole
// record and writes nothing; addTo() puts what the plan applies into one store batch. A progress
// string that is empty or malformed keeps the phone's own progress for its language (a fallback
// to level 1 would erase it); the others still apply.

#include <array>
#include <optional>
#include <string>

#include "net/OrvPlayer.h"
#include "platform/DateTime.h"
#include "platform/PreferencesStore.h"
#include "progress/PermData.h"

namespace lettrail {

struct RemoteData;

class LanguageDataProcess {
public:
    /// The slots in wire order: s1data TR, s2data EN, s3data DE, s4data ES.
    static constexpr std::array<const char*, 4> kLanguages = {"TR", "EN", "DE", "ES"};

    /// What a loaded record restores, checked whole.
    struct Restore {
        /// Per slot of kLanguages: the position to store, or none to keep the phone's.
        std::array<std::optional<PermData::Position>, 4> positions;
        enum class Gift { Keep, Clear, Set };
        Gift gift = Gift::Keep;
        std::string giftKey;  ///< with Gift::Set
    };

    explicit LanguageDataProcess(PermData& perm) : perm_(perm) {}

    /// s1data from the running game's position in memory and the stored claimed-gift key.
    OrvPlayer fillPlayerWithLangData(OrvPlayer player) const;
    /// s1data .. s4data from the stored progress of TR, EN, DE and ES.
    OrvPlayer fillPlayerWithLangDataShort(OrvPlayer player) const;

    /// Reads the record's progress strings and claimed-gift key; logs what it cannot use.
    /// `serverDay` is the server's current time when a good basics answer gave one: the day
    /// marked as claimed when the Turkish string carries no key.
    Restore plan(const OrvPlayer& player, std::optional<DateTime> serverDay) const;
    /// Adds the plan's writes to `batch` and takes the claimed-gift key into PermData.
    void addTo(PreferencesStore::Batch& batch, const Restore& restore) const;
    /// plan() and addTo() for `answer`'s record, written in one transaction; nothing without a
    /// record.
    void processLoadData(const RemoteData& answer, std::optional<DateTime> serverDay) const;

    /// A claimed-gift key as the game writes it: day "-" month "-" year in decimal digits.
    static bool isGiftKey(const std::string& text);

private:
    PermData& perm_;
};

}  // namespace lettrail
