/*
 * Turns levels, a single one or a whole catalog, into lists of readable faults. A file's text is
 * joined and decoded into a catalog, whose levels are spread over workers; each level then goes
 * through a chain of checks ordered so that a later one can rest on what an earlier one proved.
 * Shape comes first, then sizes and letters, then box names, then what the words trace, and last
 * the search through word orders and the optional engine replay. The helpers before the public
 * methods build message text or gather the faults of one check. Results are merged back in catalog
 * order, whichever worker finished first.
 */
#include "common/LevelChecker.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/DeterministicRandom.h"
#include "common/GravitySolver.h"
#include "common/Languages.h"
#include "levels/LevelFileCodec.h"
#include "levels/LevelValidation.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

using Cell = std::pair<std::size_t, std::size_t>;

// Quotes without escaping, so a quote mark inside the text appears as it is.
std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The index is the word's place in the level's list, from 0, and the text shown is the answer
// (realWord) even where word differs from it.
std::string wordLabel(std::size_t index, const Lettrails& word) {
    return "word " + std::to_string(index) + " " + inQuotes(word.realWord);
}

std::string cellText(Cell cell) {
    return "row " + std::to_string(cell.first) + " column " + std::to_string(cell.second);
}

std::string sizeText(std::size_t rows, std::size_t columns) {
    return std::to_string(rows) + "x" + std::to_string(columns);
}

// Box name -> the cells that carry it; more than one only on grids of 10+ rows and columns.
std::map<std::string, std::vector<Cell>> cellsByName(std::size_t rows, std::size_t columns) {
    std::map<std::string, std::vector<Cell>> names;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Cells are visited row by row, so where a name has several cells the first one listed
            // is the one highest up, then furthest left.
            names[LevelFileCodec::boxName(r, c)].push_back({r, c});
        }
    }
    return names;
}

// The cell named `box`; validateLevel() has made sure there is one, so nullopt is not expected.
std::optional<Cell> cellNamed(const std::map<std::string, std::vector<Cell>>& names,
                              const std::string& box) {
    const auto found = names.find(box);
    if (found == names.end()) return std::nullopt;
    // Entries come into being together with their first cell, so front() has something to return.
    // With a clashing name it would pick one cell arbitrarily, which is why levelFaults() returns
    // before calling anything that looks cells up by a shared name.
    return found->second.front();
}

// Which word (and how often) each cell is traced by; the faults of cells used not exactly once.
std::vector<std::string> coverageFaults(const TheGrid& grid,
                                        const std::map<std::string, std::vector<Cell>>& names,
                                        bool& usedTwice) {
    // usedTwice is set to true here but not reset, so the caller has to start it at false.
    std::vector<std::string> faults;
    // Needs at least one row, and takes the first row's length as the width of the whole grid.
    const std::size_t rows = grid.theGrid.size(), columns = grid.theGrid[0].size();
    std::vector<std::vector<std::vector<std::size_t>>> users(
        rows, std::vector<std::vector<std::size_t>>(columns));
    // A word is noted once per box in its mapList, not once per cell, so a word that passes
    // through the same box twice appears twice in that cell and is caught like two words sharing
    // it.
    for (std::size_t w = 0; w < grid.lettrails.size(); ++w) {
        for (const std::string& box : grid.lettrails[w].mapList) {
            if (const auto cell = cellNamed(names, box))
                users[cell->first][cell->second].push_back(w);
        }
    }
    // Unused boxes are collected into one fault for the level, while each box used more than once
    // gets a fault of its own that names its words.
    std::string unused;
    std::size_t unusedCount = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const auto& by = users[r][c];
            const std::string name = LevelFileCodec::boxName(r, c);
            if (by.empty()) {
                unused += (unused.empty() ? "" : ", ") + inQuotes(name);
                ++unusedCount;
            } else if (by.size() > 1) {
                usedTwice = true;
                std::string who;
                for (std::size_t i = 0; i < by.size(); ++i) {
                    // Joins the labels as a sentence would: two users give "a and b", three give
                    // "a, b and c".
                    who += (i == 0               ? ""
                            : i + 1 == by.size() ? " and "
                                                 : ", ") +
                           wordLabel(by[i], grid.lettrails[by[i]]);
                }
                faults.push_back("box " + inQuotes(name) + " is used " + std::to_string(by.size()) +
                                 " times, by " + who);
            }
        }
    }
    if (unusedCount > 0) {
        // The singular form needs exactly one unused box; with two or more the text becomes "boxes
        // ... are used by no word".
        faults.push_back((unusedCount == 1 ? "box " : "boxes ") + unused + " " +
                         (unusedCount == 1 ? "is" : "are") + " used by no word");
    }
    return faults;
}

