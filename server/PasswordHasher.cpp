/*
 * Computes and checks Argon2id password texts, with a bounded number of hashes running at once in
 * reusable memory. hash() and matches() both take a place and a buffer from acquire(), compute,
 * and hand both back through release() whether or not the hash succeeded. run() lends the buffer
 * to libargon2 through allocation callbacks and a thread-local pointer. mutex_ guards the
 * counters, the idle list and the test hook, and is not held while a hash runs. The limit comes
 * with each call, so it can change between hashes.
 */
#include "PasswordHasher.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <argon2.h>
#include <sodium.h>

namespace lettrail::server {

struct PasswordHasher::Buffer {
    struct Free {
        // Memory from aligned_alloc has to go back through free, not delete.
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> memory;
    std::size_t size = 0;
};

namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kHashBytes = 32;  // what crypto_pwhash_str makes

// libargon2's allocation callbacks take no context of their own: the buffer the running hash
// borrowed reaches them through this thread's pointer, set only around argon2_ctx.
thread_local PasswordHasher::Buffer* tBorrowed = nullptr;

// Runs inside argon2id_ctx. A buffer that is large enough is lent as it is, so it only ever grows
// to the largest cost it has served.
int borrow(std::uint8_t** memory, std::size_t bytes) {
    PasswordHasher::Buffer* b = tBorrowed;
    if (!b) return ARGON2_MEMORY_ALLOCATION_ERROR;
    if (b->size < bytes) {
        // Whole huge pages: the hash reads its memory at random, and 4 KiB pages would spend
        // much of that on missed translations.
        const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        // The size is a multiple of the alignment, as aligned_alloc expects: a request for 3 MiB
        // becomes 4 MiB.
        b->memory.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, size)));
        b->size = b->memory ? size : 0;
        if (!b->memory) return ARGON2_MEMORY_ALLOCATION_ERROR;
        // Only a hint, so its result is ignored: without huge pages the hash still runs.
        madvise(b->memory.get(), size, MADV_HUGEPAGE);
    }
    *memory = b->memory.get();
    return ARGON2_OK;
}

// Does nothing because the Buffer keeps owning the memory for the next hash.
void giveBack(std::uint8_t*, std::size_t) {}

std::string base64(const unsigned char* bytes, std::size_t size) {
    // The encoded length counts the terminating zero, which the resize below cuts off: 16 salt
    // bytes give 22 characters.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size,
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool unbase64(const std::string& text, std::vector<unsigned char>& out) {
    // Decoded bytes are never more than the characters they come from, so the text's length is
    // room enough.
    out.assign(text.size(), 0);
    std::size_t size = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &size, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0) {
        return false;
    }
    out.resize(size);
    return true;
}

// Reads a decimal after a fixed prefix: "m=65536" with "m=" gives 65536. At most ten digits are
// taken, so v cannot overflow before the 32-bit check.
bool number(const std::string& text, const char* prefix, unsigned& out) {
    const std::size_t n = std::strlen(prefix);
    if (text.compare(0, n, prefix) != 0 || text.size() == n || text.size() > n + 10) return false;
    unsigned long long v = 0;
    for (std::size_t i = n; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + static_cast<unsigned>(text[i] - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<unsigned>(v);
    return true;
}

// The parts of "$argon2id$v=19$m=M,t=T,p=1$SALT$HASH"; false for any other form.
struct Encoded {
    unsigned memKiB = 0, ops = 0;
    std::vector<unsigned char> salt, hash;
};
bool parse(const std::string& text, Encoded& e) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('$', from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    // The text starts with '$', so a well-formed one splits into six parts, the first empty.
    parts.push_back(text.substr(from));
    if (parts.size() != 6 || !parts[0].empty() || parts[1] != "argon2id" || parts[2] != "v=19")
        return false;
    const std::string& cost = parts[3];
    // For "m=65536,t=2,p=1" the commas are at 7 and 11. With no comma at all, both searches give
    // npos and the test below stops before any substr.
    const std::size_t c1 = cost.find(','), c2 = cost.find(',', c1 + 1);
    unsigned lanes = 0;
    if (c1 == std::string::npos || c2 == std::string::npos ||
        !number(cost.substr(0, c1), "m=", e.memKiB) ||
        !number(cost.substr(c1 + 1, c2 - c1 - 1), "t=", e.ops) ||
        !number(cost.substr(c2 + 1), "p=", lanes) || lanes != 1) {
        return false;
    }
    // Bounds on what run() is given; a text outside them goes to libsodium in matches() instead.
    return unbase64(parts[4], e.salt) && unbase64(parts[5], e.hash) && e.salt.size() >= 8 &&
           e.salt.size() <= 64 && e.hash.size() >= 16 && e.hash.size() <= 64 && e.ops >= 1 &&
           e.memKiB >= 8;
}

}  // namespace

PasswordHasher::PasswordHasher() = default;
// Defined here, where Buffer is complete: destroying the idle buffers needs its full type.
PasswordHasher::~PasswordHasher() = default;

std::unique_ptr<PasswordHasher::Buffer> PasswordHasher::acquire(int limit) {
    limit = std::max(1, limit);
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked under the lock, so a place given back just before the wait is not
    // missed.
    freed_.wait(lock, [&] { return active_ < limit; });
    ++active_;
    peak_ = std::max(peak_, active_);
    if (!idle_.empty()) {
        std::unique_ptr<Buffer> b = std::move(idle_.back());
        idle_.pop_back();
        return b;
    }
    // A new Buffer is empty; its memory is allocated by borrow() during its first hash.
    ++made_;
    return std::make_unique<Buffer>();
}

// Keeps a buffer only while idle and active ones stay within the limit. With four running and the
// limit lowered to 2, the first two released are dropped and the last two kept. A dropped one is
// freed after the lock is let go.
void PasswordHasher::release(std::unique_ptr<Buffer> buffer, int limit) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --active_;
        // A lowered limit gives the memory of the places it took away back to the system.
        if (static_cast<int>(idle_.size()) + active_ < std::max(1, limit))
            idle_.push_back(std::move(buffer));
    }
    freed_.notify_one();
}

