#pragma once
// GiftManager: the daily diamond gift with its day streak, judged by the server's clock only.
// After a good basics answer (NetworkManager, the check-gift action) checkMainGift decides
// whether to offer today's gift; the claim button pays it.
//
// After a claim on server day D the streak goes on only for a check strictly after D + 1 06:00
// and strictly before D + 2 06:00; exactly 06:00 on D + 1 resets it to day 1, as does any
// moment from D + 2 06:00 on; on day D itself nothing is offered.
//
// Traps:
//  - The claim pays, records the claim day ("claimedGiftKey", no leading zeros), stores the next
//    window ("nextMainGiftTime", with them) and moves the streak, in one store transaction, all
//    from the server time of the offer the player is answering, kept here. A basics answer that
//    fails or arrives between offer and claim can neither let a claim pay without being recorded
//    nor record it under a later day. The save-gift-time answer that follows a claim therefore
//    moves nothing.
//  - A claim pressed twice, or once more for the same day, pays once.
//  - The streak day indexes `mainGiftVals` within its bounds: past the list's end pays the last
//    value, a day below 1 counts as day 1 and is shown as day 1; the day after the largest int
//    is that day again (no wrap to a negative day).
//  - A server clock that goes back must not pay one date twice: while the server date lies one
//    day before the last claimed date nothing is offered. A claimed date further ahead than
//    that is taken as set by a misset clock and forgotten, so it cannot hold the gift back for
//    years.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Manager.h"
#include "platform/DateTime.h"
#include "platform/ObjectHandle.h"
#include "platform/RoutineHandle.h"

namespace lettrail {

class PermData;

class GiftManager : public Manager {
public:
    static constexpr const char* kName = "GiftManager";

    explicit GiftManager(Engine& engine) : Manager(engine, kName) {}
    /// Creation: the panels and labels from the scene's refs, the settings below.
    void awake() override;
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    ObjectHandle diamondArea;      ///< result panel: "diamondval", "title", "subtitle"
    ObjectHandle mainGiftArea;     ///< the offer panel with the claim button
    ObjectHandle mainGiftDayText;  ///< the offer panel's streak-day label
    ObjectHandle giftText;
    bool giftTimerAction = true;
    bool counterActive = false;
    std::vector<int> mainGiftVals;  ///< diamonds of streak day 1, 2, … (scene setting)
    int giftIntervalAsSecs = 0;
    int giftQuestionQLimit = 0;
    int secs = 0;
    int theGiftVal = 0;
    int giftCount = 0;
    RoutineHandle giftTimerCR;

    // --- operations -----------------------------------------------------------------------------
    /// Offers the gift unless today's (by `currentTime`, the server's) was claimed; the streak
    /// goes on or restarts by the stored window.
    void checkMainGift(const DateTime& currentTime);
    /// The offer panel with the streak day.
    void showMainGift();
    /// The claim button: pays the offered day once, shows the result panel, records the claim.
    void applyMainDailyGift();
    /// The save-gift-time answer after a claim: the claim already stored the window, so this
    /// only says so in the log.
    void setNextMainGifTime();
    /// The result panel's close button.
    void closeDiamondArea();

    /// The diamonds of streak day `day`, held to the list (0 for an empty list).
    int giftValue(int day) const;
    /// The start of the next claim window after a claim at `claimed`: the next day at 06:00.
    static DateTime nextWindow(const DateTime& claimed);
    /// The day a claim pays for a stored streak day (below 1 is day 1).
    static int paidDay(int storedDay);
    /// The streak day after `day`, held at the largest int.
    static int dayAfter(int day);
    /// The date of a claimed-gift key ("5-3-2021"), or none.
    static std::optional<DateTime> parseClaimedKey(std::string_view key);
    /// The server time of the offer on screen; none when no offer waits for a claim.
    const std::optional<DateTime>& offerTime() const { return offerTime_; }

private:
    static constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
    /// False while the server date is the day before the last claimed date; forgets a claimed
    /// date further ahead.
    bool claimWindowOpen(PermData& p, const DateTime& currentTime);

    std::optional<DateTime> offerTime_;
};

}  // namespace lettrail
