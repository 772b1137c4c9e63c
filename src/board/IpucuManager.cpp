/*
 * Sells hints for the first remaining word, one letter position at a time. applyIpucu() asks
 * refusal() whether the board is ready, checks the balance, picks the next letter and its boxes,
 * takes the price and then paints them. ipucuIndex, usedIpucu and multipleLetters carry the
 * progress from one hint to the next. Once the index passes the last letter, the word goes to
 * LetterControl::correct, which leads back to initNextWordIpucu() and an empty hint state.
 */
#include "board/IpucuManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "board/LetterControl.h"
#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Utf8.h"
#include "progress/DiamondManager.h"
#include "progress/PermData.h"
#include "ui/AnimationManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void IpucuManager::start() {
    engine().addStateProvider(this, [this](nlohmann::json& out) { publishState(out); });
}

GameObject* IpucuManager::liveBox(const std::string& name) const {
    GlobalManager* g = GlobalManager::instance();
    GameObject* area = g ? g->board->spawnArea.get() : nullptr;
    if (!area) return nullptr;
    for (std::size_t i = 0; i < area->childCount(); ++i) {
        GameObject* box = area->child(i);
        if (box->name() == name && box->body() && !box->isDestroyed()) return box;
    }
    return nullptr;
}

// Reads the GlobalManager without a null test; applyIpucu() has made that test before calling.
std::string IpucuManager::refusal(const Lettrails& word) const {
    GlobalManager* g = GlobalManager::instance();
    if (!g->board->actionAllowed) return "the board takes no touches now";
    if (g->board->touchedLetter) return "a word is being traced";
    for (const std::string& name : word.mapList) {
        if (!liveBox(name)) return "box " + name + " is not on the board";
    }
    return "";
}

void IpucuManager::paintRevealed(GameObject& box) {
    if (box.image()) box.image()->color = kRevealed;
    // The letter is the box's first child.
    if (box.childCount() > 0) {
        if (TextPart* text = box.child(0)->text()) text->color = Color{1, 1, 1, 1};
    }
}

void IpucuManager::applyIpucu() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || g->board->currentWords.empty() || !g->permData) return;
    // A copy, because completing the word below erases it from currentWords while `w` is still in
    // use.
    const Lettrails w = g->board->currentWords.front();
    if (std::string why = refusal(w); !why.empty()) {
        log("Ipucu refused: " + why);
        return;
    }
    if (g->permData->diamonds < kPrice) {
        if (g->animationManager) {
            if (GameObject* balance = g->diamondBarText.get())
                g->animationManager->zoomShakeAnim(*balance, 2);
            if (GameObject* video = g->adButton.get())
                g->animationManager->zoomShakeAnim(*video, 1.2f);
        }
        return;
    }
    // Counted in letters, not bytes: "İŞ" has length 2 although it takes four bytes in UTF-8.
    const std::size_t length = utf8::letterCount(w.realWord);
    auto index = [this] { return static_cast<std::size_t>(ipucuIndex); };
    if (index() < length) {
        std::string letter = utf8::letterAt(w.realWord, index());
        // Takes "ANANAS" in three paid hints: the first reveals the three A boxes, the second the
        // two N boxes, and the third skips positions 2, 3 and 4 and reveals S at 5.
        for (int steps = 0; contains(multipleLetters, letter) && steps < kMaxSkips; ++steps) {
            ipucuIndex += 1;
            // With "ALA" the third press skips the final A and ends here. Both A boxes are already
            // in usedIpucu, so nothing is revealed or charged, and the check at the end completes
            // the word.
            if (index() >= length) break;  // the letter stays the last one taken
            letter = utf8::letterAt(w.realWord, index());
        }
        // Chosen first and painted only once paid, so the letters never show unpaid.
        std::vector<std::size_t> reveal;
        // `word` and mapList are read in parallel, letter k lying on box k; the smaller size keeps
        // both lookups in range.
        const std::size_t boxes = std::min(utf8::letterCount(w.word), w.mapList.size());
        for (std::size_t k = 0; k < boxes; ++k) {
            if (utf8::letterAt(w.word, k) == letter && !contains(usedIpucu, w.mapList[k])) {
                reveal.push_back(k);
            }
        }
        if (!reveal.empty()) {
            if (g->soundManager) g->soundManager->playIpucu();
            if (g->diamondManager) g->diamondManager->decreaseDiamond(kPrice);
        }
        bool first = true;
        for (std::size_t k : reveal) {
            const std::string& name = w.mapList[k];
            // refusal() has already found a live box for each name in mapList during this call,
            // hence no null test.
            GameObject* box = liveBox(name);
            paintRevealed(*box);
            ipucuLetters.push_back(box->handle());
            for (const std::string& m : multipleLetters)
                mult += m + ",";
            log("IPUCU! : " + name + " " + mult);
            usedIpucu.push_back(name);
            // The index moves once per hint, however many boxes light up; each further box records
            // its letter for the skip loop above.
            if (first) {
                ipucuIndex += 1;
                first = false;
            } else {
                multipleLetters.push_back(utf8::letterAt(w.word, k));
            }
        }
        log("Index : " + std::to_string(ipucuIndex) + " Letter: " + letter);
    }
    if (index() >= length) {
        // ipucuLetters is passed by reference and emptied inside this call, after its boxes have
        // been burst.
        if (g->letterControl) g->letterControl->correct(w, ipucuLetters);
        log("NO MORE IPUCU");
    }
}

void IpucuManager::initNextWordIpucu() {
    ipucuLetters.clear();
    usedIpucu.clear();
    multipleLetters.clear();
    ipucuIndex = 0;
    mult.clear();
}

void IpucuManager::reloadIpucus() {
    // Works from names, so a box that has left the board since its reveal is passed over.
    for (const std::string& name : usedIpucu) {
        if (GameObject* box = liveBox(name)) paintRevealed(*box);
    }
}

void IpucuManager::publishState(nlohmann::json& out) const {
    nlohmann::json revealed = nlohmann::json::array();
    for (const ObjectHandle& h : ipucuLetters) {
        if (GameObject* box = h.get(); box && !box->isDestroyed()) revealed.push_back(box->name());
    }
    out["ipucu"] = {{"ipucuIndex", ipucuIndex},
                    {"usedIpucu", usedIpucu},
                    {"multipleLetters", multipleLetters},
                    {"revealed", std::move(revealed)},
                    {"price", kPrice}};
}

}  // namespace lettrail
