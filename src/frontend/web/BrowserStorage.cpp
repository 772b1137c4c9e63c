#include "frontend/web/BrowserStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/Log.h"

namespace {

// Module.lettrailSave holds the running save's outcome: null while it runs, then "" for done or
// the browser's error text. Module.lettrailFailSaves (a page test's switch) makes every save fail
// as a full quota does, without touching IndexedDB.
// clang-format off
EM_JS(void, lettrailSaveStart, (), {
    Module.lettrailSave = null;
    var done = function(error) {
        Module.lettrailSave = error ? String(error.name || "Error") + ": " +
                                      String(error.message || error) : "";
        // What a page test waits for: the saves that reached IndexedDB, and those that failed.
        var mark = document.documentElement.dataset;
        var kind = error ? "failedSaves" : "saves";
        mark[kind] = String(Number(mark[kind] || 0) + 1);
    };
    if (Module.lettrailFailSaves) {
        setTimeout(function() { done(new DOMException("the origin's storage quota is used up",
                                                      "QuotaExceededError")); }, 0);
        return;
    }
    try { FS.syncfs(false, done); } catch (e) { done(e); }
});

// -1 while the save runs; otherwise a malloc'd copy of its outcome ("" for success).
EM_JS(char*, lettrailSaveOutcome, (), {
    var outcome = Module.lettrailSave;
    if (outcome === null || outcome === undefined) return -1;
    var size = lengthBytesUTF8(outcome) + 1;
    var text = _malloc(size);
    stringToUTF8(outcome, text, size);
    return text;
});
// clang-format on

}  // namespace

namespace lettrail {

std::uint64_t BrowserStorage::fingerprint() {
    // FNV-1a over what changes when a store writes: a file's name, size and time.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, error)) {
        struct stat st {};
        const std::string path = entry.path().string();
        if (::stat(path.c_str(), &st) != 0) continue;
        mix(path.data(), path.size());
        const long long facts[] = {static_cast<long long>(st.st_size),
                                   static_cast<long long>(st.st_mtim.tv_sec),
                                   static_cast<long long>(st.st_mtim.tv_nsec)};
        mix(facts, sizeof facts);
    }
    return hash;
}

void BrowserStorage::afterFrame() {
    if (saving_) {
        std::unique_ptr<char, decltype(&std::free)> outcome(lettrailSaveOutcome(), &std::free);
        if (reinterpret_cast<std::intptr_t>(outcome.get()) == -1) {
            (void)outcome.release();
            return;
        }
        saving_ = false;
        report(outcome && outcome.get()[0] == '\0', outcome ? outcome.get() : "no answer");
    }
    const std::uint64_t now = fingerprint();
    if (started_ && now == saved_) return;
    saved_ = now;
    started_ = true;
    saving_ = true;
    lettrailSaveStart();
}

void BrowserStorage::report(bool ok, const std::string& error) {
    if (ok) {
        if (failing_) log_.write("BrowserStorage: the game is saved in the browser again");
        failing_ = false;
        return;
    }
    if (!failing_) {
        log_.write("BrowserStorage: cannot save in the browser (" + error +
                   "); playing on, and trying again with the next change");
    }
    failing_ = true;
}

}  // namespace lettrail
