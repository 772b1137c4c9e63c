#pragma once
// LevelManager: fills the board of a level. It sets the category and word-count labels, then
// drops one letter box per grid cell, row by row from the grid's bottom row upwards and, within
// a row, column by column from the left, so that the falling boxes pile up in the shape of the
// grid. It also shows how far the player is through the current set.

#include <string>
#include <vector>

#include "board/BoardState.h"
#include "game/Manager.h"
#include "platform/RoutineHandle.h"

namespace lettrail {

class LevelManager : public Manager {
public:
    static constexpr const char* kName = "LevelManager";

    explicit LevelManager(Engine& engine) : Manager(engine, kName) {}
    ~LevelManager() override;
    /// Creation: the board's state becomes the game's (Managers::board).
    void awake() override;
    void start() override;

    /// The board's live state; the game reaches it as Managers::board.
    BoardState board;

    ObjectHandle startArea;  ///< holds the spawn points; its parent holds "spawnarea"
    std::string boxTemplate = "board/box";
    ObjectHandle progressBarSlider;
    ObjectHandle progressPercent;
    int currentRow = 0;
    int currentCol = 0;
    float spawnTime = 0.08f;  ///< seconds between two boxes of one row
    float spawnTime2 = 0.3f;  ///< seconds between the starts of two rows
    RoutineHandle spawnCr;
    std::vector<ObjectHandle> generatedBoxes;

    void init();
    void init(int colSize, int rowSize);
    void init(GameObject& area, int colSize, int rowSize, const std::string& box);
    void applyProgress();
    void killRoutines();
    void destroyArea();

    /// A box slower than this (UI units a second) stands still.
    static constexpr float kRestSpeed = 1.0f;
    /// True when `box` has grown in and stands still: what a hint, the tutorial hand and the
    /// dead-end watch wait for before they read the board.
    bool boxAtRest(const GameObject& box) const;

private:
    Routine spawner(ObjectHandle area, int colSize, int rowSize, std::string box);
    Routine spawnBox(ObjectHandle area, int colSize, int rowSize, std::string box, int rowindex);
    void makeBox(GameObject& area, GameObject& board, const std::string& box, int rowindex,
                 int colindex);
};

}  // namespace lettrail