// Spells each word from the cells its mapList names and compares the result with word and then
// with realWord. The second test runs when the first one passes, so a word yields at most one
// fault even when both fields differ from its boxes.
std::vector<std::string> letterFaults(const TheGrid& grid,
                                      const std::map<std::string, std::vector<Cell>>& names) {
    std::vector<std::string> faults;
    for (std::size_t w = 0; w < grid.lettrails.size(); ++w) {
        const Lettrails& word = grid.lettrails[w];
        std::string traced;
        for (const std::string& box : word.mapList) {
            const auto cell = cellNamed(names, box);
            // A box without a cell adds a question mark instead of being skipped, so the gap shows
            // in the message and the other letters keep their places.
            traced += cell ? grid.theGrid[cell->first][cell->second] : "?";
        }
        if (traced != word.word) {
            faults.push_back(wordLabel(w, word) + ": its boxes spell " + inQuotes(traced) +
                             ", but its word is " + inQuotes(word.word));
        } else if (traced != word.realWord) {
            faults.push_back(wordLabel(w, word) + ": its boxes spell " + inQuotes(traced) +
                             ", not the answer " + inQuotes(word.realWord));
        }
    }
    return faults;
}

// `"GÜBRE" (word 1), "ÇAPA" (word 0)`.
std::string wordList(const TheGrid& grid, const std::vector<std::size_t>& words) {
    std::string text;
    for (const std::size_t w : words) {
        text += (text.empty() ? "" : ", ") + inQuotes(grid.lettrails[w].realWord) + " (word " +
                std::to_string(w) + ")";
    }
    return text;
}

// Word indices in the order they are found, separated by blanks: finding word 1, then 0, then 2
// gives "[1 0 2]".
std::string orderText(const std::vector<std::size_t>& order) {
    std::string text;
    for (const std::size_t w : order)
        text += (text.empty() ? "" : " ") + std::to_string(w);
    return "[" + text + "]";
}

// Where the engine and the model disagree. The list order is played whatever the model says of
// it, so that the engine finishing a level the model refuses counts as well.
std::vector<std::string> engineFaults(const LevelData& level, const TheGrid& grid,
                                      const WordOrders& orders, bool modelPlaysListOrder,
                                      const EngineCheck& engine) {
    std::vector<std::string> faults;
    std::vector<std::size_t> listOrder(grid.lettrails.size());
    // The list order is simply 0, 1, 2 ... up to the last word.
    for (std::size_t i = 0; i < listOrder.size(); ++i)
        listOrder[i] = i;
    std::string why;
    // why is filled in by the engine and is read below when it refuses the order.
    const bool enginePlays = engine.play(level, listOrder, why);
    if (!enginePlays) {
        // The engine's word is reported even where the model agrees: it names the box the
        // player would get stuck on.
        faults.push_back(std::string("the engine refuses the list order") +
                         (modelPlaysListOrder ? ", which the model plays through: " : " too: ") +
                         why);
    } else if (!modelPlaysListOrder) {
        faults.push_back("the engine plays the list order through, which the model refuses");
    }
    // The generator is local and seeded from the configured seed and the level's id, so a level is
    // replayed in the same orders whichever worker checks it and however many levels came before.
    DeterministicRandom random(engine.seed, "level " + std::to_string(level.id));
    // One order more than configured is asked for, because the list order may be among them and is
    // skipped, having been played above.
    for (const auto& order : orders.finishingOrders(engine.randomOrders + 1, random)) {
        // The replay traces mapList; an order that needs another path for a word with a
        // repeated letter would only show that, not a fault of the level.
        if (order == listOrder || !orders.followsMapList(order)) continue;
        // The same string serves several replays, so text left by an earlier one must not leak
        // into this message.
        why.clear();
        if (!engine.play(level, order, why)) {
            faults.push_back("the engine refuses the order " + orderText(order) +
                             ", which the model plays through: " + why);
            break;  // one refused order names the disagreement; more would repeat it
        }
    }
    return faults;
}

}  // namespace

// Keeps the text of each fault and drops the dead-end record, for callers that just need lines or
// want to know whether the list is empty.
std::vector<std::string> LevelChecker::checkLevel(const LevelData& level,
                                                  boxspacing::BoardSpace board,
                                                  const EngineCheck& engine) {
    std::vector<std::string> lines;
    for (LevelFault& fault : levelFaults(level, board, engine))
        lines.push_back(std::move(fault.fault));
    return lines;
}

