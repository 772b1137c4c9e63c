// lettrail-levelgen: builds the packaged level files from the word lists of content/.
//
//   lettrail-levelgen --content DIR --lang TR|EN|ES|DE --out FILE [options]
//   lettrail-levelgen --content DIR --out-dir DIR [--all] [options]   (all four dataXX.json)
//   lettrail-levelgen --check-content --content DIR [--lang L]   (the lists against the curve)
//   options: --seed N (default 1), --islands N (25), --levels N (30), --board WxH (500x700),
//            --orders N (1), --model-only, --jobs N (one a core)
//
// A level is kept only when no order of found words leaves it unwinnable (on the column-gravity
// model) and the game's own engine, played headless, finishes it in list order and in N more
// orders the model finishes; --model-only leaves the engine out. The words are chosen in order on
// one thread (each choice depends on those before it); the finished catalog is then proved in
// the engine in --jobs worker processes, which gives the same files as one.
//
// Every file is decoded and checked again as a whole before it is written, and nothing is
// written unless every language asked for was built. Prints one summary line per language.
// Exit status: 0 written, 1 a language could not be built, 2 a bad argument (a board space whose
// boxes break the neighbour rule included), unreadable content or a file that cannot be written.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include "common/ToolMain.h"
#include "platform/CommandLine.h"

