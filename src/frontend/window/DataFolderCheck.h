#pragma once
// DataFolderCheck: whether the game can keep a player's data in a folder, asked before the
// game starts so the player hears why in words ("... is a file, not a folder") rather than
// finding their progress gone next time. The stores would otherwise run in memory, silently.

#include <string>

#include "platform/Result.h"

namespace lettrail {

class DataFolderCheck {
public:
    /// Creates `dir` (0700, as DataDirectory::create) and tries writing a file in it; when the
    /// preferences file is there, it must be a file the game can write. The folder's own mode
    /// is made 0700 and the preferences file's 0600: they are the player's and nobody else's.
    /// The error says what is wrong with which path.
    static Status check(const std::string& dir);
};

}  // namespace lettrail
