// lettrail-levelcheck: checks level files the way the game will play them.
//
//   lettrail-levelcheck [--json] [--board WxH] [--model-only] [--orders N] [--jobs N] FILE...
//   lettrail-levelcheck --report [--content DIR] [--curves DIR] [--every] FILE...
//
// Each level is checked on the column-gravity model (every order of found words included) and
// played in the game's own engine, headless: in list order and in N more orders (default 3)
// drawn from those the model finishes, with seed 1. Where the two disagree the level is faulty;
// where the engine refuses a word its report names the level, the word and its boxes.
// --model-only leaves the engine out. The levels are checked in --jobs worker processes (default:
// one a core), with the same output as one; on a terminal a progress bar shows on the error
// stream.
//
// Prints one line per problem, naming the file, island, level index and id; "FILE: ok" for a
// clean file. With --json prints one JSON object instead:
//   {"files":[{"file":..., "ok":bool, "problems":[{"island":..,"level":..,"id":..,"fault":..}],
//              "error":null or the reason the file could not be read}]}
// ("level" and "id" are null for a fault of a whole island, "island" too for one of the file).
// A level with a dead end (an order of found words after which no order of the others can be
// traced) has one problem whose "deadEnd" is {"found": [word indices in the order found],
// "left": [the words left]}; "deadEnd" is null for every other problem. Each file also carries
// "levels" (how many it holds) and "deadEndLevels" (how many of them have a dead end); the text
// report ends with "FILE: N of M levels have a dead end" when N is not 0.
// Exit status: 0 all clean, 1 a level is faulty, 2 a bad argument or a file that cannot be read
// or decoded (which wins over 1).
//
// --report prints the content report instead (ContentReport): the per-island table, the file's
// key figures and every content rule the file breaks, each with its first 20 places (--every:
// all of them); exit status 1 when a rule is broken. --content DIR reads the tiers from the word
// lists of DIR/<LANG>/ and their islands.map (the island themes) and looks their words up in
// the Hunspell dictionary (accepted.txt beside them lists the words it lacks); --curves DIR
// draws the curves to DIR/curves-<LANG>.png.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>
#include "common/ToolMain.h"
#include "platform/CommandLine.h"

#include <nlohmann/json.hpp>

