/*
 * Looks at the board at a fixed interval and shows the restart offer once none of the remaining
 * words can be traced. watch() calls check(), which holds off until the number of boxes has
 * changed and boardAtRest() has held for kQuiet seconds, then runs traceable() on the remaining
 * words until one succeeds. boxesNow_ and quietSince_ time the quiet spell, while boxesSeen_ keeps
 * a board with an unchanged box count from being traced twice. restartLevel() clears both counts,
 * so the new board is judged afresh.
 */
#include "board/DeadEndWatch.h"

#include <functional>

#include "board/LevelManager.h"
#include "game/GlobalManager.h"
#include "i18n/LanguageTexts.h"
#include "levels/BoardGeometry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Utf8.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

void DeadEndWatch::start() {
    deadEndPanel = ref("deadEndPanel");
    deadEndText = ref("deadEndText");
    setShown(deadEndPanel, false);
    const std::string scene = engine().scenes().activeSceneName();
    setLabel(deadEndText, texts::getDeadEnd(scene));
    engine().registerOperation("DeadEndWatch.restartLevel", this, [this] { restartLevel(); });
    startRoutine(watch());
}

Routine DeadEndWatch::watch() {
    for (;;) {
        co_await wait(kInterval);
        check();
    }
}

bool DeadEndWatch::traceable(const GameObject& board, const Lettrails& word) {
    const std::u32string letters = utf8::decode(word.realWord);
    // One box per letter is required, so a path that spells the whole word has also used each
    // entry of mapList once.
    if (letters.empty() || letters.size() != word.mapList.size()) return false;
    std::vector<const GameObject*> boxes;
    for (const std::string& name : word.mapList) {
        const GameObject* b = board.find(name);
        if (!b || b->isDestroyed()) return false;
        boxes.push_back(b);
    }
    auto letterOf = [](const GameObject& b) {
        const GameObject* text = b.find("Text");
        return text && text->text() ? utf8::decode(text->text()->text) : std::u32string();
    };
    auto adjacent = [](const GameObject& from, const GameObject& to) {
        const Vec2 a = Physics::worldUnitsOf(from);
        const Vec2 b = Physics::worldUnitsOf(to);
        const float w = from.rect() ? from.rect()->width : 0;
        return board::checkNeighbours(a.x, a.y, b.x, b.y, w).adjacent;
    };
    // Depth-first over the word's own boxes: at most its length deep, few branches each.
    std::vector<bool> used(boxes.size(), false);
    // `depth` counts the letters matched so far and `at` is the box matched last. For "ABA" on
    // neighbouring boxes 0=A, 1=B, 2=A, a start at 0 runs extend(0, 1), extend(1, 2) and extend(2,
    // 3), where depth equals the length and the path is complete.
    std::function<bool(std::size_t, std::size_t)> extend = [&](std::size_t at, std::size_t depth) {
        if (depth == letters.size()) return true;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (used[i] || letterOf(*boxes[i]) != std::u32string(1, letters[depth])) continue;
            if (!adjacent(*boxes[at], *boxes[i])) continue;
            used[i] = true;
            if (extend(i, depth + 1)) return true;
            // Frees the box again, so that another branch can still reach it by a different way.
            used[i] = false;
        }
        return false;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (letterOf(*boxes[i]) != std::u32string(1, letters[0])) continue;
        // The box of a failed start is still marked here; left so, no later start could pass
        // through it.
        used.assign(boxes.size(), false);
        used[i] = true;
        if (extend(i, 1)) return true;
    }
    return false;
}

bool DeadEndWatch::boardAtRest() const {
    GlobalManager* g = GlobalManager::instance();
    GameObject* board = g ? g->board->spawnArea.get() : nullptr;
    if (!board || !g->levelManager) return false;
    for (std::size_t i = 0; i < board->childCount(); ++i) {
        GameObject* b = board->child(i);
        // Children without a body and boxes bursting in this frame have no say in whether the
        // board rests.
        if (!b->body() || b->isDestroyed()) continue;
        if (!g->levelManager->boxAtRest(*b)) return false;
    }
    return true;
}

bool DeadEndWatch::check() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->board->actionAllowed || g->board->currentWords.empty() ||
        g->board->touchedLetter.get())
        return false;
    GameObject* board = g->board->spawnArea.get();
    GameObject* panel = deadEndPanel.get();
    if (!board || !board->activeInHierarchy() || (panel && panel->activeSelf())) return false;
    std::size_t boxes = 0;
    for (std::size_t i = 0; i < board->childCount(); ++i) {
        if (board->child(i)->body() && !board->child(i)->isDestroyed()) ++boxes;
    }
    const double now = engine().time();
    // A changed count or a moving box restarts the quiet spell. With looks 0.25 s apart, a change
    // seen at 10.0 is too recent at 10.25 and is traced at the look near 10.5.
    if (boxes != boxesNow_ || !boardAtRest()) {
        boxesNow_ = boxes;
        quietSince_ = now;
        return false;
    }
    // Only a board that changed since it was last traced (a word found, the drop done) and has
    // kept still since is traced.
    if (boxes == 0 || boxes == boxesSeen_ || now - quietSince_ < kQuiet) return false;
    boxesSeen_ = boxes;
    for (const Lettrails& word : g->board->currentWords) {
        if (traceable(*board, word)) return false;
    }
    log("Dead end: no word left can be traced");
    // The hand would go on showing a word that can no longer be traced, over the offer.
    g->killTutorial();
    setShown(deadEndPanel, true);
    return true;
}

void DeadEndWatch::restartLevel() {
    setShown(deadEndPanel, false);
    // Without this, a level that was a dead end with all its 16 boxes in place would come back
    // with the same 16 and be skipped as already traced.
    boxesSeen_ = 0;
    boxesNow_ = 0;
    GameButtonManager* gameButtonManager = GlobalManager::peer(&GlobalManager::gameButtonManager);
    if (!gameButtonManager) return;
    gameButtonManager->backFromGameArea();
    gameButtonManager->startGame();
}

}  // namespace lettrail
