#pragma once
// AccountSecrets: the secrets of an account and how they are kept. The server makes the password
// (the player notes it to load the game elsewhere) and keeps only its Argon2id hash, salted and
// slow by the configured cost; tokens are 256 random bits, kept as a BLAKE2b hash (a fast hash
// is enough for a value nobody can guess, unlike a password). All of it from libsodium.

#include <optional>
#include <string>

namespace lettrail::server {

class AccountSecrets {
public:
    /// Letters and digits without the look-alikes 0 O o 1 l I: 56 characters.
    static constexpr const char* kPasswordAlphabet =
        "23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz";
    static constexpr int kPasswordLength = 12;  ///< about 70 bits

    /// A new password of kPasswordLength characters of kPasswordAlphabet.
    static std::string newPassword();
    /// A new token: 32 random bytes as unpadded URL-safe Base64 (43 characters).
    static std::string newToken();
    /// The stored form of a token: hex of its 32-byte BLAKE2b hash.
    static std::string tokenHash(const std::string& token);

    /// The crypto_pwhash_str text of `password` at the cost (operations, memory in KiB);
    /// nullopt when the machine cannot spare the memory.
    static std::optional<std::string> hashPassword(const std::string& password,
                                                   unsigned long long opsLimit,
                                                   unsigned long long memLimitKiB);
    /// Whether `password` is the one behind `hash`; the comparison takes the same time however
    /// much of a guess is right.
    static bool passwordMatches(const std::string& hash, const std::string& password);
    /// Whether `hash` was made at another cost than the one given (then a login rehashes it).
    static bool needsRehash(const std::string& hash, unsigned long long opsLimit,
                            unsigned long long memLimitKiB);
};

}  // namespace lettrail::server