#include "common/ContentCheck.h"
#include "common/EngineReplay.h"
#include "common/LevelChecker.h"
#include "common/LevelGenerator.h"
#include "common/ProgressLine.h"
#include "common/SpellCoverage.h"
#include "common/WordList.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {
namespace {

// Turns command-line options into an Arguments value, then either reports on the word lists or
// builds level files from them. run() drives both: parseArguments() settles which options may
// stand together, and checkContent() takes over when only a report is wanted. Otherwise each
// language is read, generated, played through engineRefusals() unless the engine is left out,
// encoded to text and checked again from that text. Results wait in memory as Built entries, and
// writeFile() is called only after the loop over the languages has ended without a failure.
constexpr int kBuildFailed = 1;
// Covers more than bad arguments: run() also returns it for content it cannot read and for a
// failed write. In checkContent() unreadable lists count as kBuildFailed instead, because there
// the lists are what is being judged.
constexpr int kUsage = 2;

// Handed to CommandLine and printed by run() for --help. The defaults quoted here are plain text,
// so a changed default in Arguments has to be changed here too.
constexpr std::string_view kUsageText =
    "Usage: lettrail-levelgen --content DIR --lang TR|EN|ES|DE --out FILE [options]\n"
    "   or: lettrail-levelgen --content DIR --out-dir DIR [--all] [options]\n"
    "   or: lettrail-levelgen --check-content --content DIR [--lang LANG] [--islands N]\n"
    "                         [--levels N]\n"
    "\n"
    "Builds the Lettrail level files from the themed word lists of a content folder: one\n"
    "language into FILE, or all four as DIR/dataTR.json, dataEN.json, dataES.json and\n"
    "dataDE.json. A level is kept only when no order of found words leaves it unwinnable and\n"
    "the game's own engine, headless, plays it through; every file is checked again whole\n"
    "before anything is written. Deterministic for a seed.\n"
    "\n"
    "  --content DIR   the word lists (content/<LANG>/)\n"
    "  --lang LANG     the language of --out: TR, EN, ES or DE\n"
    "  --out FILE      write one language's level file\n"
    "  --out-dir DIR   write every language's level file (with --all, the default)\n"
    "  --seed N        seed of the choices (default 1)\n"
    "  --islands N     islands a file has (default 25)\n"
    "  --levels N      levels an island has (default 30)\n"
    "  --curve-islands N  the map the curve is stretched over, when longer than --islands\n"
    "                  (a look at the first islands of a 25-island map: --islands 5\n"
    "                  --curve-islands 25)\n"
    "  --board WxH     the board space in UI units (default 500x700)\n"
    "  --orders N      orders played in the engine besides list order (default 1)\n"
    "  --model-only    leave the engine out\n"
    "  --check-content read the lists and islands.map of every language (or LANG), print a\n"
    "                  line a language and each island's words against the slots its levels\n"
    "                  ask, list every fault; writes nothing\n"
    "  --jobs N        worker processes for the engine's proof (default: one a core)\n"
    "  --help          show this text\n"
    "  --version       show the name and version\n"
    "\n"
    "Exit status: 0 written, 1 a language could not be built, 2 a bad argument, unreadable\n"
    "content or a file that cannot be written. With --check-content: 0 no fault, 1 a fault\n"
    "(unreadable lists included), 2 a bad argument.\n";

// Filled by parseArguments() and read-only afterwards. An empty string means the option was not
// given, so an empty language stands for every language, and exactly one of out and outDir is set
// when files are to be built.
struct Arguments {
    std::string content;
    std::string language;
    std::string out;
    std::string outDir;
    GeneratorOptions options;
    bool engine = true;
    bool checkContent = false;
    std::size_t orders = 1;
    std::size_t jobs = ForkedWork::cores();
    CommandLine::Outcome asked = CommandLine::Outcome::Run;  ///< or --help, --version
};

// Reads an unsigned decimal number, or gives nullopt for anything else. The length limit replaces
// an overflow test: the largest 19-digit number, 9999999999999999999, is still below the 64-bit
// maximum of 18446744073709551615, while 20 digits might not fit. Leading zeros count towards the
// 19.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        // Signs, spaces and points end up here too, so "-1" and "1.5" are refused instead of being
        // read in part.
        if (c < '0' || c > '9') return std::nullopt;
        // Shifts the digits read so far one place and adds the next: "42" goes 0, then 0 * 10 + 4
        // = 4, then 4 * 10 + 2 = 42.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Works in two stages: handlers check each value by itself as the line is parsed, and the rules
// between options are tested afterwards, when the order in which they were typed no longer
// matters.
Result<Arguments> parseArguments(const std::vector<std::string>& args) {
    using R = Result<Arguments>;
    // Declared before the handlers because they hold references into it; it has to stay alive and
    // in place until line.parse() has returned.
    Arguments out;
    bool all = false;
    // Makes a handler that stores its value unchecked in the given field. Handlers answer with an
    // error message, and an empty string means the value was accepted.
    auto keep = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return std::string();
        };
    };
    // Makes the shared handler of --islands and --levels. The name is captured by value since the
    // handler is called after count() has returned; it serves both the message and the choice of
    // field.
    auto count = [&out](const std::string& name) {
        return [&out, name](const std::string& value) {
            const auto n = parseNumber(value);
            // Tests for a missing number before looking at it, and for the range before narrowing
            // to int, so a huge value is refused and not cut down to a small one.
            if (!n || *n < 1 || *n > LevelGenerator::kMaxCount)
                return name + " must be 1 to " + std::to_string(LevelGenerator::kMaxCount);
            (name == "--islands" ? out.options.islands : out.options.levels) = static_cast<int>(*n);
            return std::string();
        };
    };
    CommandLine line("lettrail-levelgen", std::string(kUsageText));
    line.flag("--all", [&all] { all = true; })
        .flag("--model-only", [&out] { out.engine = false; })
        .flag("--check-content", [&out] { out.checkContent = true; })
        .option("--content", keep(out.content))
        .option("--out", keep(out.out))
        .option("--out-dir", keep(out.outDir))
        .option("--lang",
                [&out](const std::string& value) {
                    // Refusing unknown codes here is what lets run() and checkContent()
                    // dereference languages::find() without a test of their own.
                    if (!languages::find(value))
                        return std::string("--lang must be TR, EN, ES or DE");
                    // Kept as typed; with --out-dir it becomes part of the file name.
                    out.language = value;
                    return std::string();
                })
        .option("--seed",
                [&out](const std::string& value) {
                    const auto seed = parseNumber(value);
                    if (!seed) return "--seed must be a whole number, not \"" + value + "\"";
                    out.options.seed = *seed;
                    return std::string();
                })
        .option("--islands", count("--islands"))
        .option("--curve-islands",
                [&out](const std::string& value) {
                    const auto n = parseNumber(value);
                    // Unlike --islands, this accepts 0.
                    if (!n || *n > LevelGenerator::kMaxCount)
                        return "--curve-islands must be 0 to " +
                               std::to_string(LevelGenerator::kMaxCount);
                    out.options.curveIslands = static_cast<int>(*n);
                    return std::string();
                })
        .option("--levels", count("--levels"))
        .option("--orders",
                [&out](const std::string& value) {
                    const auto n = parseNumber(value);
                    // 0 is allowed and leaves list order as the only order asked of the engine.
                    if (!n || *n > 9999) return std::string("--orders must be 0 to 9999");
                    out.orders = static_cast<std::size_t>(*n);
                    return std::string();
                })
        .option("--jobs",
                [&out](const std::string& value) {
                    const auto n = parseNumber(value);
                    if (!n || *n < 1 || *n > 9999) return std::string("--jobs must be 1 to 9999");
                    out.jobs = static_cast<std::size_t>(*n);
                    return std::string();
                })
        .option("--board", [&out](const std::string& value) {
            const auto board = boxspacing::parse(value);
            // boxspacing::parse() words its own error, which is passed on unchanged.
            if (!board) return board.error().message;
            out.options.board = board.value();
            return std::string();
        });
    const auto outcome = line.parse(args);
    if (!outcome) return R::failure(outcome.error().message);
    out.asked = outcome.value();
    // Leaves before the rules below, so --help and --version work without --content.
    if (out.asked != CommandLine::Outcome::Run) return out;
    if (out.content.empty()) return R::failure("--content is needed");
    if (out.checkContent) {
        // Output options are refused and not ignored, so nobody takes a check for a build. --lang
        // stays allowed and narrows the check to one language.
        if (!out.out.empty() || !out.outDir.empty() || all) {
            return R::failure("--check-content writes nothing: leave out --out, --out-dir, --all");
        }
        return out;
    }
    // Equal emptiness means neither or both were given: with neither it compares true == true,
    // with both false == false, and each case is refused. Past this line exactly one is set.
    if (out.outDir.empty() == out.out.empty()) return R::failure("give --out or --out-dir");
    // One file can hold one language only, so --out needs --lang and cannot go with --all.
    if (!out.out.empty() && (out.language.empty() || all)) {
        return R::failure("--out writes one language: give --lang (or use --out-dir)");
    }
    // Matters for --out-dir, which without --all does accept --lang: "--out-dir d --lang TR"
    // builds only d/dataTR.json.
    if (all && !out.language.empty()) return R::failure("--all and --lang exclude each other");
    return out;
}