std::vector<LevelFault> LevelChecker::levelFaults(const LevelData& level,
                                                  boxspacing::BoardSpace board,
                                                  const EngineCheck& engine) {
    // The game's structural rules first: a level it would refuse gets no further look.
    const Status valid = LevelValidation::checkShape(level);
    // A shape fault is returned alone. The next statement takes value() without testing it, which
    // rests on this check having passed, so the two must stay in this order.
    if (!valid) return {LevelFault{valid.error().message, std::nullopt}};
    const TheGrid grid = LevelFileCodec::parseGrid(level.levelarea).value();
    const std::size_t rows = grid.theGrid.size(), columns = grid.theGrid[0].size();

    std::vector<LevelFault> faults;
    auto add = [&](std::string fault) {
        faults.push_back(LevelFault{std::move(fault), std::nullopt});
    };
    // The sign is tested before the cast, since -1 converted to an unsigned type becomes a huge
    // number rather than a negative one.
    if (level.row < 0 || static_cast<std::size_t>(level.row) != rows) {
        add("row " + std::to_string(level.row) + " but the grid has " + std::to_string(rows) +
            " rows");
    }
    if (level.column < 0 || static_cast<std::size_t>(level.column) != columns) {
        add("column " + std::to_string(level.column) + " but the grid has " +
            std::to_string(columns) + " columns");
    }
    // Trimming first means that a kategori made of blanks counts as empty too.
    if (utf8::trim(level.kategori).empty()) add("kategori is empty");

    // Remembered for the gate before the dead-end search; the checks in between still run when a
    // box holds the wrong number of letters.
    bool oneLetterEach = true;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string& letter = grid.theGrid[r][c];
            if (utf8::letterCount(letter) != 1) {
                oneLetterEach = false;
                add("box " + inQuotes(LevelFileCodec::boxName(r, c)) + " holds " +
                    inQuotes(letter) + ", not one letter");
            }
        }
    }

    // Being too large does not end the checks, so an oversized grid can also be reported for its
    // spacing, its names and its words.
    if (rows > static_cast<std::size_t>(LevelValidation::kMaxRows) ||
        columns > static_cast<std::size_t>(LevelValidation::kMaxColumns)) {
        add("the " + sizeText(rows, columns) + " grid is larger than the board plays (at most " +
            std::to_string(LevelValidation::kMaxRows) + " rows and " +
            std::to_string(LevelValidation::kMaxColumns) + " columns)");
    }
    const Status spacing =
        boxspacing::check(board, static_cast<int>(rows), static_cast<int>(columns));
    if (!spacing) {
        add("the " + sizeText(rows, columns) +
            " grid breaks the neighbour rule: " + spacing.error().message);
    }

    const auto names = cellsByName(rows, columns);
    // Each clash starts with "; " so that the whole string can be appended to the grid-size
    // message below, and an empty string means that every name has one cell.
    std::string clashes;
    for (const auto& [name, cells] : names) {
        if (cells.size() < 2) continue;
        std::string where;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            where += (i == 0 ? "" : " and ") + cellText(cells[i]);
        }
        clashes += "; box name " + inQuotes(name) + " belongs to " + where;
    }
    const bool clearNames = clashes.empty();
    // This tests the size and not the clashes, so a large grid is refused even when no name in it
    // is shared. In that case the word checks below still run, as its names can be looked up.
    if (rows >= 10 && columns >= 10) {
        add("the " + sizeText(rows, columns) + " grid has 10 or more rows and " +
            "columns, where box names can clash; keep one of them under 10" + clashes);
    }
    if (!clearNames) return faults;

    bool usedTwice = false;
    for (std::string& fault : coverageFaults(grid, names, usedTwice)) {
        add(std::move(fault));
    }
    // Kept beyond reporting, because whether it is empty decides later if the dead-end search
    // makes sense.
    const std::vector<std::string> misspelled = letterFaults(grid, names);
    for (const std::string& fault : misspelled)
        add(fault);
    // Placed after the spelling check, so a level with a shared box still has its misspelt words
    // reported, while the replay under gravity is skipped.
    if (usedTwice) return faults;
    // A list order that gets stuck is a fault but does not end the checks: the words may still be
    // finished in another order, which the search below looks into. The outcome is also handed to
    // engineFaults() as the model's opinion of the list order.
    const std::optional<TraceFault> stuck = GravitySolver::firstFault(grid);
    if (stuck) add(stuck->message);
    // A misspelt word, or one whose box holds two letters, can never be traced; a dead end
    // would only say that again.
    if (!misspelled.empty() || !oneLetterEach) return faults;

    const Result<WordOrders> orders = WordOrders::analyse(grid);
    if (!orders) {
        add(orders.error().message);
        return faults;
    }
    // A dead end does not stop the engine replay, since other orders may still finish the level
    // and can be compared.
    if (const std::optional<DeadEnd> end = orders.value().firstDeadEnd()) {
        faults.push_back(LevelFault{describeDeadEnd(grid, orders.value(), *end), end});
    }
    // The default EngineCheck leaves play unset, so without an engine this step is skipped.
    if (engine.play) {
        for (std::string& fault : engineFaults(level, grid, orders.value(), !stuck, engine)) {
            add(std::move(fault));
        }
    }
    return faults;
}

