// The network's answers and what a login restores from them: the answer record, the player
// record inside it, its progress strings ("7@2@6@5-3-2021") and the claimed-gift key they carry.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "net/OrvPlayer.h"
#include "net/RemoteData.h"
#include "progress/GiftManager.h"
#include "progress/PermData.h"

using namespace lettrail;

namespace {

// Each input takes two paths. It is read as a whole answer, whose player hands its five progress
// strings to readProgress(), and it then goes to readProgress() as it stands, so the progress code
// runs even on bytes that are no JSON. The split keeps empty pieces: "7@@6" gives "7", "" and "6",
// and an empty text gives one empty part.
std::vector<std::string> partsOf(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('@', from)) != std::string_view::npos; from = at + 1) {
        parts.emplace_back(text.substr(from, at - from));
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

void readProgress(std::string_view progress) {
    const std::vector<std::string> parts = partsOf(progress);
    if (const auto at = PermData::progressOf(parts)) {
        fuzz::check(at->islandNo >= 1 && at->levelNo >= 1,
                    "a progress string gives a position below 1");
    }
    // The gift key is the fourth part: "7@2@6@5-3-2021" has "5-3-2021" at index 3. A shorter
    // string has no such index, so the count is checked first.
    if (parts.size() >= 4) (void)GiftManager::parseClaimedKey(parts[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    bool anObject = false;
    const Result<RemoteData> answer = RemoteData::read(text, &anObject);
    if (answer) {
        fuzz::check(anObject, "an answer that is no object was read");
        if (const auto& player = answer.value().orvPlayer) {
            fuzz::check(player->diamond >= 0, "a balance read below 0");
            for (const std::string* s : {&player->s1data, &player->s2data, &player->s3data,
                                         &player->s4data, &player->s5data}) {
                readProgress(*s);
            }
            // What the game sends back must read as the same record.
            std::string wrong;
            // Parsing with exceptions off turns text that is no JSON into a discarded value
            // instead of a throw.
            const OrvPlayer again =
                OrvPlayer::read(nlohmann::json::parse(player->write(), nullptr, false), &wrong);
            fuzz::check(wrong.empty(), "a written player record has a member of the wrong kind");
            // The two records are compared by their written text, so a member that write() leaves
            // out is not compared.
            fuzz::check(again.write() == player->write(), "a player record reads back otherwise");
        }
        (void)DateTime::parseDdMmYyyyHhMm(answer.value().systemTime);
    }
    readProgress(text);
    return 0;
}
