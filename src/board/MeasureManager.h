#pragma once
// MeasureManager: fits the board to the screen before a level's boxes drop in. From the free
// space reserved for the board (kalibre) and the grid's rows and columns it derives one square
// box size, sizes the two board areas to one row of boxes, and makes one spawn point per
// column, "pt1" leftmost.

#include <string>

#include "core/Manager.h"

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
    float marbleWidth = 0;   ///< UI units
    float marbleHeight = 0;  ///< UI units, always equal to marbleWidth

    /// Box size for GlobalManager::currentGrid, then createSpawnArea.
    void measureLeftToRight();
    void createSpawnArea(float areaWidth, float areaHeight, int column);
    /// Destroys every spawn point; nothing when there are none.
    void destroySpawnPointArea();
};

}  // namespace lettrail
