/*
 * Spawns a level's letter boxes over time with nested coroutines and reports progress through the
 * current set. init() reads the grid's size from the board state and starts spawner, which starts
 * one spawnBox routine per row; each of those calls makeBox once per column. makeBox takes the box
 * size from MeasureManager and its position from the spawn points, so measuring has to come before
 * spawning. The handles collected in generatedBoxes let destroyArea clear the board and let others
 * tell how full it is.
 */
#include "board/LevelManager.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include "board/DustManager.h"
#include "board/LetterControl.h"
#include "board/LetterFixer.h"
#include "board/MeasureManager.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "i18n/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"
#include "platform/TemplateLibrary.h"
#include "platform/TweenManager.h"

namespace lettrail {

namespace {
// The label of a box takes this share of the box's height.
constexpr float kLetterScale = 0.6f;
}  // namespace

void LevelManager::awake() {
    // Publishes a pointer to this object's own member, so it is valid only as long as this manager
    // lives; the destructor withdraws it.
    if (GlobalManager* g = GlobalManager::instance()) g->board = &board;
}

LevelManager::~LevelManager() {
    // Releases the board only if it is still this one: a newer LevelManager may already have
    // published its own, which must stay.
    if (GlobalManager* g = GlobalManager::instance(); g && g->board == &board) g->releaseBoard();
}

void LevelManager::start() {
    startArea = ref("startArea");
    progressBarSlider = ref("progressBarSlider");
    progressPercent = ref("progressPercent");
    auto it = settings().find("boxTemplate");
    if (it != settings().end() && it->is_string()) boxTemplate = it->get<std::string>();
    // A missing setting or one that is not a number keeps the default from the header, so start()
    // can run without any settings.
    auto number = [&](const char* key, float fallback) {
        auto v = settings().find(key);
        return v != settings().end() && v->is_number() ? v->get<float>() : fallback;
    };
    spawnTime = number("spawnTime", spawnTime);
    spawnTime2 = number("spawnTime2", spawnTime2);
}

// Needs currentGrid filled for the new level beforehand. The first row's length stands for all
// rows; an empty grid gives 0 by 0 and spawns nothing.
void LevelManager::init() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->levelBase) return;
    if (!g->levelBase->getCurrentLevelData()) return;
    g->showLevelHeader();
    currentCol =
        g->board->currentGrid.empty() ? 0 : static_cast<int>(g->board->currentGrid[0].size());
    currentRow = static_cast<int>(g->board->currentGrid.size());
    init(currentCol, currentRow);
}

void LevelManager::init(int colSize, int rowSize) {
    // Two spawners must never fill one board: the previous one and its rows stop first.
    killRoutines();
    // Runs after the routines have stopped, so no late row can add a box to the list that was just
    // cleared.
    destroyArea();
    if (!startArea.get()) {
        log("LevelManager: the scene has no startArea");
        return;
    }
    spawnCr = startRoutine(spawner(startArea, colSize, rowSize, boxTemplate));
}

// Unlike the overload above, this one neither stops running spawners nor clears old boxes.
void LevelManager::init(GameObject& area, int colSize, int rowSize, const std::string& box) {
    spawnCr = startRoutine(spawner(area.handle(), colSize, rowSize, box));
}

// Takes the handle and the template name by value because the coroutine outlives the call that
// started it. Rows overlap: with the default times a row of 5 boxes takes 5 * 0.08 = 0.4 s, while
// the next row starts after 0.3 s.
Routine LevelManager::spawner(ObjectHandle area, int colSize, int rowSize, std::string box) {
    // The last grid row is the bottom one and has to land first, so the index counts down.
    for (int rowindex = rowSize - 1; rowindex >= 0; --rowindex) {
        startRoutine(spawnBox(area, colSize, rowSize, box, rowindex));
        co_await wait(spawnTime2);
    }
}

Routine LevelManager::spawnBox(ObjectHandle area, int colSize, int /*rowSize*/, std::string box,
                               int rowindex) {
    for (int colindex = 0; colindex < colSize; ++colindex) {
        // Looked up afresh for each box, since the area may have been destroyed during the wait
        // before it.
        GameObject* a = area.get();
        GameObject* board = a && a->parent() ? a->parent()->find("spawnarea") : nullptr;
        if (!a || !board) {
            log("****HATA:the board is gone");
        } else {
            makeBox(*a, *board, box, rowindex, colindex);
        }
        co_await wait(spawnTime);
    }
}

