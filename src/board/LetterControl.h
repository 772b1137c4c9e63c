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

    std::vector<ObjectHandle> selectedLetters;
    std::vector<ObjectHandle> paintedLetters;
    std::string selectedString;
    std::string breakAnim = "board/burst";

    void eventAssigner(GameObject& newLetter);
    void firstTouchLetter(GameObject& letterContainer);
    void letterDragging(GameObject& letterContainer);
    bool checkNeiborhood(GameObject& oldOne, GameObject& newOne);
    void letterSelected(GameObject& letterContainer);
    void letterDeSelected(GameObject& letterContainer);
    void setLetterIndicator();
    void setKelimeCount();
    void checkCorrectness();
    bool correctPath(const Lettrails& answerMap) const;
    void destroyCorrectWord(bool withAnim);
    void destroyCorrectWordOutside(bool withAnim, const std::vector<ObjectHandle>& outsideLetters);
    void correct(const Lettrails& answerMap, const std::vector<ObjectHandle>& correctWords);
    void resetAll();
    void resetSelectedString() { selectedString.clear(); }
    /// Drops an open drag (input closed: a restart, leaving the board, a new level), so no box
    /// of this board reaches the next selection and the text stays in step with the boxes.
    void clearDrag();

private:
    void releaseCheck();
    static std::string letterOf(GameObject& box);
};

}  // namespace lettrail
