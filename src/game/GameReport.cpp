/*
 * Answers the engine's state request and its "level", "map" and "board" queries by turning the
 * live game into JSON. The constructor registers the callbacks under this object as their key, and
 * the destructor removes them by the same key, so none is left pointing at a report that is gone.
 * Each answer is built afresh from the controller, its managers and the scene objects, with
 * nothing cached between calls.
 */
#include "game/GameReport.h"

#include <nlohmann/json.hpp>

#include "board/LevelManager.h"
#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "levels/LevelFileCodec.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progress/DiamondManager.h"
#include "progress/IslandManager.h"
#include "progress/PermData.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

namespace {

using nlohmann::json;

// A label's text, or null when the label is gone or has no text part.
json labelText(const ObjectHandle& h) {
    GameObject* o = h.get();
    if (!o || !o->text()) return nullptr;
    return o->text()->text;
}

json wordsJson(const std::vector<Lettrails>& words) {
    json list = json::array();
    for (const Lettrails& w : words) {
        list.push_back(
            {{"realWord", w.realWord}, {"word", w.word}, {"mapList", w.mapList}, {"soru", w.soru}});
    }
    return list;
}

}  // namespace

GameReport::GameReport(Engine& engine, const GlobalManager& game) : engine_(engine), game_(game) {
    engine_.addStateProvider(this, [this](json& out) { publishState(out); });
    engine_.registerQuery("level", this, [this] { return levelQuery(); });
    engine_.registerQuery("map", this, [this] { return mapQuery(); });
    engine_.registerQuery("board", this, [this] { return boardQuery(); });
}

GameReport::~GameReport() {
    engine_.removeAll(this);
}

void GameReport::publishState(json& out) const {
    const GlobalManager& g = game_;
    out["lang"] = g.getLang();
    // board needs no test, unlike the managers below: the controller's constructor points it at a
    // member of its own.
    out["actionAllowed"] = g.board->actionAllowed;
    out["catText"] = labelText(g.catText);
    {
        // Empty while hidden: what the player sees above the card, not what it would say.
        const GameObject* line = g.catLine.get();
        // activeInHierarchy also counts a hidden parent, so a line that is switched on inside a
        // hidden area reports as empty.
        const GameObject* label = line && line->activeInHierarchy() ? line->find("text") : nullptr;
        out["catLine"] = label ? labelText(label->handle()) : json("");
    }
    out["wordCount"] = labelText(g.wordCount);
    if (g.levelManager) {
        out["progressPercent"] = labelText(g.levelManager->progressPercent);
        GameObject* bar = g.levelManager->progressBarSlider.get();
        // Null tells a missing bar or slider apart from a real progress of 0.
        out["progress"] = bar && bar->slider() ? json(bar->slider()->value) : json(nullptr);
    }
    if (g.permData) {
        out["currentIslandNo"] = g.permData->currentIslandNo;
        out["currentLevelNo"] = g.permData->currentLevelNo;
        out["currentLevelIndex"] = g.permData->currentLevelIndex;
        out["diamonds"] = g.permData->diamonds;
        out["sessionStart"] = g.permData->sessionStart;
        out["gamefinished"] = g.permData->gamefinished;
    }
    if (g.levelBase) {
        out["islandCount"] = g.levelBase->getIslandCount();
        out["levelCount"] = g.levelBase->getCurrentIslandsLevelCount();
    }
    out["currentWords"] = wordsJson(g.board->currentWords);
    if (IslandManager* islands = g.islandManager) {
        // The pin is worked out from the current step at every request, while nextPoint is the
        // handle the island manager holds.
        GameObject* pin = islands->stepPoint(islands->pointOfStep(islands->currentStep()));
        GameObject* next = islands->nextPoint.get();
        out["pin"] = pin ? json(pin->name()) : json(nullptr);
        out["nextPoint"] = next ? json(next->name()) : json(nullptr);
        const std::string kind = g.nextStepKind();
        // An empty kind is the case in which nextLevelPanelProcess opens endSetPanel at the end of
        // a set; it is printed as "step".
        out["nextKind"] = kind.empty() ? "step" : kind;
        out["lastStep"] = islands->lastStep;
        out["lastIsland"] = islands->lastIsland;
    }
    if (DiamondManager* diamonds = g.diamondManager) {
        out["balanceLabels"] = {labelText(diamonds->gameDiamondBar),
                                labelText(diamonds->mainDiamondBar),
                                labelText(diamonds->themeDiamondBar)};
    }
    json panels = json::array();
    // A panel is listed when it and its parents are active. The order is that of the calls below,
    // the button manager's panels first, and not the order on screen.
    auto addIfShown = [&](const ObjectHandle& h, const char* name) {
        if (GameObject* o = h.get(); o && o->activeInHierarchy()) panels.push_back(name);
    };
    if (GameButtonManager* buttons = g.gameButtonManager) {
        addIfShown(buttons->menuArea, "menuArea");
        addIfShown(buttons->gameArea, "gameArea");
        addIfShown(buttons->temaArea, "temaArea");
        addIfShown(buttons->islandMapArea, "islandMapArea");
        addIfShown(buttons->settings, "settings");
        addIfShown(buttons->language, "language");
        addIfShown(buttons->savePanel, "savePanel");
        addIfShown(buttons->quitpanel, "quitpanel");
        addIfShown(buttons->quitpanelMain, "quitpanelMain");
        addIfShown(buttons->rateUsPanel, "rateUsPanel");
    }
    addIfShown(g.endLevelPanel, "endLevelPanel");
    addIfShown(g.endSetPanel, "endSetPanel");
    addIfShown(g.chestArea, "chestArea");
    addIfShown(g.islandArea, "islandArea");
    addIfShown(g.endGameArea, "endGameArea");
    addIfShown(g.toplaPanel, "toplaPanel");
    addIfShown(g.toplaAdsPanel, "toplaAdsPanel");
    addIfShown(g.toplaHazinePanel, "toplaHazinePanel");
    addIfShown(g.gameAlertPanel, "gameAlertPanel");
    out["panels"] = std::move(panels);
}

