#pragma once
// BenchDir: a fresh folder under the temporary directory for one benchmark, removed with its
// contents when the benchmark ends. Where it lives matters for anything that syncs: TMPDIR
// chooses the file system (a tmpfs makes an fsync free and a figure meaningless).

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace lettrail {

class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lettrail-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    /// The folder; empty when it could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace lettrail