// One finished language, held back until all the others are built too.
struct Built {
    std::string code;
    std::filesystem::path file;
    std::string text;
};

// Writes next to the target and renames, so a failed write never leaves half a file.
Status writeFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // The error code is not looked at here: if the folder could not be made, opening the temporary
    // file fails and is reported below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Appends to the full name, giving "dataTR.json.tmp" in the target's own folder. Staying in
    // one folder keeps the rename within one file system.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed by hand so that buffered text is flushed before the stream is tested; an error
        // met in the destructor would go unnoticed.
        out.close();
        if (!out) return Status::failure(temporary.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // Reuses the error code, so the reason for the failed rename is gone by the time the
        // message is made; the message names only the file.
        std::filesystem::remove(temporary, error);
        return Status::failure(file.string() + ": cannot be written");
    }
    return success();
}

// How many levels of `catalog` the engine does not play through where they stand; each is named
// on the error stream.
std::size_t engineRefusals(const std::string& code, const LevelCatalog& catalog,
                           const Arguments& arguments) {
    // Built on the whole catalog, so each level is played at its own place and not as a lone
    // draft.
    EngineReplay replay(catalog);
    std::size_t refused = 0;
    ProgressLine progress(code + ": proving in the engine");
    // Passes the generator's seed on to the replay, so repeating a run with the same arguments
    // asks for the same orders.
    for (const LevelProblem& problem :
         LevelChecker::checkCatalog(catalog, arguments.options.board,
                                    replay.check(arguments.orders, arguments.options.seed),
                                    CatalogRun{arguments.jobs, progress.callback()})) {
        // Every problem returned adds one, so a result of 0 means that checkCatalog() had nothing
        // to report.
        ++refused;
        std::cerr << LevelChecker::describe("engine", problem) << "\n";
    }
    return refused;
}