json GameReport::boardQuery() const {
    json boxes = json::array();
    // Without an area the loop is skipped, and the answer keeps its shape: no boxes and an empty
    // path.
    GameObject* area = game_.board->spawnArea.get();
    for (std::size_t i = 0; area && i < area->childCount(); ++i) {
        GameObject* box = area->child(i);
        // Children without a body are not boxes. A destroyed one can still be in the child list
        // and must not be reported as part of the board.
        if (!box->body() || box->isDestroyed()) continue;
        GameObject* text = box->find("Text");
        Vec2 p = box->worldPosition();
        Vec2 size = box->worldSize();
        // Where the player sees it: the 1080 x 1920 canvas from its top-left corner, y down.
        constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
        // World positions are box centres measured from the middle of the canvas, y up. A 100 x
        // 100 box at (0, 0) gets left 0 - 50 + 540 = 490 and top 960 - (0 + 50) = 910.
        const float left = p.x - size.x / 2 + kCanvasWidth / 2;
        const float top = kCanvasHeight / 2 - (p.y + size.y / 2);
        boxes.push_back({{"name", box->name()},
                         {"letter", text && text->text() ? text->text()->text : ""},
                         {"pos", {p.x, p.y}},
                         {"size", {size.x, size.y}},
                         {"screen", {left, top, size.x, size.y}},
                         {"color", box->image() ? box->image()->color.toHex() : ""}});
    }
    return {{"boxes", std::move(boxes)}, {"path", area ? area->path() : ""}};
}

json GameReport::mapQuery() const {
    IslandManager* islands = game_.islandManager;
    if (!islands) return nullptr;
    json parts = json::array();
    for (std::size_t i = 0; i < islands->partCount(); ++i) {
        GameObject* part = islands->partAt(i);
        // A missing part still gets its entry, with an empty name and no points, so positions in
        // the list match the part indices.
        GameObject* points = part ? IslandManager::pointsOf(*part) : nullptr;
        json list = json::array();
        for (std::size_t p = 0; points && p < points->childCount(); ++p) {
            GameObject* point = points->child(p);
            json entry = {{"name", point->name()}};
            // The first child is the marker that nextStepKind reads on the controller's side. A
            // point without children has no "marker" key.
            if (point->childCount() > 0) entry["marker"] = point->child(0)->name();
            list.push_back(std::move(entry));
        }
        parts.push_back({{"part", part ? part->name() : ""}, {"points", std::move(list)}});
    }
    return parts;
}

json GameReport::levelQuery() const {
    const LevelBase* levelBase = game_.levelBase;
    const PermData* permData = game_.permData;
    if (!levelBase || !permData) return nullptr;
    // The record is looked up by currentLevelIndex, which is kept apart from currentLevelNo.
    auto level = levelBase->getLevelData(permData->currentIslandNo, permData->currentLevelIndex);
    if (!level) return nullptr;
    json j = {{"id", level->id},
              {"kategori", level->kategori},
              {"row", level->row},
              {"column", level->column},
              {"kelimeCount", level->kelimeCount},
              {"language", level->language}};
    // The grid is parsed from the record's own text, so "lettrails" holds the record's words
    // whatever is left in board->currentWords.
    auto grid = LevelFileCodec::parseGrid(level->levelarea);
    if (grid) {
        j["levelarea"] = {{"theGrid", grid.value().theGrid},
                          {"lettrails", wordsJson(grid.value().lettrails)}};
    } else {
        // The key stays, as null, so a reader can tell an unreadable grid from a record that was
        // not found.
        j["levelarea"] = nullptr;
        j["levelareaError"] = grid.error().message;
    }
    return j;
}

}  // namespace lettrail
