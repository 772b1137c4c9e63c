/*
 * Turns touches on the boxes into a traced word and carries out what follows when it is right.
 * eventAssigner() connects a box to firstTouchLetter() and letterDragging(), which grow or shrink
 * selectedLetters and selectedString together. releaseCheck() runs each frame and, on release, has
 * checkCorrectness() compare the trace with the remaining words before it clears the drag.
 * BoardState::touchedLetter marks the drag as open, and paintedLetters remembers which boxes need
 * their resting colour back. correct() is the second way to finish a word, used by the hints
 * without a trace.
 */
#include "board/LetterControl.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>
#include "board/IpucuManager.h"
#include "board/LevelManager.h"
#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "levels/BoardGeometry.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Lifetime.h"
#include "platform/NumberText.h"
#include "platform/Physics.h"
#include "platform/TemplateLibrary.h"
#include "ui/AnimationManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

void LetterControl::start() {
    // breakAnim keeps its present value when the setting is absent or is not a string.
    auto it = settings().find("breakAnim");
    if (it != settings().end() && it->is_string()) breakAnim = it->get<std::string>();
    engine().onFrame(this, [this] { releaseCheck(); });
}

std::string LetterControl::letterOf(GameObject& box) {
    GameObject* text = box.find("Text");
    return text && text->text() ? text->text()->text : std::string();
}

void LetterControl::eventAssigner(GameObject& newLetter) {
    // The callbacks hold a handle instead of a reference, so an event that arrives after the box
    // is gone finds nothing and does nothing.
    ObjectHandle box = newLetter.handle();
    PointerReceiverPart& receiver =
        newLetter.pointerReceiver() ? *newLetter.pointerReceiver() : newLetter.addPointerReceiver();
    receiver.onPressed = [this, box] {
        if (GameObject* b = box.get()) firstTouchLetter(*b);
    };
    receiver.onEntered = [this, box] {
        if (GameObject* b = box.get()) letterDragging(*b);
    };
}

void LetterControl::releaseCheck() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->board->actionAllowed || !engine().input().releasedPrimary()) return;
    // A failure here is this frame's only: it is logged and the drag is dropped, so the board
    // is at rest for the next touch.
    try {
        // A release with no open drag skips the check and leaves the label alone. After a drag the
        // label returns to the word count, whether or not the word was right.
        if (g->board->touchedLetter) {
            checkCorrectness();
            setKelimeCount();
        }
        g->board->touchedLetter = {};
        // The order matters: the trace is judged while selectedLetters is still filled, resetAll()
        // then needs paintedLetters, and the hint colours come last because resetAll() also paints
        // revealed boxes in the resting colour.
        resetAll();
        selectedLetters.clear();
        paintedLetters.clear();
        if (g->ipucuManager) g->ipucuManager->reloadIpucus();
    } catch (const std::exception& e) {
        log(std::string("LetterControl Update: ") + e.what());
        g->board->touchedLetter = {};
        selectedLetters.clear();
        paintedLetters.clear();
    }
}

void LetterControl::firstTouchLetter(GameObject& letterContainer) {
    GlobalManager* g = GlobalManager::instance();
    // A second press during an open drag is ignored, so it cannot restart the selection.
    if (!g || !g->board->actionAllowed || g->board->touchedLetter) return;
    selectedString.clear();
    if (g->soundManager) g->soundManager->playSelect(true, 0.5f);
    letterSelected(letterContainer);
    g->board->touchedLetter = letterContainer.handle();
    selectedLetters.push_back(letterContainer.handle());
    paintedLetters.push_back(letterContainer.handle());
    selectedString += letterOf(letterContainer);
    setLetterIndicator();
}