#include "common/ContentCheck.h"
#include "common/ContentReport.h"
#include "common/CurvePicture.h"
#include "common/EngineReplay.h"
#include "common/LevelChecker.h"
#include "common/ProgressLine.h"
#include "common/SpellCoverage.h"
#include "common/WordList.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {
namespace {

constexpr int kFaulty = 1;
constexpr int kUnreadable = 2;

constexpr const char* kUsageText =
    "Usage: lettrail-levelcheck [--json] [--board WxH] [--model-only] [--orders N] [--jobs N] "
    "FILE...\n"
    "  or:  lettrail-levelcheck --report [--content DIR] [--curves DIR] [--every] FILE...\n"
    "\n"
    "Checks Lettrail level files the way the game plays them: the format, the invariants of a\n"
    "valid level, unique box names, solvability under gravity in list order, the neighbour\n"
    "limits at the board's scale, and dead ends (every order in which a player may find the\n"
    "words is tried). Each level is also played in the game's own engine, headless, in list\n"
    "order and in N more orders the model finishes; where engine and model disagree the level\n"
    "is faulty. Prints one line per problem, or \"FILE: ok\". With --report it prints the\n"
    "levels island by island as a player meets them and checks the content rules instead.\n"
    "\n"
    "  --json          one JSON report instead of lines\n"
    "  --board WxH     the board space in UI units (default 500x700)\n"
    "  --model-only    leave the engine out\n"
    "  --orders N      orders played in the engine besides list order (default 3)\n"
    "  --jobs N        worker processes (default: one a core)\n"
    "  --report        the per-island table and the content rules\n"
    "  --content DIR   with --report: the word lists, for their tiers, island themes and\n"
    "                  spelling (hunspell)\n"
    "  --curves DIR    with --report: draw the curves to DIR/curves-LANG.png\n"
    "  --every         with --report: every place of a broken rule, not the first 20\n"
    "  --help          show this text\n"
    "  --version       show the name and version\n"
    "\n"
    "Exit status: 0 all clean, 1 a level is faulty (or a rule broken), 2 a bad argument or a\n"
    "file that cannot be read or decoded.\n";

struct FileReport {
    std::string file;
    std::vector<LevelProblem> problems;
    std::string error;  // empty when the file was read
    std::size_t levels = 0;
    std::size_t deadEndLevels = 0;
};

struct Settings {
    boxspacing::BoardSpace board;
    bool engine = true;
    std::size_t orders = 3;
    bool report = false;
    std::string content;  // word lists for the report's tiers; "" none
    std::string curves;   // folder for the report's pictures; "" none
    bool every = false;   // the report lists every place of a broken rule
    std::size_t jobs = ForkedWork::cores();
};

constexpr std::size_t kPlacesShown = 20;

Result<std::string> readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<std::string>::failure("cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Result<std::string>::failure("cannot be read");
    return text;
}

std::string spellingLine(const std::string& code, const SpellFindings& spell,
                         const languages::Language& language) {
    if (!spell.skipped.empty()) return code + ": spelling not checked: " + spell.skipped + "\n";
    const std::size_t per1000 =
        spell.words == 0 ? 1000 : (spell.known + spell.accepted) * 1000 / spell.words;
    return code + ": spelling: " + std::to_string(spell.known) + " of " +
           std::to_string(spell.words) + " words known to " + SpellCoverage::dictionary(language) +
           ", " + std::to_string(spell.accepted) + " accepted (" + std::to_string(per1000 / 10) +
           "." + std::to_string(per1000 % 10) + " %), " + std::to_string(spell.unknown.size()) +
           " neither\n";
}

// The content report of each file: table, key figures and broken rules on the standard output.
int reportFiles(const std::vector<std::string>& files, const Settings& settings) {
    int status = 0;
    for (const std::string& file : files) {
        const Result<std::string> text = readText(file);
        const auto joined = text ? LevelFileCodec::joinPieces(text.value())
                                 : Result<std::string>::failure(text.error().message);
        const auto catalog = joined ? LevelFileCodec::decodeCatalog(joined.value())
                                    : Result<LevelCatalog>::failure(joined.error().message);
        if (!catalog || catalog.value().empty() || catalog.value().begin()->second.empty()) {
            std::cerr << file << ": " << (catalog ? "no levels" : catalog.error().message) << "\n";
            status = kUnreadable;
            continue;
        }
        const auto language = languages::find(catalog.value().begin()->second.front().language);
        if (!language) {
            std::cerr << file << ": its levels are of no language the tools know\n";
            status = kUnreadable;
            continue;
        }
        ListFacts facts;
        std::string spelling;
        if (!settings.content.empty()) {
            const auto content = ContentCheck::read(settings.content, *language);
            const auto accepted = content ? SpellCoverage::readAccepted(settings.content, *language)
                                          : Result<AcceptedWords>::failure(content.error().message);
            if (!accepted) {
                std::cerr << "lettrail-levelcheck: " << accepted.error().message << "\n";
                return kUnreadable;
            }
            facts = ContentReport::factsOf(content.value());
            facts.spelling =
                SpellCoverage::check(content.value().categories, accepted.value(), *language);
            facts.spellChecked = true;
            spelling = spellingLine(language->code, facts.spelling, *language);
        }
        const ContentFigures figures =
            ContentReport::measure(catalog.value(), *language, facts.tiers);
        const auto broken = ContentReport::breaches(catalog.value(), *language, facts);
        std::cout << ContentReport::table(figures) << spelling
                  << ContentReport::describe(file, broken, settings.every ? 0 : kPlacesShown);
        if (!broken.empty() && status == 0) status = kFaulty;
        if (!settings.curves.empty()) {
            const std::filesystem::path picture =
                std::filesystem::path(settings.curves) / ("curves-" + language->code + ".png");
            const Status drawn = CurvePicture::draw(figures, picture);
            if (!drawn) {
                std::cerr << "lettrail-levelcheck: " << drawn.error().message << "\n";
                status = kUnreadable;
            }
        }
    }
    return status;
}

FileReport checkOne(const std::string& file, const Settings& settings) {
    FileReport report{file, {}, {}, 0, 0};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report.error = "cannot be read";
        return report;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        report.error = "cannot be read";
        return report;
    }
    const auto joined = LevelFileCodec::joinPieces(text);
    const auto catalog =
        joined ? LevelFileCodec::decodeCatalog(joined.value()) : Result<LevelCatalog>::failure("");
    // The engine plays the levels where the file puts them.
    EngineReplay replay(catalog ? catalog.value() : LevelCatalog{});
    const EngineCheck engine = settings.engine ? replay.check(settings.orders, 1) : EngineCheck{};
    ProgressLine progress(file);
    auto problems = LevelChecker::checkFile(text, settings.board, engine,
                                            CatalogRun{settings.jobs, progress.callback()});
    if (!problems) {
        report.error = problems.error().message;
        return report;
    }
    report.problems = std::move(problems).value();
    if (catalog) {
        for (const auto& [island, levels] : catalog.value())
            report.levels += levels.size();
    }
    for (const LevelProblem& problem : report.problems) {
        if (problem.deadEnd) ++report.deadEndLevels;
    }
    return report;
}

