#pragma once
// DataDirectory: where the game keeps the player's files (preferences, credentials, progress),
// and the two chores every store in it shares: creating it and moving a damaged file aside.

#include <string>

#include "platform/Result.h"

namespace lettrail {

class DataDirectory {
public:
    /// The directory to use: `overrideDir` (from --data-dir) when non-empty, else
    /// $XDG_DATA_HOME/lettrail, else $HOME/.local/share/lettrail. Reads the environment.
    /// Fails when neither variable gives an answer; the caller then runs its stores in memory.
    static Result<std::string> resolve(const std::string& overrideDir);

    /// The same rule with the environment passed in (nullptr = unset), so it can be tested
    /// without touching the process environment. A relative XDG_DATA_HOME is ignored, as the
    /// XDG base directory rules require.
    static Result<std::string> resolve(const std::string& overrideDir, const char* xdgDataHome,
                                       const char* home);

    /// Creates `dir` and any missing parents. Directories it creates get mode 0700 exactly
    /// (whatever the umask); existing ones keep theirs. Fails when a component is not a directory
    /// or cannot be created; the message names the component and the reason, for the caller to
    /// put into its own log line.
    static Status create(const std::string& dir);

    /// A name next to `path` that no file has yet: path + ".corrupt-" + UTC time
    /// ("20250131T235959Z"), with "-2", "-3", ... added when that name is taken. Stores rename a
    /// damaged file to it instead of deleting it, so the player's data can still be rescued.
    static std::string corruptName(const std::string& path);
};

}  // namespace lettrail
