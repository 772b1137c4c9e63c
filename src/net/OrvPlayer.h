#pragma once
// OrvPlayer: the player record of the account API, sent in every account request and read back
// from the answers. A flat JSON object whose members are named as the fields.
//
// Writing puts every field in declaration order, a string without value as empty text. Reading
// never throws: a missing member leaves its field at its default, and so does a member of the
// wrong kind, but the reader names the first such member, because an answer that a login
// restores from must be understood whole or not at all.
//
// Traps:
//  - `password` and the two tokens are secrets: never log a written record or an answer body.
//  - `diamond` is read in 64 bits and clamped to 0 .. int32 max: a balance is never negative.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lettrail {

struct OrvPlayer {
    // --- fields, in declaration order ---------------------------------------------------------
    std::int32_t id = 0;
    std::string email;
    std::string nick;
    std::string s1data;  ///< Turkish progress string
    std::string s2data;  ///< English progress string
    std::string s3data;  ///< German progress string
    std::string s4data;  ///< Spanish progress string
    std::string s5data;
    std::int32_t diamond = 0;
    bool noads = false;
    std::int32_t fbId = 0;
    std::string servicesToken;
    std::string password;
    std::string accessToken;
    std::string refreshToken;
    std::string device;
    std::string deviceId;
    std::string appVer;
    std::string comment;
    std::string language;

    /// The record as a JSON text, every member in declaration order.
    std::string write() const;

    /// Reads an object's members; anything that is not an object gives a default record.
    /// `wrongMember`, when given, receives the name of the first member of the wrong kind (or
    /// stays empty).
    static OrvPlayer read(const nlohmann::json& j, std::string* wrongMember = nullptr);
};

}  // namespace lettrail