// Every language's lists against the curve: what a writer runs while writing.
int checkContent(const Arguments& arguments) {
    // An empty language selects every known code, as it does in run().
    const std::vector<std::string> codes = arguments.language.empty()
                                               ? languages::codes()
                                               : std::vector<std::string>{arguments.language};
    // Only ever raised to kBuildFailed, never reset, so one bad language decides the exit status
    // while the rest are still reported.
    int status = 0;
    for (const std::string& code : codes) {
        const languages::Language language = *languages::find(code);
        const auto content = ContentCheck::read(arguments.content, language);
        // Without lists there is nothing further to check for this language, so the loop moves on
        // to the next one.
        if (!content) {
            std::cout << code << ": fault: " << content.error().message << "\n";
            status = kBuildFailed;
            continue;
        }
        const ContentFindings found = ContentCheck::check(
            content.value(), language, arguments.options.islands, arguments.options.levels);
        std::cout << found.text;
        const auto accepted = SpellCoverage::readAccepted(arguments.content, language);
        // An unreadable accepted list costs only the spelling check; the notes and faults already
        // found are still printed below.
        if (!accepted) {
            std::cout << code << ": fault: " << accepted.error().message << "\n";
            status = kBuildFailed;
        } else {
            const SpellFindings spell =
                SpellCoverage::check(content.value().categories, accepted.value(), language);
            // A skipped spelling check is reported but leaves the status alone.
            if (!spell.skipped.empty()) {
                std::cout << code << ": spelling not checked: " << spell.skipped << "\n";
            } else {
                std::cout << code << ": spelling: " << spell.known << " of " << spell.words
                          << " words known to " << SpellCoverage::dictionary(language) << ", "
                          << spell.accepted << " accepted, " << spell.unknown.size() << " neither"
                          << (SpellCoverage::keeps(spell) ? "" : "  BELOW 97 %") << "\n";
                std::string unknown;
                for (const std::string& word : spell.unknown)
                    unknown += " " + word;
                // Unknown words are listed even when the share of known words is high enough, so a
                // writer can correct them or add them to accepted.txt.
                if (!unknown.empty()) {
                    std::cout << code << ": note: unknown to the dictionary, not in accepted.txt:"
                              << unknown << "\n";
                }
                // Fails the language by itself, apart from the fault count printed below, which
                // covers found.faults only.
                if (!SpellCoverage::keeps(spell)) status = kBuildFailed;
            }
        }
        for (const std::string& note : found.notes)
            std::cout << code << ": note: " << note << "\n";
        for (const std::string& fault : found.faults)
            std::cout << code << ": fault: " << fault << "\n";
        std::cout << code << ": " << found.faults.size() << " faults, " << found.notes.size()
                  << " notes\n";
        // Notes are printed and counted but do not affect the status.
        if (!found.faults.empty()) status = kBuildFailed;
    }
    return status;
}

