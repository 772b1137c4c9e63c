// bench/server's single-hash rate: Argon2id password hashes a second on one thread at the
// server's default cost (opsLimit 2, 64 MiB), the least that one register or login costs.
// Prints the rate alone.

#include <sodium.h>

#include <chrono>
#include <cstdio>

int main() {
    if (sodium_init() < 0) return 1;
    char out[crypto_pwhash_STRBYTES];
    const char password[] = "abcdefghijkl";
    const auto start = std::chrono::steady_clock::now();
    int hashes = 0;
    double elapsed = 0;
    while (elapsed < 3.0 || hashes < 5) {
        if (crypto_pwhash_str(out, password, sizeof password - 1, 2, 65536ull * 1024) != 0)
            return 1;
        ++hashes;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("%.1f\n", hashes / elapsed);
    return 0;
}
