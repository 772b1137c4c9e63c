#pragma once
// PasswordHasher: the Argon2id hashes of the account requests, at most a set number at a time and
// each in memory kept from one hash to the next. libsodium maps and unmaps the whole memory cost
// (64 MiB by default) for every hash, and concurrent maps wait on the process's memory-map lock,
// so a dozen workers hashing at once got less done than three; here each hash borrows one of a
// few buffers (huge pages where the system gives them) that live as long as this object.
// The text is the one crypto_pwhash_str writes ("$argon2id$v=19$m=…,t=…,p=1$salt$hash"), so
// either reads the other's hashes; a stored text of another form is checked by libsodium.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lettrail::server {

class PasswordHasher {
public:
    PasswordHasher();
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    /// The Argon2id text of `password` at the cost (operations, memory in KiB), waiting while
    /// `limit` hashes run; nullopt when no memory can be had.
    std::optional<std::string> hash(const std::string& password, unsigned long long opsLimit,
                                    unsigned long long memLimitKiB, int limit);
    /// Whether `password` is the one behind the stored text `encoded`, under the same limit.
    bool matches(const std::string& encoded, const std::string& password, int limit);

    /// For tests: called while a hash holds its place, on the hashing thread.
    void setWhileHashing(std::function<void()> hook);
    /// The most hashes that ran at once so far.
    int peak() const;
    /// How many buffers were ever made (each kept for the next hashes).
    int buffersMade() const;

    /// One hash's memory; freed only with this object (or when the limit shrinks).
    struct Buffer;

private:
    std::unique_ptr<Buffer> acquire(int limit);
    void release(std::unique_ptr<Buffer> buffer, int limit);
    /// Runs Argon2id into `out` with the memory of `buffer`; false on failure.
    bool run(Buffer& buffer, const std::string& password, const unsigned char* salt,
             std::size_t saltBytes, unsigned opsLimit, unsigned memLimitKiB, unsigned char* out,
             std::size_t outBytes);

    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Buffer>> idle_;
    int active_ = 0;
    int peak_ = 0;
    int made_ = 0;
    std::function<void()> whileHashing_;
};

}  // namespace lettrail::server
