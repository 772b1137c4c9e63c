#pragma once
// LetterControl: turns the finger's path over the board into a selection of boxes and checks it
// against the level's words. A drag starts on a box; moving onto an orthogonal neighbour adds
// it, moving back onto the previous box takes the last one off. When the finger is lifted, the
// selection is a found word if its letters spell one of the remaining words exactly and its
// boxes are exactly that word's boxes.

#include <string>
#include <vector>

#include "game/Manager.h"
#include "levels/LevelData.h"
#include "platform/Color.h"

namespace lettrail {

class LetterControl : public Manager {
public:
    static constexpr const char* kName = "LetterControl";

    /// Selected box colour, RGB 182, 72, 63.
    static constexpr Color kSelected{0.7137255f, 0.282353f, 0.2470588f, 1};
    static constexpr Color kRest{1, 1, 1, 1};
    /// Seconds a burst effect stays before it removes itself.
    static constexpr double kBurstLifetime = 0.8;

    explicit LetterControl(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    std::vector<ObjectHandle> selectedLetters;  ///< the drag's boxes, in the finger's order
    /// Every box painted in this drag, those taken off again included, so a release repaints all.
    std::vector<ObjectHandle> paintedLetters;
    std::string selectedString;  ///< the selected boxes' letters, shown on the word-count plate
    std::string breakAnim = "board/burst";  ///< template of a found box's burst (setting)

    /// Makes a new box answer the finger: a press starts a drag on it, entering it extends one.
    void eventAssigner(GameObject& newLetter);
    /// A press on a box: starts a drag there unless input is closed or a drag is open.
    void firstTouchLetter(GameObject& letterContainer);
    /// The finger enters a box: back onto the previous box takes the last one off; onto an
    /// orthogonal neighbour of the last box not yet selected adds it; anything else is ignored.
    void letterDragging(GameObject& letterContainer);
    /// Whether two boxes touch side by side in the board's frame (logs the distances it measured).
    bool checkNeiborhood(GameObject& oldOne, GameObject& newOne);
    void letterSelected(GameObject& letterContainer);    ///< paints a box as selected
    void letterDeSelected(GameObject& letterContainer);  ///< paints a box back at rest
    void setLetterIndicator();  ///< shows the drag's letters on the word-count plate
    void setKelimeCount();      ///< puts "Word Count: N" (the words left) back on the plate
    /// On release: the first remaining word spelled exactly by the drag's letters whose boxes
    /// are all the drag's is found (burst, progress, next hint and clue, the level's end).
    void checkCorrectness();
    /// Whether every selected box is one of `answerMap`'s boxes.
    bool correctPath(const Lettrails& answerMap) const;
    /// Bursts the drag's boxes (with the effect when `withAnim`) and flies their letters to the
    /// chest.
    void destroyCorrectWord(bool withAnim);
    /// The same for boxes chosen elsewhere (a hint that finds a word).
    void destroyCorrectWordOutside(bool withAnim, const std::vector<ObjectHandle>& outsideLetters);
    /// A word found without a drag (a hint): `correctWords` burst and the word leaves the level.
    void correct(const Lettrails& answerMap, const std::vector<ObjectHandle>& correctWords);
    void resetAll();  ///< repaints every painted box at rest
    void resetSelectedString() { selectedString.clear(); }
    /// Drops an open drag (input closed: a restart, leaving the board, a new level), so no box
    /// of this board reaches the next selection and the text stays in step with the boxes.
    void clearDrag();

private:
    void releaseCheck();
    static std::string letterOf(GameObject& box);
};

}  // namespace lettrail
