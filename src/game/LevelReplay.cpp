/*
 * Drives the real game scene frame by frame and measures what the board does. play() stores the
 * wanted position in the preferences, loads the scene, and then has a Run start the level and,
 * word by word, trace it, wait for rest, snapshot the board and check the boxes against their
 * cells. The Run writes straight into the caller's ReplayOutcome. A failure there ends the play,
 * while a gridFault is only noted, first one kept, and the play goes on.
 */
#include "game/LevelReplay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "board/LetterControl.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "game/GameBootstrap.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/Languages.h"
#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneManager.h"
#include "progress/PermData.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

namespace {

// Slower than this (UI units a second) counts as at rest: a stack settles to well under it.
constexpr float kRestSpeed = 0.5f;
// Game time allowed for the drop and for the fall after a word before the board counts as stuck.
constexpr double kDropLimit = 20;
constexpr double kFallLimit = 8;

std::string sceneOf(const std::string& language) {
    return std::string(languages::byCode(language).scene);
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

}  // namespace

// One play of one level: the board's geometry and the bookkeeping of what has gone.
class LevelReplay::Run {
public:
    // Keeps references to both arguments, so the engine and the outcome must outlive the Run.
    Run(Engine& engine, ReplayOutcome& out) : engine_(engine), out_(out) {}

    bool start(const LevelData& level);
    bool trace(const Lettrails& word);
    bool settle(double limit);
    void snapshot(std::vector<ReplayBox>& into);
    void checkCells(const std::string& when, float tolerance, float& worst);

private:
    struct Cell {
        int row, col;
    };
    GlobalManager& game() { return *GlobalManager::instance(); }
    GameObject* box(const std::string& name);
    void frame();
    void watch();

