#pragma once
// PackagedLevelFiles: what the build found out about the packaged level files (assets/data*.json).
// The build reads and validates each one whole (lettrail-levelseal) and records the fingerprint
// of every file that passed; a start takes a packaged file whose fingerprint is the recorded one
// without checking it again and reads its islands as they are needed. A file changed after the
// build has another fingerprint, and is checked whole at the start like any other.
//
// The definition is written by the build into its own tree, never by hand.

#include <string_view>

namespace lettrail {

/// The fingerprint (LevelFileCodec::fingerprint) the build recorded for the packaged level file
/// `fileName` ("dataTR.json"); empty when it recorded none (the file failed its check, or the
/// build could not run its checker).
std::string_view packagedLevelFingerprint(std::string_view fileName);

}  // namespace lettrail
