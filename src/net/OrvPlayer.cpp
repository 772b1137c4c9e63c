#include "net/OrvPlayer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace lettrail {
namespace {

// A balance: read as any whole number and clamped to 0 .. int32 max rather than refused.
template <class Int>
struct Balance {
    Int& value;
};

// The record's members in the record's order. The writer and the reader both walk this one
// list, so no member can be written and not read, or read under another name.
template <class Player, class Visit>
void eachMember(Player& p, Visit&& visit) {
    visit("id", p.id);
    visit("email", p.email);
    visit("nick", p.nick);
    visit("s1data", p.s1data);
    visit("s2data", p.s2data);
    visit("s3data", p.s3data);
    visit("s4data", p.s4data);
    visit("s5data", p.s5data);
    visit("diamond", Balance<std::remove_reference_t<decltype((p.diamond))>>{p.diamond});
    visit("noads", p.noads);
    visit("fbId", p.fbId);
    visit("servicesToken", p.servicesToken);
    visit("password", p.password);
    visit("accessToken", p.accessToken);
    visit("refreshToken", p.refreshToken);
    visit("device", p.device);
    visit("deviceId", p.deviceId);
    visit("appVer", p.appVer);
    visit("comment", p.comment);
    visit("language", p.language);
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string OrvPlayer::write() const {
    // ordered_json keeps the members in the order they are added: the list's order.
    nlohmann::ordered_json j;
    eachMember(*this,
               Overloaded{
                   [&j](const char* name, const std::string& v) { j[name] = v; },
                   [&j](const char* name, std::int32_t v) { j[name] = v; },
                   [&j](const char* name, bool v) { j[name] = v; },
                   [&j](const char* name, Balance<const std::int32_t> v) { j[name] = v.value; },
               });
    // Text that is not UTF-8 (a typed address never is, but the store may hold anything) is
    // replaced rather than thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

OrvPlayer OrvPlayer::read(const nlohmann::json& j, std::string* wrongMember) {
    OrvPlayer p;
    if (!j.is_object()) return p;
    auto wrong = [&](const char* name) {
        if (wrongMember && wrongMember->empty()) *wrongMember = name;
    };
    auto member = [&](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return nullptr;
        return &*it;
    };
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Whole numbers in 64 bits; beyond that (or a fraction) the member is of the wrong kind.
    auto readWhole = [&](const char* name) -> std::optional<std::int64_t> {
        const nlohmann::json* v = member(name);
        if (!v) return std::nullopt;
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(u);
        } else if (v->is_number_integer()) {
            return v->get<std::int64_t>();
        }
        wrong(name);
        return std::nullopt;
    };
    eachMember(p, Overloaded{
                      [&](const char* name, std::string& out) {
                          if (const nlohmann::json* v = member(name)) {
                              if (v->is_string())
                                  out = v->get<std::string>();
                              else
                                  wrong(name);
                          }
                      },
                      [&](const char* name, std::int32_t& out) {
                          if (auto v = readWhole(name)) {
                              if (*v < kMin || *v > kMax)
                                  wrong(name);
                              else
                                  out = static_cast<std::int32_t>(*v);
                          }
                      },
                      [&](const char* name, bool& out) {
                          if (const nlohmann::json* v = member(name)) {
                              if (v->is_boolean())
                                  out = v->get<bool>();
                              else
                                  wrong(name);
                          }
                      },
                      [&](const char* name, Balance<std::int32_t> out) {
                          if (auto v = readWhole(name))
                              out.value =
                                  static_cast<std::int32_t>(std::clamp(*v, std::int64_t{0}, kMax));
                      },
                  });
    return p;
}

}  // namespace lettrail