    Engine& engine_;
    ReplayOutcome& out_;
    int rows_ = 0, cols_ = 0;
    // Each box's starting cell by box name, row then column: row 2, column 0 is "20". Filled once
    // in start() and left unchanged when boxes fall, so it gives the original order within a
    // column.
    std::map<std::string, Cell> cells_;
    // Boxes used up by accepted words. checkCells() leaves them out when it counts what still lies
    // below a box.
    std::map<std::string, bool> gone_;
};

// Looks the box up anew on each call, since any frame may destroy it. Null covers a missing area,
// a missing or destroyed box and one without a body; the measuring methods skip such a box, while
// trace() fails on it.
GameObject* LevelReplay::Run::box(const std::string& name) {
    GameObject* area = game().board->spawnArea.get();
    GameObject* b = area ? area->find(name) : nullptr;
    return b && !b->isDestroyed() && b->body() ? b : nullptr;
}

// The Run's own frames all pass through here, so watch() sees each of them. The seconds stored are
// the engine's running time; play() takes off the start of the play.
void LevelReplay::Run::frame() {
    engine_.frame();
    out_.seconds = engine_.time();
    watch();
}

// Every frame: no box may leave its column or pass another one of its column.
void LevelReplay::Run::watch() {
    // Empty until start() has read the spawn points, so the very first frame is not checked.
    if (out_.columnX.empty()) return;
    std::vector<std::vector<std::pair<float, int>>> columns(static_cast<std::size_t>(cols_));
    for (const auto& [name, cell] : cells_) {
        GameObject* b = box(name);
        if (!b) continue;
        const Vec2 p = Physics::framePositionOf(*b);
        const float drift = std::fabs(p.x - out_.columnX[static_cast<std::size_t>(cell.col)]);
        if (drift > out_.maxColumnDrift) out_.maxColumnDrift = drift;
        // The maximum above keeps growing for the whole play, but the text describes only the
        // first fault, which is the one that explains those after it.
        if (drift > kDropTolerance && out_.gridFault.empty()) {
            out_.gridFault = "box " + name + " left its column by " + std::to_string(drift) +
                             " units at " + std::to_string(engine_.time()) + " s";
        }
        columns[static_cast<std::size_t>(cell.col)].push_back({p.y, cell.row});
    }
    for (auto& column : columns) {
        // Sorts by height, lowest box first, so row indices must fall along the list. Rows 3, 2, 1
        // are in order; 2, 3, 1 means that row 3 has got above row 2.
        std::sort(column.begin(), column.end());
        for (std::size_t i = 1; i < column.size(); ++i) {
            // Higher up means a smaller row index.
            if (column[i].second > column[i - 1].second && out_.gridFault.empty()) {
                out_.gridFault = "a box of row " + std::to_string(column[i].second) +
                                 " passed row " + std::to_string(column[i - 1].second) + " at " +
                                 std::to_string(engine_.time()) + " s";
            }
        }
    }
}

bool LevelReplay::Run::start(const LevelData& level) {
    GlobalManager& g = game();
    if (!g.gameButtonManager || !g.measureManager || !g.levelManager) {
        out_.failure = "the scene has no board";
        return false;
    }
    // The rating prompt of a scene start is modal: a player answers it before playing, or the
    // board behind it takes no touch.
    if (GameObject* rating = g.gameButtonManager->rateUsPanel.get(); rating && rating->activeSelf())
        g.gameButtonManager->closeRateUs();
    g.gameButtonManager->startGame();
    // Read only after startGame(), since an empty grid at this point is taken as a level that did
    // not start.
    rows_ = static_cast<int>(g.board->currentGrid.size());
    cols_ = rows_ > 0 ? static_cast<int>(g.board->currentGrid[0].size()) : 0;
    if (rows_ == 0 || cols_ == 0) {
        out_.failure = "level " + std::to_string(level.id) + " did not start";
        return false;
    }
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c)
            cells_[std::to_string(r) + std::to_string(c)] = Cell{r, c};
    }
    MeasureManager& m = *g.measureManager;
    // The box size doubles as the vertical step between cells in checkCells().
    out_.box = m.marbleHeight;
    if (GameObject* floor = m.floor.get()) {
        // Half the height is added to the floor's position to get its upper edge: a floor at y =
        // -300 and 40 high has its top at -280. Without a rect the position itself is used.
        out_.floorTop = floor->localPosition().y + (floor->rect() ? floor->rect()->height / 2 : 0);
    }
    // The spawn points stand from the first frame; read their columns before the boxes drop.
    frame();
    if (GameObject* points = m.spawnPointArea.get()) {
        // Spawn points are numbered from 1 and grid columns from 0, so pt1 gives columnX[0]. A
        // missing point still adds an entry, which keeps the later columns at their own index.
        for (int c = 1; c <= cols_; ++c) {
            GameObject* pt = points->find("pt" + std::to_string(c));
            out_.columnX.push_back(pt ? Physics::framePositionOf(*pt).x : NAN);
        }
    }
    const auto expected = static_cast<std::size_t>(rows_ * cols_);
    const double until = engine_.time() + kDropLimit;
    // Both conditions are needed: the full number of boxes must have been generated, and the board
    // must accept play, before a word can be traced. The limit is game time, so it does not depend
    // on how fast the host runs.
    while (g.levelManager->generatedBoxes.size() < expected || !g.board->actionAllowed) {
        if (engine_.time() > until) {
            out_.failure = "level " + std::to_string(level.id) + ": the boxes did not all drop";
            return false;
        }
        frame();
    }
    if (!settle(kDropLimit)) {
        out_.failure = "level " + std::to_string(level.id) + ": the boxes never came to rest";
        return false;
    }
    // Set only once the boxes are at rest, so the snapshot and the check below measure a settled
    // board. No word has gone yet, so each box is expected at its full stack height.
    out_.started = true;
    snapshot(out_.dropped);
    checkCells("after the drop", kDropTolerance, out_.maxDropError);
    return true;
}

// Runs frames until 12 in a row show no box above kRestSpeed on either axis; one moving box sets
// the count back to 0. Returns false once the limit in game time has passed. Destroyed boxes are
// skipped, so an empty board comes to rest after 12 frames.
bool LevelReplay::Run::settle(double limit) {
    const double until = engine_.time() + limit;
    int still = 0;
    // A fifth of a second without motion: the last of a landing settles within it.
    while (still < 12) {
        if (engine_.time() > until) return false;
        frame();
        bool moving = false;
        for (const auto& [name, cell] : cells_) {
            GameObject* b = box(name);
            if (!b) continue;
            const Vec2 v = engine_.physics().velocity(*b);
            if (std::fabs(v.x) > kRestSpeed || std::fabs(v.y) > kRestSpeed) {
                moving = true;
                break;
            }
        }
        still = moving ? 0 : still + 1;
    }
    return true;
}

