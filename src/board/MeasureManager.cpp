/*
 * Turns the grid's rows and columns into a box size, a drawing scale for the board and a row of
 * spawn points. measureLeftToRight drives the work: it stores the box size, lets fitBoard scale
 * and place the board, then has createSpawnArea fill the spawn row. LevelManager later reads the
 * box size and looks up the points by name, so this must be finished before boxes spawn.
 */
#include "board/MeasureManager.h"

#include "levels/BoardGeometry.h"

#include <nlohmann/json.hpp>
#include "board/BoardState.h"
#include "game/Managers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/TemplateLibrary.h"

namespace lettrail {

void MeasureManager::start() {
    kalibre = ref("kalibre");
    spawnPointArea = ref("spawnPointArea");
    spawnArea = ref("spawnArea");
    board = ref("board");
    boardFrame = ref("boardFrame");
    floor = ref("floor");
    // Missing or wrongly typed settings leave the header's defaults in force.
    if (auto m = settings().find("maxDrawnBox"); m != settings().end() && m->is_number()) {
        maxDrawnBox = m->get<float>();
    }
    auto it = settings().find("spawnerTemplate");
    if (it != settings().end() && it->is_string()) spawnerTemplate = it->get<std::string>();
}

void MeasureManager::measureLeftToRight() {
    Managers* g = managers();
    GameObject* area = kalibre.get();
    // Returning here keeps the sizes and spawn points of the previous measurement.
    if (!g || !area || !area->rect() || g->board->currentGrid.empty() ||
        g->board->currentGrid[0].empty()) {
        log("measureLeftToRight: no board space or no grid");
        return;
    }
    const int R = static_cast<int>(g->board->currentGrid.size());
    const int C = static_cast<int>(g->board->currentGrid[0].size());
    const board::BoxSize size = board::boxSize(area->rect()->width, area->rect()->height, R, C);
    marbleWidth = marbleHeight = size.box;
    log("Width: " + formatFloat(size.usableWidth));
    log("R:" + std::to_string(R) + " C:" + std::to_string(C) + " calculatedWidth:" +
        formatFloat(size.cell) + " calculatedHeight:" + formatFloat(size.cell));
    log("MaxWidth: " + formatFloat(size.maxWidth) + " maxHeight:" + formatFloat(size.maxHeight));
    // Must come before createSpawnArea, which keeps the height that fitBoard gives the spawn
    // areas.
    fitBoard(R, C);
    // One unit of gap lies between neighbouring boxes: 4 columns of 100 need 4 * 100 + 3 = 403.
    createSpawnArea(marbleWidth * static_cast<float>(C) + static_cast<float>(C - 1), marbleHeight,
                    C);
}

namespace {
// The spawn row's centre stands this many boxes above the grid's top: a new box appears clear of
// the column below it, and the fall is short, so the drop keeps its rhythm.
constexpr float kSpawnRowAboveGrid = 0.75f;
}  // namespace

// Works in two frames: floorTop, spawnY and shownHeight are board units, while the frame's size
// and position are world units; scale converts the first into the second. The check on marbleWidth
// also prevents a division by zero below.
void MeasureManager::fitBoard(int rows, int columns) {
    GameObject* b = board.get();
    GameObject* frame = boardFrame.get();
    GameObject* ground = floor.get();
    if (!b || !frame || !frame->rect() || !ground || marbleWidth <= 0) return;
    const float box = marbleWidth;
    // The floor's position is its centre, so half its height leads to the surface the boxes rest
    // on.
    const float floorTop =
        ground->localPosition().y + (ground->rect() ? ground->rect()->height / 2 : 0);
    const float gridWidth = box * static_cast<float>(columns) + static_cast<float>(columns - 1);
    // With 4 rows of 100 and floorTop 0, the spawn row's centre is at 475 and the shown height is
    // 525.
    const float spawnY = floorTop + box * (static_cast<float>(rows) + kSpawnRowAboveGrid);
    // From the floor to the top of a box at the spawn row.
    const float shownHeight = spawnY + box / 2 - floorTop;
    const Vec2 frameSize = frame->worldSize();
    // The smallest of three limits wins: width, height and largest drawn box. For a frame of 806
    // by 1050 and a 4 by 4 grid of 100, width and height both allow 2, but 170 / 100 caps the
    // scale at 1.7.
    float scale = frameSize.x / gridWidth;
    if (frameSize.y / shownHeight < scale) scale = frameSize.y / shownHeight;
    if (maxDrawnBox / box < scale) scale = maxDrawnBox / box;
    boardScale = scale;

    const Vec2 parentScale = b->parent() ? b->parent()->worldScale() : Vec2{1, 1};
    // Divides out the parent's scale so that the board's world scale becomes exactly `scale`: 1.7
    // under a parent scaled by 2 is set as 0.85.
    b->setLocalScale({scale / parentScale.x, scale / parentScale.y});
    // The grid is centred in the frame, unless that would put the spawn row above the frame's top.
    const Vec2 centre = frame->worldPosition();
    const float gridHeight = box * static_cast<float>(rows);
    float floorY = centre.y - scale * gridHeight / 2;
    const float frameTop = centre.y + frameSize.y / 2;
    // In the same example with the centre at 0, the floor would be at -340 and the spawn row's top
    // at 552.5, above the frame's 525, so the floor moves down to -367.5.
    if (floorY + scale * shownHeight > frameTop) floorY = frameTop - scale * shownHeight;
    // Places the board's origin so that the floor's surface, not the origin, lands on floorY.
    b->setWorldPosition({centre.x, floorY - scale * floorTop});
    for (GameObject* area : {spawnPointArea.get(), spawnArea.get()}) {
        if (area) area->setLocalPosition({area->localPosition().x, spawnY});
    }
}

// Only adds points; those of an earlier level are removed by destroySpawnPointArea. The box area
// may be absent, the point area may not.
void MeasureManager::createSpawnArea(float areaWidth, float areaHeight, int column) {
    GameObject* points = spawnPointArea.get();
    GameObject* boxes = spawnArea.get();
    if (!points || !points->rect()) return;
    points->rect()->width = areaWidth;
    points->rect()->height = areaHeight;
    if (boxes && boxes->rect()) {
        boxes->rect()->width = areaWidth;
        boxes->rect()->height = areaHeight;
    }
    for (int i = 1; i <= column; ++i) {
        auto point = engine().templates().instantiate(spawnerTemplate);
        // Columns left without a point get no boxes: makeBox logs each such cell and skips it.
        if (!point) {
            log("createSpawnArea: " + point.error().message);
            return;
        }
        GameObject& p = points->addChild(std::move(point).value());
        p.setLocalPosition({0, 0});
        p.setLocalScale({1, 1});
        p.setName("pt" + std::to_string(i));
        // The layout spreads the points over the width set above; without it they would stay at
        // the origin where they were just put.
        points->rebuildLayout();
    }
    // Centred in the board's own frame (the board itself is centred on the screen).
    points->setLocalPosition({0, points->localPosition().y});
    // Shares the points' height, so both areas stay on the spawn row.
    if (boxes) boxes->setLocalPosition({0, points->localPosition().y});
}

void MeasureManager::destroySpawnPointArea() {
    GameObject* points = spawnPointArea.get();
    if (!points) return;
    // The rising index reaches every child only while destroy() leaves the child in the list
    // during the loop.
    for (std::size_t i = 0; i < points->childCount(); ++i)
        points->child(i)->destroy();
}

}  // namespace lettrail
