// The date parser: the server's "dd.MM.yyyy HH:mm", the stores' ISO form and the claimed-gift
// key. A date read is a real one and is written back as the text it was read from.

#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/DateTime.h"
#include "progress/GiftManager.h"

using namespace lettrail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    if (const auto d = DateTime::parseDdMmYyyyHhMm(text)) {
        fuzz::check(d->formatDdMmYyyyHhMm() == text, "a server time writes back otherwise");
        fuzz::check(
            DateTime::from(d->year(), d->month(), d->day(), d->hour(), d->minute()).has_value(),
            "a server time read is no real date");
    }
    if (const auto d = DateTime::parseIso(text)) {
        const auto again = DateTime::parseIso(d->formatIso());
        fuzz::check(again && again->formatIso() == d->formatIso(),
                    "an ISO time reads back otherwise");
    }
    if (const auto d = GiftManager::parseClaimedKey(text)) {
        (void)GiftManager::nextWindow(*d);
        (void)d->dayMonthYearKey();
    }
    return 0;
}
