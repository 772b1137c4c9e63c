// lettrail-testdata OUTDIR: writes provisional packaged level files (dataTR.json, dataEN.json,
// dataES.json, dataDE.json) so that the game starts on a full map of 25 islands of 30 levels
// until the generated content lands.
//
// Every level is solvable by construction: each word is a whole row of its grid, left to right,
// and the words are listed bottom row first. Bursting a whole row lets every column fall by the
// same one box, so each row left stays a horizontal run of neighbouring boxes, in any order the
// player takes the words. The output is the same bytes on every run: there is no randomness.
//
// Exit status: 0 written, 1 a file it built failed its own check, 2 a bad argument or a folder
// it cannot write to.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/LevelData.h"
#include "core/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr int kIslands = 25;
constexpr int kLevelsPerIsland = 30;
constexpr std::size_t kSmallestSide = 3;
constexpr std::size_t kSides = 3;  // grids of 3, 4 and 5 rows and columns
constexpr int kClueEvery = 5;

struct Language {
    std::string code;
    std::vector<std::string> categories;
    std::vector<std::string> words;  // upper case, 3 to 5 letters, at least 5 of each length
    std::string clueStart;           // clue: clueStart + first letter + clueMiddle + count + ...
    std::string clueMiddle;
    std::string clueEnd;
};

std::vector<Language> languages() {
    return {
        {"TR",
         {"KARIŞIK", "SÖZCÜKLER", "DENEME"},
         {"ÇAY",   "KUŞ",   "GÖL",   "DAĞ",   "BAL",   "SÜT",   "GÜL",   "ELMA",
          "ÜZÜM",  "IŞIK",  "KEDİ",  "İNEK",  "AĞAÇ",  "KAŞIK", "KİRAZ", "ŞEKER",
          "ARMUT", "KÖPEK", "GÜNEŞ", "DENİZ", "BULUT", "ÇİÇEK"},
         "",
         " ile başlar, ",
         " harf"},
        {"EN",
         {"MIXED", "WORDS", "PRACTICE"},
         {"CAT",   "DOG",   "SUN",   "SEA",   "OWL",   "FIG",   "BEE",
          "FISH",  "TREE",  "MOON",  "BIRD",  "LION",  "PEAR",  "STAR",
          "APPLE", "GRAPE", "LEMON", "HORSE", "RIVER", "CLOUD", "TIGER"},
         "Starts with ",
         ", ",
         " letters"},
        {"ES",
         {"VARIADO", "PALABRAS", "PRÁCTICA"},
         {"AÑO",  "SOL",  "MAR",  "PAN",  "OSO",   "LUZ",   "RÍO",   "NIÑO",  "LEÓN",  "PIÑA",
          "MESA", "GATO", "AGUA", "CAFÉ", "ÁRBOL", "LIMÓN", "RATÓN", "FRESA", "PERRO", "CIELO"},
         "Empieza por ",
         ", ",
         " letras"},
        {"DE",
         {"GEMISCHT", "WÖRTER", "ÜBUNG"},
         {"BÄR",   "FUẞ",   "EIS",   "TEE",   "OHR",   "SEE",  "HUT",  "ZUG",
          "KÄSE",  "BAUM",  "HAUS",  "MAUS",  "HUND",  "MÖWE", "GRÜN", "BLUME",
          "ÄPFEL", "FISCH", "BIRNE", "VOGEL", "KÜCHE", "TIGER"},
         "Beginnt mit ",
         ", ",
         " Buchstaben"},
    };
}

std::string clueFor(const Language& language, const std::string& word) {
    return language.clueStart + utf8::letterAt(word, 0) + language.clueMiddle +
           std::to_string(utf8::letterCount(word)) + language.clueEnd;
}

// Words by letter count: byLength[k] holds the words of kSmallestSide + k letters.
std::vector<std::vector<std::string>> wordsByLength(const Language& language) {
    std::vector<std::vector<std::string>> byLength(kSides);
    for (const std::string& word : language.words) {
        const std::size_t letters = utf8::letterCount(word);
        if (letters >= kSmallestSide && letters < kSmallestSide + kSides) {
            byLength[letters - kSmallestSide].push_back(word);
        }
    }
    return byLength;
}