// Plays one word as a finger would: press on the first box, enter each further one, then release.
// All boxes are looked up before any input is queued, so a missing box fails the word without
// touching the board.
bool LevelReplay::Run::trace(const Lettrails& word) {
    std::vector<ObjectHandle> path;
    for (const std::string& name : word.mapList) {
        GameObject* b = box(name);
        if (!b) {
            out_.failure = word.realWord + ": box " + name + " is missing";
            return false;
        }
        // Handles are kept instead of pointers because frames run between the events.
        path.push_back(b->handle());
    }
    if (path.empty()) {
        out_.failure = word.realWord + ": the word names no boxes";
        return false;
    }
    // Counts the entries equal to this word, because a level may list the same word twice.
    // Acceptance shows as a lower count: from 2 to 1 is as good as from 1 to 0.
    auto remaining = [&] {
        return std::count(game().board->currentWords.begin(), game().board->currentWords.end(),
                          word);
    };
    const auto before = remaining();
    engine_.input().queue(Input::PointerPressed{path.front()});
    // Each event gets a frame of its own, so the game handles the boxes one after another in path
    // order.
    frame();
    for (std::size_t i = 1; i < path.size(); ++i) {
        engine_.input().queue(Input::PointerEntered{path[i]});
        frame();
    }
    engine_.input().queue(Input::PointerReleased{});
    frame();
    if (remaining() >= before) {
        out_.failure = word.realWord + " was not accepted over " + joined(word.mapList);
        return false;
    }
    // Marked only after acceptance; a refused word leaves its boxes counted as present.
    for (const std::string& name : word.mapList)
        gone_[name] = true;
    return true;
}

// Replaces the contents with the boxes still on the board, in name order. A box without a text
// child gets an empty letter.
void LevelReplay::Run::snapshot(std::vector<ReplayBox>& into) {
    into.clear();
    for (const auto& [name, cell] : cells_) {
        GameObject* b = box(name);
        if (!b) continue;
        GameObject* text = b->find("Text");
        into.push_back(ReplayBox{name, text && text->text() ? text->text()->text : "",
                                 Physics::framePositionOf(*b)});
    }
}

// Column gravity: a box rests on the boxes still below it in its column, one box apart.
void LevelReplay::Run::checkCells(const std::string& when, float tolerance, float& worst) {
    for (const auto& [name, cell] : cells_) {
        GameObject* b = box(name);
        if (!b) continue;
        int below = 0;
        // Larger row indices lie lower, so this counts the boxes of the column that still support
        // this one. Reading gone_ with [] adds a false entry for a name not seen before, which
        // means the same as no entry.
        for (int r = cell.row + 1; r < rows_; ++r) {
            if (!gone_[std::to_string(r) + std::to_string(cell.col)]) ++below;
        }
        // The half step leads from the box's lower edge to its centre. With 4 rows, a box of row 1
        // and row 3 gone, only row 2 is below: at floorTop -280 and box size 90 the centre belongs
        // at -280 + 90 * 1.5 = -145.
        const Vec2 want{out_.columnX[static_cast<std::size_t>(cell.col)],
                        out_.floorTop + out_.box * (static_cast<float>(below) + 0.5f)};
        const Vec2 at = Physics::framePositionOf(*b);
        // The error is the larger of the two axis distances, not the diagonal: 2 units sideways
        // and 1 down count as 2.
        const float error = std::max(std::fabs(at.x - want.x), std::fabs(at.y - want.y));
        if (error > worst) worst = error;
        if (error > tolerance && out_.gridFault.empty()) {
            out_.gridFault = "box " + name + " " + when + " rests at (" + std::to_string(at.x) +
                             ", " + std::to_string(at.y) + "), its cell is (" +
                             std::to_string(want.x) + ", " + std::to_string(want.y) + ")";
        }
    }
}

LevelReplay::LevelReplay(ReplayOptions options) : options_(std::move(options)) {
    // Reads options_ and not the parameter, which has already been moved from. The stepped and
    // simulated clocks tie the play to the given frame lengths instead of real time.
    engine_ = std::make_unique<Engine>(EngineConfig{.seed = options_.seed},
                                       std::make_unique<SteppedFrameClock>(options_.frameLengths),
                                       std::make_unique<SimulatedDeviceClock>());
    GameBootstrap::install(*engine_);
}

// Defined here because the header only declares Engine, and unique_ptr needs the complete type to
// delete it.
LevelReplay::~LevelReplay() = default;