// Has two forms. With no words found the board is lost from its first state, so there is no order
// to name; otherwise the words found and the words left over are both listed. Either form ends
// with the share of bad states, for instance "; 3 of 8 reachable states are dead ends".
std::string LevelChecker::describeDeadEnd(const TheGrid& grid, const WordOrders& orders,
                                          const DeadEnd& end) {
    const std::size_t dead = orders.deadEndStates(), reachable = orders.reachableStates();
    const std::string share = "; " + std::to_string(dead) + " of " + std::to_string(reachable) +
                              " reachable states " +
                              (dead == 1 ? "is a dead end" : "are dead ends");
    if (end.found.empty()) return "no order of its words can be traced to the end" + share;
    return "dead end after finding " + wordList(grid, end.found) + ": no order finishes " +
           wordList(grid, end.left) + share;
}

std::vector<LevelProblem> LevelChecker::checkCatalog(const LevelCatalog& catalog,
                                                     boxspacing::BoardSpace board,
                                                     const EngineCheck& engine,
                                                     const CatalogRun& run) {
    std::vector<LevelProblem> problems;
    // Island 0 with level -1 marks a fault of the whole file, which describe() prints without a
    // place.
    if (catalog.empty()) {
        problems.push_back(LevelProblem{0, -1, 0, "the file has no islands"});
        return problems;
    }

    // The faults of the whole come first, in catalog order; each level's own faults follow
    // its place's, merged in once every level has been checked.
    struct Slot {
        // An island puts one slot without a level at its head, holding its numbering faults, and
        // then one slot per level. The level pointers refer into the caller's catalog, which stays
        // alive and unchanged during the call.
        std::vector<LevelProblem> before;
        const LevelData* level = nullptr;
        LevelProblem where;
    };
    std::vector<Slot> slots;
    // Translates a job number into a slot number, as island heads take slots but give no work.
    // Island 1 with two levels and island 2 with one make the slots head, level, level, head,
    // level, so this holds 1, 2, 4.
    std::vector<std::size_t> levelSlots;
    std::int64_t expected = 1;  // wide: the last island may be the largest int32
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> ids;  // id -> island, level
    std::optional<std::string> language;
    for (const auto& [island, levels] : catalog) {
        Slot head;
        // After island 1 the expected number is 2: finding island 3 reports "island 2 is missing",
        // and finding island 5 reports "islands 2 to 4 are missing".
        if (island != expected) {
            std::string fault;
            if (expected == 1) {
                fault = "the first island is " + std::to_string(island) +
                        "; islands are numbered from 1";
            } else if (expected + 1 == island) {
                fault = "island " + std::to_string(expected) + " is missing";
            } else {
                fault = "islands " + std::to_string(expected) + " to " +
                        std::to_string(island - 1) + " are missing";
            }
            head.before.push_back(LevelProblem{island, -1, 0, fault});
        }
        // Counting resumes from the island actually found, so one gap is reported once and not
        // again at each island after it.
        expected = static_cast<std::int64_t>(island) + 1;
        if (levels.empty()) head.before.push_back(LevelProblem{island, -1, 0, "it has no levels"});
        slots.push_back(std::move(head));

        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LevelData& level = levels[i];
            Slot slot;
            slot.level = &level;
            slot.where = LevelProblem{island, static_cast<std::int32_t>(i), level.id, {}};
            // Works on slot by reference, so it has to be called before slot is moved into slots
            // at the end of the loop body.
            auto report = [&](std::string fault) {
                LevelProblem problem = slot.where;
                problem.fault = std::move(fault);
                slot.before.push_back(std::move(problem));
            };
            // emplace() leaves an existing entry alone, so a third level with the same id is also
            // reported against the first one that had it.
            const auto [seen, fresh] =
                ids.emplace(level.id, std::make_pair(island, slot.where.level));
            if (!fresh) {
                report("id " + std::to_string(level.id) + " is also the id of island " +
                       std::to_string(seen->second.first) + " level " +
                       std::to_string(seen->second.second));
            }
            // An unknown language does not become the language of the file; the first level with a
            // known one sets it, and later known ones are compared with that.
            if (!languages::find(level.language)) {
                report("language " + inQuotes(level.language) + " is not TR, EN, ES or DE");
            } else if (!language) {
                language = level.language;
            } else if (*language != level.language) {
                report("language " + inQuotes(level.language) + " in a file of " +
                       inQuotes(*language) + " levels");
            }
            // Taken just before the push, the size is the index that this level's slot is about to
            // get.
            levelSlots.push_back(slots.size());
            slots.push_back(std::move(slot));
        }
    }

    // A level's faults cross from a worker as JSON: the fault and its dead end, if any.
    const auto checked = ForkedWork::run(
        levelSlots.size(), run.workers,
        [&](std::size_t index) {
            // A level without faults gives an empty array, not an empty string, so the merge can
            // parse each result the same way.
            nlohmann::json out = nlohmann::json::array();
            for (const LevelFault& fault :
                 levelFaults(*slots[levelSlots[index]].level, board, engine)) {
                // The keys "found" and "left" are written together or not at all, and the merge
                // below relies on that to recognise a dead end.
                nlohmann::json entry = {{"fault", fault.fault}};
                if (fault.deadEnd) {
                    entry["found"] = fault.deadEnd->found;
                    entry["left"] = fault.deadEnd->left;
                }
                out.push_back(std::move(entry));
            }
            // Fault texts quote strings from the level, and by default dump() throws on malformed
            // UTF-8; the replace handler writes a replacement character instead.
            return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        },
        run.progress);
    // Nothing has been merged yet, so this single problem is the whole result and the numbering,
    // id and language faults gathered above are left out with it.
    if (!checked) {
        problems.push_back(
            LevelProblem{0, -1, 0, "the levels could not be checked: " + checked.error().message});
        return problems;
    }
    // Counts levels, not slots. Slots are visited in the order in which levelSlots was filled, so
    // the next unread result belongs to the next slot that has a level.
    std::size_t next = 0;
    for (Slot& slot : slots) {
        for (LevelProblem& problem : slot.before)
            problems.push_back(std::move(problem));
        // An island head must be passed over before next advances, or the results would shift onto
        // the wrong levels.
        if (!slot.level) continue;
        for (const nlohmann::json& entry :
             nlohmann::json::parse(checked.value()[next++], nullptr, false)) {
            // Starts from a copy of the level's place, so each of its faults carries the same
            // island, index and id.
            LevelProblem problem = slot.where;
            problem.fault = entry.at("fault").get<std::string>();
            if (entry.contains("found")) {
                problem.deadEnd = DeadEnd{entry.at("found").get<std::vector<std::size_t>>(),
                                          entry.at("left").get<std::vector<std::size_t>>()};
            }
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

Result<std::vector<LevelProblem>> LevelChecker::checkFile(std::string_view text,
                                                          boxspacing::BoardSpace board,
                                                          const EngineCheck& engine,
                                                          const CatalogRun& run) {
    using R = Result<std::vector<LevelProblem>>;
    // Failure here means that the text could not be read as a catalog. Faults in a catalog that
    // can be read are the value of a successful result, so a caller has to look at the list as
    // well as at success.
    const Result<std::string> joined = LevelFileCodec::joinPieces(text);
    if (!joined) return R::failure(joined.error().message);
    const Result<LevelCatalog> catalog = LevelFileCodec::decodeCatalog(joined.value());
    if (!catalog) return R::failure(catalog.error().message);
    return checkCatalog(catalog.value(), board, engine, run);
}

// Adds as much of the place as the problem has: an island number above 0 brings in the island, and
// within it a level index of 0 or more brings in the level and its id.
std::string LevelChecker::describe(std::string_view file, const LevelProblem& problem) {
    std::string line(file);
    line += ": ";
    if (problem.island > 0) {
        line += "island " + std::to_string(problem.island);
        if (problem.level >= 0) {
            line += " level " + std::to_string(problem.level) + " (id " +
                    std::to_string(problem.id) + ")";
        }
        line += ": ";
    }
    return line + problem.fault;
}

}  // namespace lettrail