// The level at position `n` of the whole file (0-based). Sizes and words step through fixed
// cycles, so neighbouring levels differ and every run builds the same file.
LevelData makeLevel(const Language& language, const std::vector<std::vector<std::string>>& byLength,
                    int island, int levelIndex, std::size_t n, std::size_t& wordNumber) {
    const std::size_t columns = kSmallestSide + n % kSides;
    const std::size_t rows = kSmallestSide + (n / kSides) % kSides;
    const std::vector<std::string>& pool = byLength[columns - kSmallestSide];
    const std::size_t first = (n * 5) % pool.size();

    TheGrid grid;
    grid.theGrid.resize(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string& word = pool[(first + i) % pool.size()];
        const std::size_t r = rows - 1 - i;  // the first word is the bottom row
        Lettrails entry{word, word, {}, ""};
        for (std::size_t c = 0; c < columns; ++c) {
            grid.theGrid[r].push_back(utf8::letterAt(word, c));
            entry.mapList.push_back(LevelFileCodec::boxName(r, c));
        }
        if (++wordNumber % kClueEvery == 0) entry.soru = clueFor(language, word);
        grid.lettrails.push_back(std::move(entry));
    }

    LevelData level;
    level.id = island * 1000 + levelIndex + 1;
    level.kategori = language.categories[n % language.categories.size()];
    level.row = static_cast<std::int32_t>(rows);
    level.column = static_cast<std::int32_t>(columns);
    level.kelimeCount = static_cast<std::int32_t>(grid.lettrails.size());
    level.levelarea = LevelFileCodec::gridJson(grid);
    level.language = language.code;
    return level;
}

Result<LevelCatalog> makeCatalog(const Language& language) {
    const auto byLength = wordsByLength(language);
    for (std::size_t k = 0; k < kSides; ++k) {
        // A level of five rows takes five different words of one length.
        if (byLength[k].size() < kSmallestSide + kSides - 1) {
            return Result<LevelCatalog>::failure(language.code + " has too few words of " +
                                                 std::to_string(kSmallestSide + k) + " letters");
        }
    }
    LevelCatalog catalog;
    std::size_t n = 0;
    std::size_t wordNumber = 0;
    for (int island = 1; island <= kIslands; ++island) {
        std::vector<LevelData>& levels = catalog[island];
        for (int index = 0; index < kLevelsPerIsland; ++index) {
            levels.push_back(makeLevel(language, byLength, island, index, n++, wordNumber));
        }
    }
    return catalog;
}

// The file decodes back to the catalog it was made from, and that catalog is valid.
Status checkFile(const std::string& file, const LevelCatalog& catalog) {
    auto joined = LevelFileCodec::joinPieces(file);
    if (!joined) return Status::failure(joined.error().message);
    auto decoded = LevelFileCodec::decodeCatalog(joined.value());
    if (!decoded) return Status::failure(decoded.error().message);
    if (!(decoded.value() == catalog)) return Status::failure("the file decodes to other levels");
    return LevelFileCodec::validateCatalog(decoded.value());
}

// Written beside the target and renamed over it, so a failed run never leaves half a file.
Status writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return Status::failure("cannot write " + partial.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return Status::failure("cannot write " + partial.string());
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Status::failure("cannot write " + path.string());
    }
    return success();
}

int run(int argc, char** argv) {
    const std::string usage = "usage: lettrail-testdata OUTDIR\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << usage;
        return 0;
    }
    if (argc != 2 || std::string_view(argv[1]).empty()) {
        std::cerr << usage;
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << "lettrail-testdata: " << folder.string() << " is not a folder\n";
        return 2;
    }

    for (const Language& language : languages()) {
        auto catalog = makeCatalog(language);
        if (!catalog) {
            std::cerr << "lettrail-testdata: " << catalog.error().message << "\n";
            return 1;
        }
        const std::string file =
            LevelFileCodec::encodeFile(LevelFileCodec::catalogJson(catalog.value()));
        if (Status checked = checkFile(file, catalog.value()); !checked) {
            std::cerr << "lettrail-testdata: data" << language.code
                      << ".json fails its own check: " << checked.error().message << "\n";
            return 1;
        }
        const std::filesystem::path path = folder / ("data" + language.code + ".json");
        if (Status written = writeFile(path, file); !written) {
            std::cerr << "lettrail-testdata: " << written.error().message << "\n";
            return 2;
        }
        std::cout << path.string() << ": " << file.size() << " bytes\n";
    }
    return 0;
}

}  // namespace
}  // namespace lettrail

int main(int argc, char** argv) {
    try {
        return lettrail::run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lettrail-testdata: " << e.what() << "\n";
        return 1;
    }
}
