#pragma once
// Languages: the game's languages and the scenes that belong to them — the one table that ties
// a language code to its game scene, the scene's number in the build list, its level file and
// its version fields. Everything that picks a scene or a language from the other goes through
// it.
//
// Traps:
// - Unknown codes and unknown scene names mean Turkish, the game's first language: "MainDU" is
//   a Turkish scene as far as levels and progress go (the text catalogue knows a few Dutch and
//   Russian texts, but no level file, version or scene number belongs to them).
// - "Loader" is scene 0 and is always opened by name; the game scenes by number. No code opens
//   scene 2.

#include <array>
#include <string_view>

namespace lettrail::languages {

struct Language {
    std::string_view code;           ///< "TR", "EN", "ES", "DE"; also the key suffix
    std::string_view scene;          ///< the game scene: "Main", "MainEN", ...
    int sceneNumber;                 ///< the scene's number in the build list
    std::string_view levelField;     ///< the remote basics' level-file field ("data_en")
    std::string_view serverVersion;  ///< the remote basics' version field ("versionEn")
    std::string_view storedVersion;  ///< the stored version field ("currentDataENVersion")
};

inline constexpr std::string_view kLoaderScene = "Loader";

inline constexpr std::array<Language, 4> kLanguages{{
    {"TR", "Main", 1, "data", "versionTrNew", "currentDataVersion"},
    {"EN", "MainEN", 3, "data_en", "versionEn", "currentDataENVersion"},
    {"ES", "MainES", 4, "data_es", "versionEs", "currentDataESVersion"},
    {"DE", "MainDE", 5, "data_de", "versionDe", "currentDataDEVersion"},
}};

/// The language of `code`; Turkish for any other code, "" included.
const Language& byCode(std::string_view code);
/// The language of the game scene `sceneName`; Turkish for any other name.
const Language& byScene(std::string_view sceneName);

}  // namespace lettrail::languages
