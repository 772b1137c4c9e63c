// lettrail-iconpaint: a step of the build. Paints the game's icon (art::appIcon, the window's own)
// at each size asked for and writes DIR/SIZExSIZE/apps/NAME.png, the layout of the hicolor icon
// theme.
//
//   lettrail-iconpaint DIR NAME SIZE...

#include <stb_image_write.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/window/AppIconArt.h"
#include "platform/CommandLine.h"

namespace {

// The operands are collected first, then each SIZE is checked, painted and written in turn, so a
// bad one stops the run with the icons before it already written. Wrong arguments give
// kUsageStatus, a failed write gives 1.
constexpr const char* kUsage =
    "Usage: lettrail-iconpaint DIR NAME SIZE...\n"
    "\n"
    "A step of the Lettrail build: paints the game's icon at each SIZE (16 to 1024 pixels) and\n"
    "writes DIR/SIZExSIZE/apps/NAME.png.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the name and version\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    lettrail::CommandLine line("lettrail-iconpaint", kUsage);
    // The callback only collects and returns an empty string for each operand; their number and
    // the sizes are judged below.
    line.operands([&](const std::string& a) {
        operands.push_back(a);
        return std::string();
    });
    // A status from handle() ends the run before the operands are looked at.
    if (auto status = line.handle({argv + 1, argv + argc}, std::cout, std::cerr)) return *status;
    if (operands.size() < 3) {
        std::cerr << "lettrail-iconpaint: needs DIR, NAME and a SIZE (see --help)\n";
        return lettrail::CommandLine::kUsageStatus;
    }
    for (std::size_t i = 2; i < operands.size(); ++i) {
        const std::string& text = operands[i];
        // The order matters: std::stoi throws on text without digits or on a number too large for
        // int, so it runs only on one to four digits. "99999999999" already stops at its length.
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 16 ||
            std::stoi(text) > 1024) {
            std::cerr << "lettrail-iconpaint: a SIZE is 16 to 1024, not \"" << text << "\"\n";
            return lettrail::CommandLine::kUsageStatus;
        }
        const int size = std::stoi(text);
        const std::filesystem::path folder =
            std::filesystem::path(operands[0]) / (text + "x" + text) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (operands[1] + ".png")).string();
        const std::vector<std::uint8_t> pixels = lettrail::art::appIcon(size).rgba();
        // A folder that could not be made skips the write and shares its message. The last
        // argument is the bytes per row, four to a pixel: 64 for size 16.
        if (error || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::cerr << "lettrail-iconpaint: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
