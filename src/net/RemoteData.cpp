/*
 * Reads a server answer into a RemoteData, or fails with a message that says what was wrong. The
 * text passes a nesting check, the parser and an object test before any member is looked at; then
 * the numbers, the texts and the player record are read in turn. The first bad member ends the
 * reading, so a caller gets a whole answer or none. The helpers return an error text, where empty
 * means success.
 */
#include "net/RemoteData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/JsonDepth.h"

namespace lettrail {

namespace {

using nlohmann::json;

// A member that is present must have the right kind; absent keeps the default.
std::string readInt(const json& j, const char* name, std::int32_t& out) {
    auto it = j.find(name);
    // JSON null is treated like an absent member and leaves `out` as it was.
    if (it == j.end() || it->is_null()) return "";
    if (!it->is_number_integer())
        return std::string("member \"") + name + "\" is not a whole number";
    // The parser keeps non-negative numbers as unsigned, so each kind is compared in its own type.
    // 2147483648 is refused here, where a plain cast to 32 bits would change its value.
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) {
        return std::string("member \"") + name + "\" does not fit 32 bits";
    }
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return "";
}

std::string readString(const json& j, const char* name, std::string& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return "";
    if (!it->is_string()) return std::string("member \"") + name + "\" is not a text";
    out = it->get<std::string>();
    return "";
}

}  // namespace

Result<RemoteData> RemoteData::read(std::string_view text, bool* anObject) {
    using R = Result<RemoteData>;
    if (anObject) *anObject = false;
    // A server's answer is not ours: its nesting is bounded before a value is built of it.
    if (auto deep = jsondepth::tooDeep(text)) return R::failure("the answer is " + *deep);
    // The last argument turns parser exceptions off; broken text gives a discarded value, which
    // the next line tests.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return R::failure("the answer is not JSON");
    if (!j.is_object()) return R::failure("the answer is not a JSON object");
    // Set before the members are read, so a failure with `anObject` true means an object with an
    // unusable member, and false means no object at all.
    if (anObject) *anObject = true;
    RemoteData d;
    // The table points into `d`, so the loops below fill the record directly. Members of the
    // answer that are not listed are ignored.
    const std::pair<const char*, std::int32_t*> ints[] = {
        {"version", &d.version},
        {"version2", &d.version2},
        {"versionEn", &d.versionEn},
        {"version2En", &d.version2En},
        {"versionEs", &d.versionEs},
        {"version2Es", &d.version2Es},
        {"versionDe", &d.versionDe},
        {"version2De", &d.version2De},
        {"versionDu", &d.versionDu},
        {"version2Du", &d.version2Du},
        {"versionRu", &d.versionRu},
        {"version2Ru", &d.version2Ru},
        {"versionTrNew", &d.versionTrNew},
        {"adFreqInSec", &d.adFreqInSec},
        {"startAdLevel", &d.startAdLevel},
        {"diamondAdAmount", &d.diamondAdAmount},
        {"diamondIpucuCost", &d.diamondIpucuCost},
        {"diamondGameGiftVal", &d.diamondGameGiftVal},
        {"httpStatus", &d.httpStatus},
        {"resultCode", &d.resultCode},
    };
    for (const auto& [name, field] : ints) {
        if (std::string e = readInt(j, name, *field); !e.empty()) return R::failure(e);
    }
    const std::pair<const char*, std::string*> strings[] = {
        {"systemTime", &d.systemTime},
        {"message", &d.message},
        {"accessToken", &d.accessToken},
        {"refreshToken", &d.refreshToken},
    };
    for (const auto& [name, field] : strings) {
        if (std::string e = readString(j, name, *field); !e.empty()) return R::failure(e);
    }
    // Without a player record `orvPlayer` stays empty, and LanguageDataProcess::processLoadData
    // then restores nothing.
    if (auto it = j.find("orvPlayer"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) return R::failure("member \"orvPlayer\" is not an object");
        std::string wrong;
        // OrvPlayer::read does not fail by itself, so the reported name is what turns a bad member
        // into a failure. A "diamond" sent as the text "5" fails the whole answer and is named
        // "orvPlayer.diamond".
        d.orvPlayer = OrvPlayer::read(*it, &wrong);
        if (!wrong.empty())
            return R::failure("member \"orvPlayer." + wrong + "\" is of the wrong kind");
    }
    return d;
}

}  // namespace lettrail
