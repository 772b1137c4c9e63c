#include "board/MeasureManager.h"

#include "board/BoardGeometry.h"

#include "core/GlobalManager.h"
#include "platform/NumberText.h"

namespace lettrail {

void MeasureManager::start() {
    kalibre = ref("kalibre");
    spawnPointArea = ref("spawnPointArea");
    spawnArea = ref("spawnArea");
    auto it = settings().find("spawnerTemplate");
    if (it != settings().end() && it->is_string()) spawnerTemplate = it->get<std::string>();
}

void MeasureManager::measureLeftToRight() {
    GlobalManager* g = GlobalManager::instance();
    GameObject* area = kalibre.get();
    if (!g || !area || !area->rect() || g->currentGrid.empty() || g->currentGrid[0].empty()) {
        log("measureLeftToRight: no board space or no grid");
        return;
    }
    const int R = static_cast<int>(g->currentGrid.size());
    const int C = static_cast<int>(g->currentGrid[0].size());
    const board::BoxSize size = board::boxSize(area->rect()->width, area->rect()->height, R, C);
    marbleWidth = marbleHeight = size.box;
    log("Width: " + formatFloat(size.usableWidth));
    log("R:" + std::to_string(R) + " C:" + std::to_string(C) + " calculatedWidth:" +
        formatFloat(size.cell) + " calculatedHeight:" + formatFloat(size.cell));
    log("MaxWidth: " + formatFloat(size.maxWidth) + " maxHeight:" + formatFloat(size.maxHeight));
    createSpawnArea(marbleWidth * static_cast<float>(C) + static_cast<float>(C - 1), marbleHeight,
                    C);
}

void MeasureManager::createSpawnArea(float areaWidth, float areaHeight, int column) {
    GameObject* points = spawnPointArea.get();
    GameObject* board = spawnArea.get();
    if (!points || !points->rect()) return;
    points->rect()->width = areaWidth;
    points->rect()->height = areaHeight;
    if (board && board->rect()) {
        board->rect()->width = areaWidth;
        board->rect()->height = areaHeight;
    }
    for (int i = 1; i <= column; ++i) {
        auto point = engine().templates().instantiate(spawnerTemplate);
        if (!point) {
            log("createSpawnArea: " + point.error().message);
            return;
        }
        GameObject& p = points->addChild(std::move(point).value());
        p.setLocalPosition({0, 0});
        p.setLocalScale({1, 1});
        p.setName("pt" + std::to_string(i));
        points->rebuildLayout();
    }
    points->setWorldPosition({0, points->worldPosition().y});
    if (board) board->setWorldPosition({0, points->worldPosition().y});
}

void MeasureManager::destroySpawnPointArea() {
    GameObject* points = spawnPointArea.get();
    if (!points) return;
    for (std::size_t i = 0; i < points->childCount(); ++i)
        points->child(i)->destroy();
}

}  // namespace lettrail
