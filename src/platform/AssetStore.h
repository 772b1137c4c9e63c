#pragma once
// AssetStore: the app's packaged read-only files (scenes, templates, level files, art lists).
// A second folder, given with --assets, overrides single files: a tester drops a level file
// there and the game reads it instead of the packaged one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lettrail {

class AssetStore {
public:
    /// `packagedDir` holds the assets shipped with the game; `overrideDir` may be empty.
    AssetStore(std::string packagedDir, std::string overrideDir = "");

    /// The packaged folder of this process: packagedDirFor() of the running executable.
    static std::string defaultPackagedDir();
    /// Where an executable at `exe` finds the packaged assets: `installedRelative` from its own
    /// folder ("../share/lettrail": bin/ and share/ of one prefix) when that folder exists, so
    /// an installed tree can be moved or unpacked anywhere; else, for an executable inside
    /// `buildDir` (a developer's build), `sourceAssets`; else the installed folder, whose
    /// absence the first read then reports. Empty arguments are left out.
    static std::string packagedDirFor(const std::string& exe, const std::string& installedRelative,
                                      const std::string& buildDir, const std::string& sourceAssets);

    /// The full path of `relative` ("scenes/Main.json"), override folder first; nullopt when
    /// neither folder has it or the name is not a plain relative path (absolute, "..", "\").
    std::optional<std::string> locate(std::string_view relative) const;
    /// The file's bytes, or an error naming the file.
    Result<std::string> read(std::string_view relative) const;
    /// The same, refusing a file of more than `maxBytes` before reading any of it:
    /// "scenes/Main.json: 61865210 bytes, more than the 4194304 this file may have".
    Result<std::string> read(std::string_view relative, std::size_t maxBytes) const;

    /// For an executable's start: an error saying where the packaged assets were looked for when
    /// that folder does not exist and no `overrideDir` stands in for it; success otherwise.
    static Status checkPackagedDir(const std::string& packagedDir, const std::string& overrideDir);

    /// True for a relative path that stays inside an asset folder.
    static bool isSafeRelativePath(std::string_view relative);

    const std::string& packagedDir() const { return packagedDir_; }
    const std::string& overrideDir() const { return overrideDir_; }

private:
    std::string packagedDir_;
    std::string overrideDir_;
};

}  // namespace lettrail