// Builds one box completely: size, body, label, behaviours, input and grow-in. A failure is logged
// and costs only this cell; the row's routine goes on with the next column.
void LevelManager::makeBox(GameObject& area, GameObject& board, const std::string& box,
                           int rowindex, int colindex) {
    auto fail = [&](const std::string& error) {
        log("****HATA:" + error);
        log("********");
        log("rowindex: " + std::to_string(rowindex) + " colindex:" + std::to_string(colindex));
        log("********");
    };
    GlobalManager* g = GlobalManager::instance();
    // Spawn points count from 1 and columns from 0, so column 0 drops from "pt1".
    GameObject* point = area.find("pt" + std::to_string(colindex + 1));
    if (!g || !point) return fail("no spawn point pt" + std::to_string(colindex + 1));
    const auto r = static_cast<std::size_t>(rowindex);
    const auto c = static_cast<std::size_t>(colindex);
    // Checks the cell itself, because the grid may have changed since the routine started and a
    // row may be shorter than the first.
    if (r >= g->board->currentGrid.size() || c >= g->board->currentGrid[r].size()) {
        return fail("no grid cell " + std::to_string(rowindex) + "," + std::to_string(colindex));
    }
    auto made = engine().templates().instantiate(box);
    if (!made) return fail(made.error().message);
    MeasureManager* measure = object().behaviour<MeasureManager>();
    const float w = measure ? measure->marbleWidth : 100;
    const float h = measure ? measure->marbleHeight : 100;

    std::unique_ptr<GameObject> owned = std::move(made).value();
    // Row then column, both from 0: row 2, column 3 becomes "23". The tutorial finds a word's
    // boxes by these names, so the format must match the level's mapList.
    owned->setName(std::to_string(rowindex) + std::to_string(colindex));
    GameObject& b = board.addChild(std::move(owned));
    // Set in world space because the spawn point and the box have different parents.
    b.setWorldPosition(point->worldPosition());
    if (!b.rect()) b.addRect();
    b.rect()->width = w;
    b.rect()->height = h;
    if (!b.body()) b.addBody();
    // Only the width is reduced, for sideways play between columns; the full height keeps stacked
    // boxes exactly one box height apart.
    b.body()->colliderSize = {w - 5, h};
    // Starts at nothing and is grown by the tween below; boxAtRest counts a scale under 1 as not
    // yet ready.
    b.setLocalScale({0, 0});
    GameObject* text = b.child(0);
    if (!text || text->name() != "Text" || !text->text()) return fail("the box has no Text label");
    text->text()->text = g->board->currentGrid[r][c];
    if (text->rect()) {
        text->rect()->width = w;
        text->rect()->height = h;
    }
    text->text()->fontSize = h * kLetterScale;
    b.addBehaviour<LetterFixer>(engine());
    b.addBehaviour<DustManager>(engine()).hook();
    if (LetterControl* control = object().behaviour<LetterControl>()) control->eventAssigner(b);
    engine().tweens().play(Tween::scale(b, {1, 1}, 0.1));
    // Added last, once the box is complete: the tutorial compares this list's length with rows
    // times columns to see whether the board is still filling.
    generatedBoxes.push_back(b.handle());
}

// Counts the words found in this level plus all words of the set's earlier levels. With 5 words
// here, 2 of them left, 10 before and 20 in the set, found is 5 - 2 + 10 = 13, so the label shows
// %65 and the slider stands at 0.65.
void LevelManager::applyProgress() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->levelBase) return;
    auto level = g->levelBase->getCurrentLevelData();
    if (!level) return;
    const int k = level->kelimeCount;
    const int r = static_cast<int>(g->board->currentWords.size());
    const int b = g->levelBase->getWordCountOfLevelsTillCurrentSet();
    const int t = g->levelBase->getWordCountOfLevelsOfSet();
    const float found = static_cast<float>(k - r + b);
    // A set without words (only a faulty file has one) counts as complete rather than as 0/0.
    const float percent = t > 0 ? found * 100 / static_cast<float>(t) : 100.0f;
    setLabel(progressPercent, "%" + std::to_string(roundHalfEven(percent)));
    GameObject* slider = progressBarSlider.get();
    if (!slider || !slider->slider()) return;
    // Also catches a count above the total, which would put the slider past its end. A negative
    // percentage leaves the slider where it was.
    if (static_cast<float>(t) - found <= 0) {
        slider->slider()->value = 1;
    } else if (percent >= 0 && percent <= 100) {
        slider->slider()->value = percent / 100;
    }
}

bool LevelManager::boxAtRest(const GameObject& box) const {
    if (box.localScale().x < 1) return false;
    const Vec2 v = engine().physics().velocity(box);
    // Each axis is tested on its own, and the limit itself still counts as rest.
    return std::fabs(v.x) <= kRestSpeed && std::fabs(v.y) <= kRestSpeed;
}

void LevelManager::killRoutines() {
    // The row routines' handles are not kept by spawner, so they can only be stopped through their
    // owner.
    engine().routines().stopAll(this);
    stopRoutine(spawnCr);
}

void LevelManager::destroyArea() {
    for (const ObjectHandle& box : generatedBoxes) {
        // A handle whose box is already gone gives null and is skipped.
        if (GameObject* b = box.get()) b->destroy();
    }
    // Boxes are never reused; forgetting the dead ones keeps the list from growing level by level.
    generatedBoxes.clear();
}

}  // namespace lettrail
