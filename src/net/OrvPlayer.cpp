/*
 * Turns the player record into JSON text and back. write() adds the fields one by one, and read()
 * picks the same names out of a parsed object through small helpers that share one rule: absent or
 * null keeps the default, a wrong kind keeps it too and is reported. The member names are the wire
 * format, so a field added or renamed in one method needs the same change in the other.
 */
#include "net/OrvPlayer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace lettrail {

std::string OrvPlayer::write() const {
    // ordered_json keeps the members in the order they are added: the declaration order.
    nlohmann::ordered_json j;
    j["id"] = id;
    j["email"] = email;
    j["nick"] = nick;
    j["s1data"] = s1data;
    j["s2data"] = s2data;
    j["s3data"] = s3data;
    j["s4data"] = s4data;
    j["s5data"] = s5data;
    j["diamond"] = diamond;
    j["noads"] = noads;
    j["fbId"] = fbId;
    j["servicesToken"] = servicesToken;
    j["password"] = password;
    j["accessToken"] = accessToken;
    j["refreshToken"] = refreshToken;
    j["device"] = device;
    j["deviceId"] = deviceId;
    j["appVer"] = appVer;
    j["comment"] = comment;
    j["language"] = language;
    // Text that is not UTF-8 (a typed address never is, but the store may hold anything) is
    // replaced rather than thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The record comes back even when a member was wrong, with the other members filled in. Whether to
// use it is up to the caller, who learns of the problem only through `wrongMember`.
OrvPlayer OrvPlayer::read(const nlohmann::json& j, std::string* wrongMember) {
    OrvPlayer p;
    // `wrongMember` is not touched here, so a caller that must tell a non-object from an empty
    // record has to check beforehand.
    if (!j.is_object()) return p;
    auto wrong = [&](const char* name) {
        // The first name wins because later ones find the string filled; the caller must therefore
        // pass it in empty.
        if (wrongMember && wrongMember->empty()) *wrongMember = name;
    };
    auto member = [&](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return nullptr;
        return &*it;
    };
    auto readString = [&](const char* name, std::string& out) {
        if (const nlohmann::json* v = member(name)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                wrong(name);
        }
    };
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Whole numbers in 64 bits; beyond that (or a fraction) the member is of the wrong kind.
    auto readWhole = [&](const char* name) -> std::optional<std::int64_t> {
        const nlohmann::json* v = member(name);
        if (!v) return std::nullopt;
        // Tested before is_number_integer(), which is also true for unsigned values. A number
        // above the int64 maximum would turn negative if it were read as signed.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(u);
        } else if (v->is_number_integer()) {
            return v->get<std::int64_t>();
        }
        // Reached by fractions, texts and other kinds, and by unsigned numbers too large for 64
        // signed bits.
        wrong(name);
        return std::nullopt;
    };
    auto readInt = [&](const char* name, std::int32_t& out) {
        if (auto v = readWhole(name)) {
            // 3000000000 passes readWhole but not this range, so the field keeps its default and
            // the member is reported.
            if (*v < kMin || *v > kMax)
                wrong(name);
            else
                out = static_cast<std::int32_t>(*v);
        }
    };
    readInt("id", p.id);
    readString("email", p.email);
    readString("nick", p.nick);
    readString("s1data", p.s1data);
    readString("s2data", p.s2data);
    readString("s3data", p.s3data);
    readString("s4data", p.s4data);
    readString("s5data", p.s5data);
    // Out-of-range amounts are clamped, not reported: -5 gives 0 and 3000000000 gives 2147483647.
    if (auto v = readWhole("diamond"))
        p.diamond = static_cast<std::int32_t>(std::clamp(*v, std::int64_t{0}, kMax));
    if (const nlohmann::json* v = member("noads")) {
        // Only true and false are accepted; 1 or "true" counts as the wrong kind.
        if (v->is_boolean())
            p.noads = v->get<bool>();
        else
            wrong("noads");
    }
    readInt("fbId", p.fbId);
    readString("servicesToken", p.servicesToken);
    readString("password", p.password);
    readString("accessToken", p.accessToken);
    readString("refreshToken", p.refreshToken);
    readString("device", p.device);
    readString("deviceId", p.deviceId);
    readString("appVer", p.appVer);
    readString("comment", p.comment);
    readString("language", p.language);
    return p;
}

}  // namespace lettrail
