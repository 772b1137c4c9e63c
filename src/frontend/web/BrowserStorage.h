#pragma once
// BrowserStorage: the page's data folder kept in the browser. The folder (kFolder) is the
// stores' data directory, an IDBFS mount that the page's shell has filled from IndexedDB before
// the game starts. The stores write their files there as on the desktop, into the page's memory;
// afterFrame() sends whatever changed to IndexedDB at the end of each frame that changed it, so
// a frame's progress survives a reload or a closed tab.
//
// One save runs at a time: changes made while one runs go with the next. A save that fails (the
// origin's quota used up, storage refused in a private window) is one log line per streak; the
// game plays on from memory and the next change tries again.
#include <cstdint>
#include <string>

namespace lettrail {

class Log;

class BrowserStorage {
public:
    /// Where the stores keep their files in the page.
    static constexpr const char* kFolder = "/data";

    explicit BrowserStorage(Log& log) : log_(log) {}

    /// Starts a save when the folder's files have changed since the last one started and none
    /// is running; reports the last save's outcome.
    void afterFrame();
    /// True while a save is on its way to IndexedDB.
    bool saving() const { return saving_; }

private:
    /// A fingerprint of the folder's files: names, sizes and change times.
    static std::uint64_t fingerprint();
    void report(bool ok, const std::string& error);

    Log& log_;
    std::uint64_t saved_ = 0;  // the fingerprint of the last save started
    bool started_ = false;     // saved_ holds one
    bool saving_ = false;
    bool failing_ = false;  // the last save failed and was logged
};

}  // namespace lettrail
