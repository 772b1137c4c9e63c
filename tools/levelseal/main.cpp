// lettrail-levelseal: a step of the build, not a tool to run by hand. It reads and validates
// every packaged level file it is given, as a start reads an unknown file, and writes the C++
// source of packagedLevelFingerprint() (progress/PackagedLevelFiles.h) with the fingerprint of
// each file that passed. A file that fails is left out with one line on stderr: the game then
// checks it at its start and reports it there, and the build goes on.
//
//   lettrail-levelseal OUTPUT.cpp assets/dataTR.json assets/dataEN.json ...

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelFileCodec.h"
#include "platform/CommandLine.h"

namespace {

using lettrail::LevelFileCodec;
using lettrail::Result;

// The fingerprint of the file at `path` once it passed every check, or why it did not.
Result<std::string> checkedFingerprint(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::failure("cannot be read");
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto joined = LevelFileCodec::joinPieces(file);
    if (!joined) return joined;
    auto json = LevelFileCodec::decodeText(joined.value());
    if (!json) return json;
    auto catalog = LevelFileCodec::readCatalog(json.value(), false);
    if (!catalog) return Result<std::string>::failure(catalog.error().message);
    return LevelFileCodec::fingerprint(joined.value());
}

}  // namespace

constexpr const char* kUsage =
    "Usage: lettrail-levelseal OUTPUT.cpp LEVELFILE...\n"
    "\n"
    "A step of the Lettrail build, not a tool to run by hand: reads and validates every\n"
    "packaged level file it is given, as a start of the game reads an unknown file, and writes\n"
    "OUTPUT.cpp, the source of packagedLevelFingerprint() with the fingerprint of each file\n"
    "that passed. A file that fails is left out with one line on standard error (the game then\n"
    "checks it at its start), and the build goes on.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the name and version\n"
    "\n"
    "Exit status: 0 written, 1 OUTPUT.cpp cannot be written, 2 a bad argument.\n";

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    lettrail::CommandLine line("lettrail-levelseal", kUsage);
    line.operands([&](const std::string& a) {
        operands.push_back(a);
        return std::string();
    });
    if (auto status = line.handle({argv + 1, argv + argc}, std::cout, std::cerr)) return *status;
    if (operands.empty()) {
        std::cerr << "lettrail-levelseal: no OUTPUT.cpp given (see --help)\n";
        return lettrail::CommandLine::kUsageStatus;
    }
    std::vector<std::pair<std::string, std::string>> recorded;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        const std::filesystem::path path(operands[i]);
        auto fingerprint = checkedFingerprint(path);
        if (!fingerprint) {
            std::cerr << "lettrail-levelseal: " << path.filename().string()
                      << " is not recorded, the game will check it at its start: "
                      << fingerprint.error().message << "\n";
            continue;
        }
        recorded.emplace_back(path.filename().string(), fingerprint.value());
    }

    std::ostringstream out;
    out << "// Written by lettrail-levelseal when the game was built; not to be edited.\n"
           "#include \"progress/PackagedLevelFiles.h\"\n\n"
           "namespace lettrail {\n\n"
           "std::string_view packagedLevelFingerprint(std::string_view fileName) {\n";
    for (const auto& [name, fingerprint] : recorded) {
        out << "    if (fileName == \"" << name << "\") return \"" << fingerprint << "\";\n";
    }
    out << "    return {};\n}\n\n}  // namespace lettrail\n";

    // Written beside and moved into place, so that a build stopped halfway leaves no half file.
    const std::filesystem::path target(operands[0]);
    const std::filesystem::path partial = target.string() + ".partial";
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file) {
            std::cerr << "lettrail-levelseal: cannot write " << partial.string() << "\n";
            return 1;
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::cerr << "lettrail-levelseal: cannot write " << target.string() << ": "
                  << error.message() << "\n";
        return 1;
    }
    return 0;
}
