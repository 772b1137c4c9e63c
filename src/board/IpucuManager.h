#pragma once
// IpucuManager: the hint button. Each hint reveals the next letter of the current word (the
// first word still unfound): every box of that word carrying that letter turns green, and the
// player pays kPrice diamonds. The hint that reveals the word's last letter completes the word
// through LetterControl::correct, as if it had been traced.
//
// The hint state belongs to the current first word and is cleared at every level start and
// whenever any word is found, also one other than the hinted word: the next hint then starts
// again, and charges again, from the first letter of the new first word, while boxes revealed
// before stay green.
//
// A letter is a code point: "İ", "Ş", "Ñ" and "Ä" are one letter each in `realWord`, in `word`
// and on the box labels.
//
// Traps:
//  - A letter found on more than one box in one hint goes to `multipleLetters`; later positions
//    of `realWord` holding such a letter are skipped without cost (at most kMaxSkips a hint).
//  - A hint that reveals nothing is free; so is the press that only completes the word.
//  - A hint does nothing, and costs nothing, while the board takes no touches (the first 2.5 s
//    of a level, the end-of-level wait, the collect panels), during an open drag (completing
//    the word would burst boxes under the finger), and while a box of the word is missing or
//    bursts in this frame (still dropping, or just found).

#include <string>
#include <vector>

#include "game/Manager.h"
#include "levels/LevelData.h"
#include "platform/Color.h"
#include "platform/ObjectHandle.h"

namespace lettrail {

class IpucuManager : public Manager {
public:
    static constexpr const char* kName = "IpucuManager";
    /// Diamonds a hint costs and the balance it needs; fixed (the server's value is not used).
    static constexpr int kPrice = 50;
    /// Colour of a revealed box; its letter turns white.
    static constexpr Color kRevealed{0.1300663f, 0.5283019f, 0, 1};
    /// Most positions of the word one hint skips over letters revealed on several boxes.
    static constexpr int kMaxSkips = 50;

    explicit IpucuManager(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    /// Names of the boxes revealed for the current word.
    std::vector<std::string> usedIpucu;
    /// Letters (one code point each) that one hint found on more than one box.
    std::vector<std::string> multipleLetters;
    /// The revealed boxes in reveal order; burst by LetterControl::correct at the end.
    std::vector<ObjectHandle> ipucuLetters;
    /// Log text only: the multiple letters, each followed by ",".
    std::string mult;
    /// Position (in letters) in the word's realWord of the next letter to reveal.
    int ipucuIndex = 0;

    // --- operations -----------------------------------------------------------------------------
    /// One hint (the hint button, through GameButtonManager::applyIpucu).
    void applyIpucu();
    /// Clears the hint state: a level starts, or a word was found.
    void initNextWordIpucu();
    /// Paints the revealed boxes green again; the selection repaints traced boxes on release.
    void reloadIpucus();

private:
    /// Why a hint may not run now; empty when it may.
    std::string refusal(const Lettrails& word) const;
    /// The live box of that name under the board's box area; nullptr when there is none or it
    /// bursts in this frame.
    GameObject* liveBox(const std::string& name) const;
    static void paintRevealed(GameObject& box);
    void publishState(nlohmann::json& out) const;
};

}  // namespace lettrail