// Options are settled first, then all languages are built, then all files are written; a failure
// in an earlier stage returns before the next one starts.
int run(const std::vector<std::string>& args) {
    const Result<Arguments> parsed = parseArguments(args);
    if (!parsed) {
        std::cerr << "lettrail-levelgen: " << parsed.error().message << "\n";
        return kUsage;
    }
    const Arguments& arguments = parsed.value();
    if (arguments.asked == CommandLine::Outcome::Help) {
        std::cout << kUsageText;
        return 0;
    }
    if (arguments.asked == CommandLine::Outcome::Version) {
        std::cout << "lettrail-levelgen " << CommandLine::version() << "\n";
        return 0;
    }
    // Branches off before checkOptions(), so the generator's own test of its options applies to
    // builds only.
    if (arguments.checkContent) return checkContent(arguments);
    // Refuses unusable options once, before any content is read or any level generated.
    const Status usable = LevelGenerator::checkOptions(arguments.options);
    if (!usable) {
        std::cerr << "lettrail-levelgen: " << usable.error().message << "\n";
        return kUsage;
    }
    const std::vector<std::string> codes = arguments.language.empty()
                                               ? languages::codes()
                                               : std::vector<std::string>{arguments.language};

    std::vector<Built> built;
    for (const std::string& code : codes) {
        const languages::Language language = *languages::find(code);
        const auto content = ContentCheck::read(arguments.content, language);
        if (!content) {
            std::cerr << "lettrail-levelgen: " << content.error().message << "\n";
            return kUsage;
        }
        auto catalog = LevelGenerator::generate(content.value(), language, arguments.options);
        // With --model-only the catalog goes straight to encoding, and neither the proof nor the
        // rebuild takes place.
        if (catalog && arguments.engine) {
            // Playing the finished catalog reuses one engine for every level, far faster than
            // playing each draft on its own; only when the engine refuses a level is the
            // language built again with every draft played, so what is kept is what it plays.
            const std::size_t refused = engineRefusals(code, catalog.value(), arguments);
            if (refused > 0) {
                std::cout << code << ": the engine refused " << refused
                          << " levels; building again with every draft played\n";
                EngineReplay drafts;
                // A copy, so the engine check added for this rebuild does not carry over to the
                // next language. Seed, counts and board stay the same.
                GeneratorOptions played = arguments.options;
                played.engine = drafts.check(arguments.orders, arguments.options.seed);
                catalog = LevelGenerator::generate(content.value(), language, played);
                // Drafts are played on their own, so the rebuilt catalog is proved again with its
                // levels in place. A second refusal ends the run: there is no third attempt.
                if (catalog && engineRefusals(code, catalog.value(), arguments) > 0) {
                    std::cerr << "lettrail-levelgen: " << code
                              << ": the engine refuses levels it played through as drafts\n";
                    return kBuildFailed;
                }
            }
        }
        // Catches a failure of the first generation as well as one of the rebuild.
        if (!catalog) {
            std::cerr << "lettrail-levelgen: " << catalog.error().message << "\n";
            return kBuildFailed;
        }
        std::string text = LevelFileCodec::encodeFile(LevelFileCodec::catalogJson(catalog.value()));
        // The file as it will be read back, not the catalog in memory, is what must be clean.
        const auto problems = LevelChecker::checkFile(text, arguments.options.board, {},
                                                      CatalogRun{arguments.jobs, {}});
        // Fails both when the text cannot be read back and when it reads but has a problem; only
        // the first problem is shown. The engine check passed above is empty, since the engine has
        // had its turn on the catalog.
        if (!problems || !problems.value().empty()) {
            std::cerr << "lettrail-levelgen: " << code << ": the built file fails its check: "
                      << (problems ? LevelChecker::describe(code, problems.value().front())
                                   : problems.error().message)
                      << "\n";
            return kBuildFailed;
        }
        const std::filesystem::path file =
            arguments.out.empty()
                ? std::filesystem::path(arguments.outDir) / ("data" + code + ".json")
                : std::filesystem::path(arguments.out);
        std::cout << LevelGenerator::summary(code, catalog.value()) << "\n";
        // The text is moved, not copied, so it must not be used after this line.
        built.push_back(Built{code, file, std::move(text)});
    }
    // Starts only when every language has been built and checked. A failed write ends the run, and
    // files already renamed into place stay there.
    for (const Built& file : built) {
        const Status written = writeFile(file.file, file.text);
        if (!written) {
            std::cerr << "lettrail-levelgen: " << written.error().message << "\n";
            return kUsage;
        }
    }
    return 0;
}

}  // namespace
}  // namespace lettrail

int main(int argc, char** argv) {
    return lettrail::toolMain("lettrail-levelgen", argc, argv, 1, lettrail::run);
}
