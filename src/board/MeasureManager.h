#pragma once
// MeasureManager: fits the board to the screen before a level's boxes drop in. From the free
// space reserved for the board (kalibre) and the grid's rows and columns it derives one square
// box size, sizes the two board areas to one row of boxes, and makes one spawn point per
// column, "pt1" leftmost.
//
// The boxes are measured in the board's own frame (its local units, where the physics and the
// neighbour rule of the selection work, so the world scale that rule was tuned for holds for every
// grid). The board as a whole is then drawn scaled to fill `boardFrame`, the space between the
// header and the bottom buttons, and the spawn row stands just above the grid, so a small grid is
// not lost under an empty sky and a large one is big enough for a finger.

#include <string>

#include "game/Manager.h"

namespace lettrail {

class MeasureManager : public Manager {
public:
    static constexpr const char* kName = "MeasureManager";

    explicit MeasureManager(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    ObjectHandle kalibre;         ///< only its width and height are read
    ObjectHandle spawnPointArea;  ///< lays its children out in one row, evenly over its width
    ObjectHandle spawnArea;       ///< the board area, sized like spawnPointArea
    std::string spawnerTemplate = "board/spawnpoint";
    float marbleWidth = 0;    ///< UI units
    float marbleHeight = 0;   ///< UI units, always equal to marbleWidth
    ObjectHandle board;       ///< the physics space holding the areas, the floor and the boxes
    ObjectHandle boardFrame;  ///< the canvas space the board is drawn to fill
    ObjectHandle floor;       ///< the body the bottom row rests on
    /// The largest a box is drawn, canvas units: small grids stop growing here.
    float maxDrawnBox = 170;
    /// Scale the board is drawn at for the current grid (1 before the first level).
    float boardScale = 1;

    /// Box size for the board's current grid (BoardState::currentGrid), then createSpawnArea.
    void measureLeftToRight();
    void createSpawnArea(float areaWidth, float areaHeight, int column);
    /// Scales and places the board so the grid and its spawn row fill `boardFrame`, centred, and
    /// puts the spawn row a little above the grid's top. Nothing without the scene's objects.
    void fitBoard(int rows, int columns);
    /// Destroys every spawn point; nothing when there are none.
    void destroySpawnPointArea();
};

}  // namespace lettrail
