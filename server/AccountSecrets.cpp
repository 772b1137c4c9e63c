/*
 * Draws passwords, tokens and keys from libsodium's random generator and turns them into the texts
 * that are stored or compared. A password has two such forms: a slow one that carries its own salt
 * and cost, and a fast keyed one whose prefix names its key, so a check can tell a wrong password
 * from a changed key.
 */
#include "AccountSecrets.h"

#include <cstring>

#include <sodium.h>

namespace lettrail::server {

namespace {

// Idempotent and thread-safe; called by each entry so no caller has to remember it.
void ready() {
    // sodium_init gives 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) std::abort();
}

}  // namespace

std::string AccountSecrets::newPassword() {
    ready();
    const std::size_t size = std::strlen(kPasswordAlphabet);
    std::string password;
    // randombytes_uniform avoids the bias of a plain remainder, as 56 does not divide 2^32.
    for (int i = 0; i < kPasswordLength; ++i)
        password += kPasswordAlphabet[randombytes_uniform(static_cast<std::uint32_t>(size))];
    return password;
}

std::string AccountSecrets::newToken() {
    ready();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // The macro counts the closing NUL: 44 bytes for 43 characters.
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return text;
}

// Takes neither key nor salt, so the same token gives the same text and can be found by it.
std::string AccountSecrets::tokenHash(const std::string& token) {
    ready();
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

std::optional<std::string> AccountSecrets::hashPassword(const std::string& password,
                                                        unsigned long long opsLimit,
                                                        unsigned long long memLimitKiB) {
    ready();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so two hashes of one password differ and only passwordMatches
    // can compare them. The limit is turned from KiB into bytes.
    if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit,
                          static_cast<std::size_t>(memLimitKiB * 1024)) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool AccountSecrets::passwordMatches(const std::string& hash, const std::string& password) {
    ready();
    // Salt and cost are read from the hash text, so hashes made at an earlier cost still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string AccountSecrets::newFastKey() {
    ready();
    std::string key(kFastKeyBytes, '\0');
    randombytes_buf(key.data(), key.size());
    return key;
}

namespace {

// Hashes a fixed label under the key; changing the label would turn every stored fast hash into
// OtherKey.
std::string keyId(const std::string& key) {
    static constexpr char kLabel[] = "lettrail fast hash key id";
    unsigned char id[4];
    crypto_generichash(id, sizeof id, reinterpret_cast<const unsigned char*>(kLabel),
                       sizeof kLabel - 1, reinterpret_cast<const unsigned char*>(key.data()),
                       key.size());
    char hex[2 * sizeof id + 1];
    sodium_bin2hex(hex, sizeof hex, id, sizeof id);
    return hex;
}

}  // namespace

std::string AccountSecrets::fastHash(const std::string& password, const std::string& key) {
    ready();
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(password.data()),
                       password.size(), reinterpret_cast<const unsigned char*>(key.data()),
                       key.size());
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    sodium_memzero(hash, sizeof hash);
    return "b2k$" + keyId(key) + "$" + hex;
}

AccountSecrets::FastCheck AccountSecrets::fastMatches(const std::string& stored,
                                                      const std::string& password,
                                                      const std::string& key) {
    const std::string prefix = "b2k$" + keyId(key) + "$";
    // The prefix has 4 + 8 + 1 = 13 characters, so a full text has 77; equal lengths also keep the
    // sodium_memcmp below within both strings.
    if (stored.size() != prefix.size() + 64 || stored.compare(0, prefix.size(), prefix) != 0)
        return FastCheck::OtherKey;
    const std::string made = fastHash(password, key);
    return sodium_memcmp(made.data(), stored.data(), made.size()) == 0 ? FastCheck::Matches
                                                                       : FastCheck::Differs;
}

bool AccountSecrets::needsRehash(const std::string& hash, unsigned long long opsLimit,
                                 unsigned long long memLimitKiB) {
    ready();
    // Also true for a hash text libsodium cannot parse, which gives -1.
    return crypto_pwhash_str_needs_rehash(hash.c_str(), opsLimit,
                                          static_cast<std::size_t>(memLimitKiB * 1024)) != 0;
}

}  // namespace lettrail::server