bool PasswordHasher::run(Buffer& buffer, const std::string& password, const unsigned char* salt,
                         std::size_t saltBytes, unsigned opsLimit, unsigned memLimitKiB,
                         unsigned char* out, std::size_t outBytes) {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = whileHashing_;
    }
    // Called on a copy and without the lock, so the hook may call peak() or buffersMade() without
    // deadlock.
    if (hook) hook();
    argon2_context c{};
    c.out = out;
    c.outlen = static_cast<std::uint32_t>(outBytes);
    // libargon2 does not write through pwd without ARGON2_FLAG_CLEAR_PASSWORD.
    c.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
    c.pwdlen = static_cast<std::uint32_t>(password.size());
    c.salt = const_cast<std::uint8_t*>(salt);
    c.saltlen = static_cast<std::uint32_t>(saltBytes);
    c.t_cost = opsLimit;
    c.m_cost = memLimitKiB;
    // One lane matches the "p=1" that hash() writes and parse() demands.
    c.lanes = 1;
    c.threads = 1;
    c.version = ARGON2_VERSION_13;
    c.allocate_cbk = borrow;
    c.free_cbk = giveBack;
    tBorrowed = &buffer;
    const int rc = argon2id_ctx(&c);
    tBorrowed = nullptr;
    return rc == ARGON2_OK;
}

std::optional<std::string> PasswordHasher::hash(const std::string& password,
                                                unsigned long long opsLimit,
                                                unsigned long long memLimitKiB, int limit) {
    // sodium_init may be called repeatedly; only a negative result means the library cannot be
    // used.
    if (sodium_init() < 0) std::abort();
    unsigned char salt[kSaltBytes], out[kHashBytes];
    randombytes_buf(salt, sizeof salt);
    std::unique_ptr<Buffer> buffer = acquire(limit);
    const bool made = run(*buffer, password, salt, sizeof salt, static_cast<unsigned>(opsLimit),
                          static_cast<unsigned>(memLimitKiB), out, sizeof out);
    // Released before the result is looked at, so a failed hash gives its place back too.
    release(std::move(buffer), limit);
    if (!made) return std::nullopt;
    std::string text = "$argon2id$v=19$m=" + std::to_string(memLimitKiB) +
                       ",t=" + std::to_string(opsLimit) + ",p=1$" + base64(salt, sizeof salt) +
                       "$" + base64(out, sizeof out);
    sodium_memzero(out, sizeof out);
    return text;
}

bool PasswordHasher::matches(const std::string& encoded, const std::string& password, int limit) {
    if (sodium_init() < 0) std::abort();
    Encoded e;
    if (!parse(encoded, e)) {
        // Not a form made here (another variant or lane count): libsodium knows them all.
        std::unique_ptr<Buffer> place = acquire(limit);
        // libsodium allocates its own memory here; the place is taken only so that this check
        // counts against the limit.
        const bool ok =
            crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0;
        release(std::move(place), limit);
        return ok;
    }
    std::vector<unsigned char> out(e.hash.size());
    std::unique_ptr<Buffer> buffer = acquire(limit);
    const bool made = run(*buffer, password, e.salt.data(), e.salt.size(), e.ops, e.memKiB,
                          out.data(), out.size());
    release(std::move(buffer), limit);
    // sodium_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much of the hash matched.
    const bool same = made && sodium_memcmp(out.data(), e.hash.data(), out.size()) == 0;
    sodium_memzero(out.data(), out.size());
    return same;
}

void PasswordHasher::setWhileHashing(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    whileHashing_ = std::move(hook);
}

int PasswordHasher::peak() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

int PasswordHasher::buffersMade() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_;
}

}  // namespace lettrail::server
