#pragma once
// AccountSecrets: the secrets of an account and how they are kept. The server makes the password
// (the player notes it to load the game elsewhere) and keeps only its Argon2id hash, salted and
// slow by the configured cost; tokens are 256 random bits, kept as a BLAKE2b hash (a fast hash
// is enough for a value nobody can guess, unlike a password). All of it from libsodium.
//
// Beside the Argon2id hash an account keeps a keyed BLAKE2b hash of its password, which an update
// checks instead (microseconds, not tens of milliseconds). That is safe only because the server
// draws the password itself, about 70 bits, and keeps the key out of the database: whoever
// steals the database without the key cannot test a single guess, and with the key 2^70 guesses
// are still out of reach. It would not be safe for passwords people choose.

#include <cstddef>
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
    /// The length of a key of fastHash(): 32 bytes.
    static constexpr std::size_t kFastKeyBytes = 32;
    /// A new random key for fastHash().
    static std::string newFastKey();
    /// The stored form of the keyed hash of `password`: "b2k$" the key's id "$" the hex of the
    /// 32-byte BLAKE2b of the password under `key` (kFastKeyBytes bytes). The id (8 hex digits,
    /// a hash of the key, which it does not reveal) tells a hash made with another key.
    static std::string fastHash(const std::string& password, const std::string& key);
    enum class FastCheck { Matches, Differs, OtherKey };
    /// Checks `password` against a stored fastHash() text: OtherKey when `stored` is empty, of
    /// another form or made with another key (then only the Argon2id hash can tell). The
    /// comparison takes the same time however much of it agrees.
    static FastCheck fastMatches(const std::string& stored, const std::string& password,
                                 const std::string& key);

    /// Whether `hash` was made at another cost than the one given (then a login rehashes it).
    static bool needsRehash(const std::string& hash, unsigned long long opsLimit,
                            unsigned long long memLimitKiB);
};

}  // namespace lettrail::server