void LetterControl::letterDragging(GameObject& letterContainer) {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->board->touchedLetter || selectedLetters.empty()) return;
    const std::size_t n = selectedLetters.size();
    // Entering the last box but one takes a step back. After A, B, C, moving onto B removes C and
    // turns "ABC" into "AB"; B is then found among the selected boxes below, which ends the call.
    if (n >= 2 && selectedLetters[n - 2].get() == &letterContainer) {
        GameObject* last = selectedLetters.back().get();
        // The last box's own letter comes off the end, so a cell of more than one letter
        // cannot leave the selection and its text out of step.
        const std::string letter = last ? letterOf(*last) : std::string();
        // The box stays in paintedLetters, and a box revealed by a hint shows the resting colour
        // until release.
        if (last) letterDeSelected(*last);
        selectedLetters.pop_back();
        // Sizes are in bytes on both sides, so a letter of two bytes is removed whole.
        if (!letter.empty() && selectedString.size() >= letter.size() &&
            selectedString.compare(selectedString.size() - letter.size(), letter.size(), letter) ==
                0) {
            selectedString.erase(selectedString.size() - letter.size());
        }
        if (g->soundManager) {
            // The number is the zero-based position of the box now last: stepping back to two
            // boxes gives 1, the same as when the second box was added.
            g->soundManager->playSelect(false, static_cast<float>(selectedLetters.size()) - 1);
        }
        setLetterIndicator();
    }
    for (const ObjectHandle& h : selectedLetters) {
        if (h.get() == &letterContainer) return;
    }
    GameObject* last = selectedLetters.back().get();
    // A new box is measured against the last selected one. A finger that jumps over a box
    // therefore adds nothing until it enters a neighbour of the last box.
    if (!last || !checkNeiborhood(*last, letterContainer)) return;
    if (g->soundManager) {
        g->soundManager->playSelect(false, static_cast<float>(selectedLetters.size()));
    }
    selectedString += letterOf(letterContainer);
    letterSelected(letterContainer);
    selectedLetters.push_back(letterContainer.handle());
    paintedLetters.push_back(letterContainer.handle());
    setLetterIndicator();
}

// DeadEndWatch::traceable() measures in the same way, with the same board units and the width of
// the box being left. Both must change together, or the watch would judge paths by another rule
// than the one the player meets.
bool LetterControl::checkNeiborhood(GameObject& oldOne, GameObject& newOne) {
    // Measured in the board's own frame, where the limits hold whatever size the board is drawn.
    const Vec2 a = Physics::worldUnitsOf(oldOne);
    const Vec2 b = Physics::worldUnitsOf(newOne);
    const float w = oldOne.rect() ? oldOne.rect()->width : 0;
    board::NeighbourTest t = board::checkNeighbours(a.x, a.y, b.x, b.y, w);
    log(formatFloat(w));
    log("diffX: " + formatDouble(t.diffX) + " diffY: " + formatDouble(t.diffY) +
        " diffXY: " + formatDouble(t.diffXY));
    return t.adjacent;
}

void LetterControl::letterSelected(GameObject& letterContainer) {
    if (letterContainer.image()) letterContainer.image()->color = kSelected;
    if (GameObject* text = letterContainer.find("Text"); text && text->text()) {
        text->text()->color = Color{1, 1, 1, 1};
    }
}

void LetterControl::letterDeSelected(GameObject& letterContainer) {
    if (letterContainer.image()) letterContainer.image()->color = kRest;
    if (GameObject* text = letterContainer.find("Text"); text && text->text()) {
        text->text()->color = Color{0, 0, 0, 1};
    }
}

// Shares the wordCount label with setKelimeCount(): the letters traced so far show during a drag,
// the number of remaining words after it.
void LetterControl::setLetterIndicator() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->wordCount.get()) {
        log("***WordCount Err");
        return;
    }
    setLabel(g->wordCount, selectedString);
}

void LetterControl::setKelimeCount() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->wordCount.get()) {
        log("***WordCount Err");
        return;
    }
    setLabel(g->wordCount,
             LanguageManager::getKelimeSayisi() + std::to_string(g->board->currentWords.size()));
}

// Rejects a trace that spells the word over boxes belonging to another one. Neither order nor
// number is tested here; the caller compares the spelling, so a word with two equal letters may
// use their boxes in either order.
bool LetterControl::correctPath(const Lettrails& answerMap) const {
    for (const ObjectHandle& h : selectedLetters) {
        GameObject* box = h.get();
        if (!box) return false;
        if (std::find(answerMap.mapList.begin(), answerMap.mapList.end(), box->name()) ==
            answerMap.mapList.end()) {
            return false;
        }
    }
    return true;
}