bool LevelReplay::loadScene() {
    if (!engine_->scenes().loadScene(sceneOf(options_.language))) return false;
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->levelBase) return false;
    // A play starts on the catalog it was given, never on one a level before it still holds.
    g->levelBase->releaseBoardLevel();
    // Repeated on every load, because each scene load brings a new LevelBase whose data would
    // otherwise be the scene's own file.
    if (options_.catalog) g->levelBase->data = *options_.catalog;
    return true;
}

const LevelCatalog& LevelReplay::catalog() {
    if (options_.catalog) return *options_.catalog;
    // Loads the scene on first use and keeps a full copy of its levels. If the load fails, loaded_
    // stays empty and the next call tries again.
    if (loaded_.empty() && loadScene()) loaded_ = GlobalManager::instance()->levelBase->data.all();
    return loaded_;
}

ReplayOutcome LevelReplay::play(int islandNo, int levelNo, const std::vector<int>& order) {
    ReplayOutcome out;
    const std::string& lang = options_.language;
    PreferencesStore& prefs = engine_->prefs();
    // The position must be stored before the scene loads, so that the game starts there. Keys end
    // in the language code, as in "currentLevelNoTR"; level 5 is stored as number 5 and index 4.
    prefs.setInt("currentIslandNo" + lang, islandNo);
    prefs.setInt("currentLevelNo" + lang, levelNo);
    prefs.setInt("currentLevelIndex" + lang, levelNo - 1);
    if (!loadScene()) {
        out.failure = "the scene " + sceneOf(lang) + " did not load";
        return out;
    }
    GlobalManager& g = *GlobalManager::instance();
    auto level = g.levelBase->getLevelData(islandNo, levelNo - 1);
    if (!level) {
        out.failure =
            "no level " + std::to_string(levelNo) + " on island " + std::to_string(islandNo);
        return out;
    }
    // The start of a play counts from here: the scene load took frames of its own.
    const double began = engine_->time();
    Run run(*engine_, out);
    if (!run.start(*level)) {
        out.seconds -= began;
        return out;
    }
    // A copy, because accepted words leave currentWords during the play. The indices in `order`
    // and failedWord thus keep pointing into the full list.
    const std::vector<Lettrails> words = g.board->currentWords;
    std::vector<int> sequence = order;
    if (sequence.empty()) {
        for (std::size_t i = 0; i < words.size(); ++i)
            sequence.push_back(static_cast<int>(i));
    }
    for (int index : sequence) {
        // Checked when its turn comes, so the words before a bad index have already been played
        // and recorded.
        if (index < 0 || static_cast<std::size_t>(index) >= words.size()) {
            out.failure = "no word " + std::to_string(index);
            out.failedWord = index;
            break;
        }
        const Lettrails& word = words[static_cast<std::size_t>(index)];
        if (!run.trace(word)) {
            out.failedWord = index;
            // Puts the level and word index in front of the reason trace() left in out.failure.
            out.failure = "level " + std::to_string(level->id) + " word " + std::to_string(index) +
                          " " + out.failure;
            break;
        }
        if (!run.settle(kFallLimit)) {
            out.failedWord = index;
            out.failure = "level " + std::to_string(level->id) +
                          ": the boxes never came to rest after " + word.realWord;
            break;
        }
        // Added only after the word was accepted and the board came to rest, so entry i belongs to
        // the i-th word of the sequence.
        out.afterWord.emplace_back();
        run.snapshot(out.afterWord.back());
        run.checkCells("after " + word.realWord, kCellTolerance, out.maxCellError);
    }
    // Needs an empty word list as well: an `order` that names only some of the words can end
    // without a failure and still not be finished.
    out.finished = out.failure.empty() && g.board->currentWords.empty();
    if (out.finished && options_.afterLastWord > 0) {
        const double until = engine_->time() + options_.afterLastWord;
        // Calls the engine directly and not Run::frame(), so these frames are not checked against
        // the grid; the end of the level may already be replacing the board the Run describes.
        while (engine_->time() < until)
            engine_->frame();
    }
    // Turns the engine's running time into the length of this play, including the time after the
    // last word.
    out.seconds = engine_->time() - began;
    for (const auto& [key, value] : prefs.all()) {
        out.stored += key + "=";
        // Integers are written in decimal and strings as they are; std::get throws if a value
        // holds any other type.
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out.stored += std::to_string(*i);
        } else {
            out.stored += std::get<std::string>(value);
        }
        out.stored += "\n";
    }
    return out;
}

}  // namespace lettrail
