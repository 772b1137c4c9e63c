// The island the player sees named on the map and the menu is the theme its levels are built
// from: the names in the scene's island list are the ones the word lists' island maps give.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Utf8.h"

namespace lettrail {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The second field of every island line of an islands.map, in island order.
std::vector<std::string> mapNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (utf8::trim(line).empty() || utf8::trim(line).front() == '#') continue;
        const auto first = line.find('|');
        const auto second = line.find('|', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        names.push_back(std::string(utf8::trim(line.substr(first + 1, second - first - 1))));
    }
    return names;
}

TEST(IslandThemeNames, TheMapAndMenuNameEachIslandAfterItsWordListTheme) {
    const std::string root = std::string(LETTRAIL_TEST_DIR) + "/..";
    const nlohmann::json scene =
        nlohmann::json::parse(readFile(root + "/assets/scenes/shared/islands.json"));
    const nlohmann::json& islands = scene["settings"]["IslandManager"]["islands"];
    const std::pair<const char*, const char*> languages[] = {
        {"TR", "name"}, {"EN", "nameEN"}, {"ES", "nameES"}, {"DE", "nameDE"}};
    for (const auto& [code, member] : languages) {
        SCOPED_TRACE(code);
        const std::vector<std::string> names =
            mapNames(readFile(root + "/content/" + code + "/islands.map"));
        ASSERT_EQ(names.size(), islands.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(islands[i].value(member, ""), names[i]) << "island " << i + 1;
    }
}

}  // namespace
}  // namespace lettrail