void LetterControl::checkCorrectness() {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    for (std::size_t i = 0; i < g->board->currentWords.size(); ++i) {
        // Copied because the entry is erased below, and the loop returns straight after that, so
        // the shifted indices are not used again. If two remaining words match, the earlier one is
        // taken.
        const Lettrails word = g->board->currentWords[i];
        if (selectedString != word.realWord || !correctPath(word)) continue;
        selectedString.clear();
        log("CORRECT! " + word.realWord + " - ");
        if (g->soundManager) g->soundManager->playBreak(true);
        // Bursts the boxes while selectedLetters still holds them; releaseCheck() empties the list
        // afterwards.
        destroyCorrectWord(true);
        g->resetTimer();
        g->startTimer();
        g->board->currentWords.erase(g->board->currentWords.begin() +
                                     static_cast<std::ptrdiff_t>(i));
        // Runs after the erase, like the calls that follow, so they meet a list from which the
        // found word is already gone.
        g->checkNextLevel();
        if (g->levelManager) g->levelManager->applyProgress();
        if (g->ipucuManager) g->ipucuManager->initNextWordIpucu();
        g->tutorialChecker(1);
        g->checkSoruText();
        setKelimeCount();
        return;
    }
}

void LetterControl::destroyCorrectWord(bool withAnim) {
    destroyCorrectWordOutside(withAnim, selectedLetters);
}

// Destroys the given boxes, with a burst at each place if asked. The burst is a child of the box
// area, not of the box, so it outlasts the box. If the template cannot be made, the error is
// logged and the box still goes.
void LetterControl::destroyCorrectWordOutside(bool withAnim,
                                              const std::vector<ObjectHandle>& outsideLetters) {
    GlobalManager* g = GlobalManager::instance();
    GameObject* area = g ? g->board->spawnArea.get() : nullptr;
    for (const ObjectHandle& h : outsideLetters) {
        GameObject* box = h.get();
        if (!box) continue;
        if (withAnim && area) {
            auto burst = engine().templates().instantiate(breakAnim);
            if (burst) {
                GameObject& b = area->addChild(std::move(burst).value());
                b.setWorldPosition(box->worldPosition());
                b.setLocalScale({0.6f, 0.6f});
                if (b.particles()) b.particles()->play();
                b.addBehaviour<Lifetime>(engine(), kBurstLifetime);
            } else {
                log("LetterControl: " + burst.error().message);
            }
        }
        box->destroy();
    }
    // The boxes' letters and positions are still readable in this frame: the flight starts now.
    GameObject* chest = g ? g->chest.get() : nullptr;
    // Without a chest or an animation manager the letters do not fly, but the boxes are destroyed
    // all the same.
    if (g && g->animationManager && chest) {
        g->animationManager->instantiateAndmove(outsideLetters, chest->worldPosition(), 0.3f, 0);
    }
}

void LetterControl::correct(const Lettrails& answerMap,
                            const std::vector<ObjectHandle>& correctWords) {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    selectedString.clear();
    if (g->soundManager) g->soundManager->playBreak(true);
    // Must come before initNextWordIpucu(): the hints pass their own ipucuLetters as correctWords,
    // and that call empties it.
    destroyCorrectWordOutside(true, correctWords);
    g->resetTimer();
    g->startTimer();
    auto it = std::find(g->board->currentWords.begin(), g->board->currentWords.end(), answerMap);
    // A word no longer in the list is not an error; the erase is skipped and the remaining steps
    // still run.
    if (it != g->board->currentWords.end()) g->board->currentWords.erase(it);
    g->checkNextLevel();
    if (g->levelManager) g->levelManager->applyProgress();
    if (g->ipucuManager) g->ipucuManager->initNextWordIpucu();
}

// Drops an open drag without judging it. The colours are reset before the lists are cleared, since
// resetAll() finds its boxes through paintedLetters.
void LetterControl::clearDrag() {
    if (GlobalManager* g = GlobalManager::instance()) g->board->touchedLetter = {};
    resetAll();
    selectedLetters.clear();
    paintedLetters.clear();
    selectedString.clear();
}

void LetterControl::resetAll() {
    // Goes through paintedLetters instead of selectedLetters, so boxes the finger backed out of
    // are covered too; handles whose box is gone are skipped.
    for (const ObjectHandle& h : paintedLetters) {
        if (GameObject* box = h.get()) letterDeSelected(*box);
    }
}

}  // namespace lettrail