nlohmann::json toJson(const FileReport& report) {
    nlohmann::json problems = nlohmann::json::array();
    for (const LevelProblem& problem : report.problems) {
        nlohmann::json entry = nlohmann::json::object();
        entry["island"] = problem.island > 0 ? nlohmann::json(problem.island) : nullptr;
        entry["level"] = problem.level >= 0 ? nlohmann::json(problem.level) : nullptr;
        entry["id"] = problem.level >= 0 ? nlohmann::json(problem.id) : nullptr;
        entry["fault"] = problem.fault;
        if (problem.deadEnd) {
            entry["deadEnd"] = {{"found", problem.deadEnd->found}, {"left", problem.deadEnd->left}};
        } else {
            entry["deadEnd"] = nullptr;
        }
        problems.push_back(std::move(entry));
    }
    nlohmann::json entry = nlohmann::json::object();
    entry["file"] = report.file;
    entry["ok"] = report.error.empty() && report.problems.empty();
    entry["levels"] = report.levels;
    entry["deadEndLevels"] = report.deadEndLevels;
    entry["problems"] = std::move(problems);
    entry["error"] = report.error.empty() ? nlohmann::json(nullptr) : nlohmann::json(report.error);
    return entry;
}

int run(const std::vector<std::string>& args) {
    bool json = false;
    Settings settings;
    std::vector<std::string> files;
    CommandLine line("lettrail-levelcheck", kUsageText);
    line.flag("--json", [&] { json = true; })
        .flag("--model-only", [&] { settings.engine = false; })
        .flag("--report", [&] { settings.report = true; })
        .flag("--every", [&] { settings.every = true; })
        .option("--content",
                [&](const std::string& value) {
                    settings.content = value;
                    return std::string();
                })
        .option("--curves",
                [&](const std::string& value) {
                    settings.curves = value;
                    return std::string();
                })
        .option("--jobs",
                [&](const std::string& value) {
                    if (value.empty() || value.size() > 4 ||
                        value.find_first_not_of("0123456789") != std::string::npos ||
                        std::stoul(value) < 1)
                        return std::string("--jobs needs a whole number from 1 to 9999");
                    settings.jobs = static_cast<std::size_t>(std::stoul(value));
                    return std::string();
                })
        .option("--board",
                [&](const std::string& value) {
                    const auto parsed = boxspacing::parse(value);
                    if (!parsed) return parsed.error().message;
                    settings.board = parsed.value();
                    return std::string();
                })
        .option(
            "--orders",
            [&](const std::string& value) {
                if (value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
                    return std::string("--orders needs a whole number up to 9999");
                settings.orders = static_cast<std::size_t>(std::stoul(value));
                return std::string();
            })
        .operands([&](const std::string& file) {
            files.push_back(file);
            return std::string();
        });
    if (auto status = line.handle(args, std::cout, std::cerr)) return *status;
    if (files.empty()) {
        std::cerr << "lettrail-levelcheck: no file given (see --help)\n";
        return kUnreadable;
    }
    if (settings.report) return reportFiles(files, settings);

    int status = 0;
    nlohmann::json out = nlohmann::json::object();
    out["files"] = nlohmann::json::array();
    for (const std::string& file : files) {
        const FileReport report = checkOne(file, settings);
        if (!report.error.empty()) {
            status = kUnreadable;
        } else if (!report.problems.empty() && status == 0) {
            status = kFaulty;
        }
        if (json) {
            out["files"].push_back(toJson(report));
            continue;
        }
        if (!report.error.empty()) {
            std::cerr << file << ": " << report.error << "\n";
        } else if (report.problems.empty()) {
            std::cout << file << ": ok\n";
        }
        for (const LevelProblem& problem : report.problems) {
            std::cout << LevelChecker::describe(file, problem) << "\n";
        }
        if (report.deadEndLevels > 0) {
            std::cout << file << ": " << report.deadEndLevels << " of " << report.levels
                      << " levels have a dead end\n";
        }
    }
    if (json)
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return status;
}

}  // namespace
}  // namespace lettrail

int main(int argc, char** argv) {
    return lettrail::toolMain("lettrail-levelcheck", argc, argv, 2, lettrail::run);
}
