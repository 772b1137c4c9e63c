/*
 * Builds the scrolling island map from templates, numbers the points of its trail and keeps a pin
 * on the point that matches the player's progress. awake reads the settings and island list that
 * generateLevels needs; generateLevels adds the parts top first while one shared counter, basamak,
 * runs down through the point numbers. Progress is read from PermData when needed, turned into a
 * step by stepOf and into a point by pointOfStep. updatePin looks that point up among the stored
 * handles, and SnapTo scrolls to the pin. The island and step last looked at live in the
 * preferences and drive the map button's dot.
 */
#include "progress/IslandManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/TemplateLibrary.h"
#include "platform/TextCase.h"
#include "progress/PermData.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

namespace {

// Casing follows the scene's language, never the machine's locale: the Turkish dotted and
// dotless i come out wrong in any other culture.
std::string cultureOf(std::string_view lang) {
    // A language code other than these three falls through to "tr", so Turkish casing is the
    // default.
    if (lang == "EN") return "en";
    if (lang == "ES") return "es";
    if (lang == "DE") return "de";
    return "tr";
}

// The object's name is the marker kind, which the game reads from the point's first child; for
// "island" the picture has a different name, "flag", so the two must not be swapped.
std::unique_ptr<GameObject> makeMarker(const std::string& kind) {
    auto marker = std::make_unique<GameObject>(kind);
    marker->setLocalPosition({0, 60});
    marker->addRect(RectPart{90, 90});
    marker->addImage(ImagePart{.picture = kind == "island" ? "flag" : kind});
    return marker;
}

}  // namespace

// Null until a GlobalManager exists, so callers test the result and fall back, for example to step
// 1 or 0 per cent.
PermData* IslandManager::permData() const {
    GlobalManager* g = GlobalManager::instance();
    return g ? g->permData : nullptr;
}

void IslandManager::awake() {
    const nlohmann::json& s = settings();
    // A key that is missing or not a string leaves the field's default template name in place.
    for (auto [key, field] : {std::pair{"part", &part},
                              {"part2", &part2},
                              {"final", &final},
                              {"pin", &pin},
                              {"shader", &shader}}) {
        if (auto it = s.find(key); it != s.end() && it->is_string())
            *field = it->get<std::string>();
    }
    // Values below 1 are raised to 1: basamakInterval is a divisor in stepOf, and a levelPerIsland
    // of 0 would make topPoint 0 and shrink the trail to a single point.
    levelPerIsland = std::max(1, intSetting("levelPerIsland", levelPerIsland));
    basamakInterval = std::max(1, intSetting("basamakInterval", basamakInterval));
    startWith = intSetting("startWith", startWith);
    container = ref("container");
    scrollRect = ref("scrollRect");
    percentText = ref("percentText");
    islandNameText = ref("islandNameText");
    unseenData = ref("unseenData");
    readIslands();
}

// Refills the list from the settings. A missing list leaves it empty, and then islandCount falls
// back to kFinalIsland and fillIsland writes numbers without names.
void IslandManager::readIslands() {
    islands.clear();
    auto list = settings().find("islands");
    if (list == settings().end() || !list->is_array()) {
        log("IslandManager: the scene has no islands list");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        Result<IslandModel> island = IslandModel::fromJson(entry);
        if (!island) {
            log("IslandManager: " + island.error().message);
            continue;
        }
        // The list is read by position (element k is island k + 1), so a wrong id is a fault
        // of the data that would put a name on the wrong island.
        const int expected = static_cast<int>(islands.size()) + 1;
        // A misplaced island is logged but still added. If entry 4 could not be read, island 5
        // arrives while the expected id is 4 and is reported here.
        if (island.value().id != expected) {
            log("IslandManager: island " + std::to_string(island.value().id) + " stands at place " +
                std::to_string(expected));
        }
        islands.push_back(std::move(island).value());
    }
}

// The default of 1 for both equals the step and island of a player on level 1 of island 1, so a
// fresh start shows no dot.
void IslandManager::start() {
    lastStep = engine().prefs().getInt("lastStep", 1);
    lastIsland = engine().prefs().getInt("lastIsland", 1);
}

// --- queries ------------------------------------------------------------------------------------

int IslandManager::stepOf(int islandNo, int levelNo) const {
    // Levels are first counted through from island 1, then divided with rounding up. Island 2,
    // level 1 is level 31 with 30 levels an island; 31 / 3 is 10 with remainder 1, so step 11.
    const int interval = std::max(1, basamakInterval);
    const int level = levelNo + levelPerIsland * (islandNo - 1);
    // Integer division truncates toward zero, which is the ceiling for negative numbers.
    return level / interval + (level % interval > 0 ? 1 : 0);
}

int IslandManager::currentStep() const {
    PermData* p = permData();
    return p ? stepOf(p->currentIslandNo, p->currentLevelNo) : 1;
}

// The step of the last level before the final island: 24 * 30 = 720 levels, and 720 / 3 = 240.
int IslandManager::topPoint() const {
    return stepOf(GlobalManager::kFinalIsland - 1, levelPerIsland);
}

// The upper limit matters on the final island, whose steps run past the trail: level 30 there is
// step 250, and 249 is held to 240.
int IslandManager::pointOfStep(int step) const {
    return std::clamp(step - 1, 0, topPoint());
}

std::string IslandManager::markerOf(int pointNo) const {
    // With 30 levels and an interval of 3 this is 10 steps. Point 20 gives remainder 0, an island
    // entrance; point 25 gives remainder 5, half of 10, a chest; point 23 gives nothing.
    const int stepsPerIsland = std::max(1, levelPerIsland / std::max(1, basamakInterval));
    if (pointNo < 1 || pointNo > topPoint()) return "";
    if (pointNo % stepsPerIsland == 0) return "island";
    if (stepsPerIsland >= 2 && pointNo % stepsPerIsland == stepsPerIsland / 2) return "chest";
    return "";
}

int IslandManager::islandCount() const {
    return islands.empty() ? GlobalManager::kFinalIsland : static_cast<int>(islands.size());
}

int IslandManager::discoveredPercent() const {
    PermData* p = permData();
    if (!p) return 0;
    const int n = p->currentIslandNo;
    if (n <= 1 || islandCount() <= 0) return 0;
    return n * 100 / islandCount();
}

GameObject* IslandManager::partAt(std::size_t fromBottom) const {
    return fromBottom < parts_.size() ? parts_[fromBottom].get() : nullptr;
}

GameObject* IslandManager::stepPoint(int pointNo) const {
    if (pointNo < 0 || static_cast<std::size_t>(pointNo) >= points_.size()) return nullptr;
    return points_[static_cast<std::size_t>(pointNo)].get();
}

// Relies on the child order of the part templates: the points come second to last and the island
// buttons last. A child added at the end of a template breaks this lookup and showIslandButtons.
GameObject* IslandManager::pointsOf(GameObject& mapPart) {
    if (mapPart.childCount() < 2) return nullptr;
    GameObject* points = mapPart.child(mapPart.childCount() - 2);
    return points->name() == "points" ? points : nullptr;
}

// --- building the map ---------------------------------------------------------------------------

void IslandManager::generateLevels() {
    GameObject* column = container.get();
    if (!column) {
        log("generateLevels: the map has no container");
        return;
    }
    // Hidden now so the layout and every lookup skip them; they go at the end of the frame.
    for (std::size_t i = 0; i < column->childCount(); ++i) {
        column->child(i)->setActive(false);
        column->child(i)->destroy();
    }
    // Everything that refers to the old map is emptied before building. The old pin hangs under an
    // old point and goes with it, so clearing currentPin makes updatePin create a new one.
    parts_.assign(kPartCount, ObjectHandle());
    islandPictures_.clear();
    points_.assign(static_cast<std::size_t>(topPoint()) + 1, ObjectHandle());
    currentPin = ObjectHandle();
    currentPoint_ = ObjectHandle();
    pinned = false;

    basamak = topPoint();
    // Each part's background from its bottom colour to its top colour, bottom part first; the
    // bottom part keeps its template's own (its colours here are not used).
    const std::pair<Color, Color> gradients[kPartCount] = {
        {custom1, custom2}, {custom1, custom2}, {custom2, custom4}, {custom4, custom1},
        {custom1, custom2}, {custom2, custom4}, {custom4, custom3}, {custom3, custom1},
        {custom1, custom2}, {custom2, custom4}};
    // Running total of the islands under each part: 0, 3, 5, 8, 10 and so on up to 23. With
    // startWith 1 the top part therefore begins at island 24.
    int islandsBelow[kPartCount] = {};
    for (std::size_t i = 1; i < kPartCount; ++i) {
        islandsBelow[i] = islandsBelow[i - 1] + kPartIslands[i - 1];
    }
    // The order from top to bottom serves two needs: the column lists its parts that way, and
    // addPart takes point numbers from basamak, which counts down from the top point.
    for (int index = static_cast<int>(kPartCount) - 1; index >= 0; --index) {
        const auto i = static_cast<std::size_t>(index);
        addPart(index, gradients[i].first, gradients[i].second, index == 0,
                index == static_cast<int>(kPartCount) - 1, startWith + islandsBelow[i]);
    }
    // A full trail leaves basamak at -1. If it stopped at 4, points 240 down to 5 were named, and
    // the line reports 236 points for 241.
    if (basamak != -1) {
        log("generateLevels: the map's parts hold " + std::to_string(topPoint() - basamak) +
            " points for " + std::to_string(topPoint() + 1));
    }

    // The parts' heights are summed as scaled, and the empty handles of parts that failed are
    // skipped. The order from here on matters: SnapTo uses the column's height and the pin's world
    // position, so sizing, layout and updatePin must come before it.
    float height = 0;
    for (const ObjectHandle& h : parts_) {
        if (GameObject* p = h.get(); p && p->rect())
            height += p->rect()->height * p->localScale().y;
    }
    if (RectPart* r = column->rect()) r->height = height;
    column->rebuildLayout();
    showIslandButtons();
    updatePin();
    SnapTo();
}

void IslandManager::addPart(int index, Color bottom, Color top, bool isFirst, bool isFinal,
                            int islandNo) {
    const auto slot = static_cast<std::size_t>(index);
    // isFinal is tested first because the top part also shows two islands and would otherwise get
    // the two-island template.
    const std::string& name = isFinal ? final : kPartIslands[slot % kPartCount] == 3 ? part : part2;
    auto made = engine().templates().instantiate(name);
    if (!made) {
        log("addPart: " + made.error().message);
        return;
    }
    std::unique_ptr<GameObject> mapPart = std::move(made).value();
    // "part1" (bottom) .. "part10" (top): ten parts of three templates, each reachable by path.
    mapPart->setName("part" + std::to_string(index + 1));
    GameObject* points = pointsOf(*mapPart);
    // Returning here drops the new part and leaves its slot empty. basamak has not moved, so the
    // part below takes up the numbering at the same point.
    if (!points) {
        log("addPart: " + name + " has no \"points\" as its second-to-last child");
        return;
    }
    if (isFirst) {
        // The other parts' lowest points carry the trail on from the part below; the bottom
        // part has none below, so its trail starts higher, at point 0.
        const auto keep = static_cast<std::size_t>(std::max(basamak + 1, 0));
        // Removes the surplus from the start of the list, the lower end of the path. With basamak
        // at 22, points 22 to 0 are still needed, so 23 are kept; of 30 children the first 7 go.
        for (std::size_t i = 0; i + keep < points->childCount(); ++i)
            points->child(i)->destroy();
        // The removed points must be gone before the naming loop and before setNextPoint counts
        // siblings; otherwise they would still take up places among the points.
        mapPart->collectDestroyed();
        if (GameObject* seam = mapPart->find("bg2")) seam->setActive(false);
    }

    // The bottom part keeps its template's background and clouds, the top part its clouds.
    // "bg2" is the seam band where two parts join in these templates, not a second background,
    // so the gradient goes on "bg" in every part.
    if (!isFirst) setGradient(*mapPart, bottom, top);
    GameObject* c1 = mapPart->find("clouds");
    GameObject* c2 = mapPart->find("clouds2");
    if (c1 && c2 && !isFirst && !isFinal) randomClouds(*c1, *c2);
    const int shown = isFinal ? kPartIslands[kPartCount - 1] : kPartIslands[slot % kPartCount];
    for (int n = 1; n <= shown; ++n)
        fillIsland(*mapPart, n, islandNo + n - 1, !isFinal);

    // Children run bottom to top while basamak counts down, so the walk starts at the last child.
    // Testing i before lowering it keeps the unsigned index from wrapping below 0.
    for (std::size_t i = points->childCount(); i-- > 0;) {
        GameObject* point = points->child(i);
        if (basamak < 0) {
            log("addPart: " + name + " has more points than the trail has steps");
            break;
        }
        point->setName(std::to_string(basamak));
        if (std::string kind = markerOf(basamak); !kind.empty()) {
            // Inserted at place 0, ahead of the template's own children, because the first child
            // is what tells the game the kind of point.
            point->insertChild(0, makeMarker(kind));
        }
        points_[static_cast<std::size_t>(basamak)] = point->handle();
        --basamak;
    }
    // The handle is taken before the next line moves the part into the column, since mapPart is
    // empty afterwards.
    parts_[slot] = mapPart->handle();
    container->addChild(std::move(mapPart));
}

// `slot` is the island's place within the part, from 1, and picks the child names; `islandNo` is
// its number on the whole map and picks the data. Without an entry in the list the number is still
// written, but name and picture stay as in the template. `wired` false, as for the top part, adds
// no click listener.
void IslandManager::fillIsland(GameObject& mapPart, int slot, int islandNo, bool wired) {
    const std::string n = std::to_string(slot);
    const IslandModel* island = islandNo >= 1 && islandNo <= static_cast<int>(islands.size())
                                    ? &islands[static_cast<std::size_t>(islandNo - 1)]
                                    : nullptr;
    auto put = [](GameObject* label, const std::string& text) {
        if (label && label->text()) label->text()->text = text;
    };
    if (GameObject* nums = mapPart.find("nums" + n)) {
        put(nums->find("islandnumtext"), std::to_string(islandNo));
        if (island) {
            put(nums->find("island1nametext1"),
                island->getName(engine().scenes().activeSceneName()));
            put(nums->find("island1nametext2"), LanguageManager::getAdasi());
        }
    }
    if (GameObject* picture = mapPart.find("island" + n); picture && picture->image() && island) {
        picture->image()->picture = island->image;
        // Remembered with its number so that dimUnreached can recolour the pictures later without
        // searching the map.
        islandPictures_.push_back({picture->handle(), islandNo});
    }
    if (!wired || mapPart.childCount() == 0) return;
    GameObject* button = mapPart.child(mapPart.childCount() - 1)->find("Button" + n);
    if (!button || !button->button()) return;
    // The manager may go before the map (the scene ends): the click finds it through a handle.
    button->button()->listeners.push_back([self = object().handle(), islandNo] {
        GameObject* holder = self.get();
        if (IslandManager* m = holder ? holder->behaviour<IslandManager>() : nullptr) {
            m->islandClickListener(islandNo);
        }
    });
}

void IslandManager::setGradient(GameObject& mapPart, Color bottom, Color top) {
    GameObject* bg = mapPart.find("bg");
    if (!bg || !bg->image()) {
        log("setGradient: " + mapPart.name() + " has no background image");
        return;
    }
    // Gradient takes the top colour first, the reverse of this method's parameters.
    bg->image()->gradient = Gradient{top, bottom};
}

void IslandManager::randomClouds(GameObject& c1, GameObject& c2) {
    // Both layers are set from one draw, so exactly one ends up active whatever the template had.
    const bool first = engine().random().range(0, 2) == 0;
    c1.setActive(first);
    c2.setActive(!first);
}

void IslandManager::showIslandButtons() {
    PermData* p = permData();
    const bool finished = p && p->gamefinished == 1;
    for (const ObjectHandle& h : parts_) {
        GameObject* mapPart = h.get();
        if (mapPart && mapPart->childCount() > 0) {
            mapPart->child(mapPart->childCount() - 1)->setActive(finished);
        }
    }
}

// --- the pin ------------------------------------------------------------------------------------

void IslandManager::updatePin() {
    const int pointNo = pointOfStep(currentStep());
    GameObject* point = stepPoint(pointNo);
    // Stored before the pin is made, so setNextPoint still works when the pin's template fails.
    currentPoint_ = point ? point->handle() : ObjectHandle();
    currentPart = ObjectHandle();
    nextPart = ObjectHandle();
    if (!point) {
        pinned = false;
        nextPoint = ObjectHandle();
        log("updatePin: the map has no point " + std::to_string(pointNo));
        return;
    }
    GameObject* pinObject = currentPin.get();
    if (pinObject) {
        pinObject->setParent(*point, false);
    } else if (auto made = engine().templates().instantiate(pin); made) {
        pinObject = &point->addChild(std::move(made).value());
        currentPin = pinObject->handle();
    } else {
        log("updatePin: " + made.error().message);
    }
    if (pinObject) {
        // Lifts the pin by half its height, so that its lower end and not its middle meets the
        // point: a pin 80 high is raised by 40.
        const float half = pinObject->rect() ? pinObject->rect()->height / 2 : 0;
        pinObject->setLocalPosition({0, half});
    }
    pinned = pinObject != nullptr;

    // The point's parent is the "points" object and that one's parent is the map part, which is
    // then looked up in parts_ to learn which part lies above.
    GameObject* holder = point->parent() ? point->parent()->parent() : nullptr;
    for (std::size_t i = 0; holder && i < parts_.size(); ++i) {
        if (parts_[i].get() != holder) continue;
        currentPart = parts_[i];
        if (i + 1 < parts_.size()) nextPart = parts_[i + 1];
    }
    // Needs currentPoint_ and nextPart, so it has to follow the search above.
    setNextPoint();
    dimUnreached();
}

void IslandManager::dimUnreached() {
    const PermData* p = permData();
    // A finished game counts all islands as reached. Without that case, replaying island 3 would
    // dim the islands after it, because islandClickListener sets currentIslandNo back. Without
    // player data the value 0 dims them all.
    const int reached = !p ? 0 : p->gamefinished == 1 ? islandCount() : p->currentIslandNo;
    for (const IslandPicture& island : islandPictures_) {
        GameObject* picture = island.picture.get();
        if (!picture || !picture->image()) continue;
        picture->image()->color = island.islandNo <= reached ? Color{1, 1, 1, 1} : kUnreachedTint;
    }
}

void IslandManager::setNextPoint() {
    nextPoint = ObjectHandle();
    GameObject* point = currentPoint_.get();
    GameObject* points = point ? point->parent() : nullptr;
    if (!points) return;
    const std::size_t at = point->siblingIndex();
    const std::size_t count = points->childCount();
    // Of 30 points, place 27 goes on to place 28, while places 28 and 29 both fail this test and
    // go to the part above. On the top part, with nothing above, the last line gives place 29
    // after 28, and nothing after 29.
    if (at + 2 < count) {
        nextPoint = points->child(at + 1)->handle();
        return;
    }
    if (GameObject* above = nextPart.get()) {
        GameObject* abovePoints = pointsOf(*above);
        if (abovePoints && abovePoints->childCount() > 0)
            nextPoint = abovePoints->child(0)->handle();
        return;
    }
    if (at + 1 < count) nextPoint = points->child(at + 1)->handle();
}

void IslandManager::SnapTo() {
    auto fail = [this](const std::string& reason) { log("SnapTo Err: " + reason); };
    GameObject* pinObject = currentPin.get();
    GameObject* view = scrollRect.get();
    GameObject* content = container.get();
    if (!pinObject) return fail("the map has no pin");
    if (!view || !view->scrollView() || !view->rect()) return fail("the map has no scroll view");
    if (!content || content->parent() != view || !content->rect()) {
        return fail("the map's content is not the scroll view's child");
    }
    // Used as a divisor below to turn a world distance into the view's own units. The content's
    // local position is in those units too, which is why it must be the view's direct child.
    const float parentScale = view->worldScale().y;
    if (parentScale == 0) return fail("the scroll view has no height");

    const float contentHeight = content->rect()->height * content->localScale().y;
    // How far the content can travel; 0 when it is shorter than the view, which then pins it to
    // the centre.
    const float range = std::max(0.0f, contentHeight - view->rect()->height);
    const float half = range / 2;
    Vec2 at = content->localPosition();
    // Distance of the pin from the view's centre; moving the content back by it centres the pin.
    // With content 5000 and view 1000, half is 2000. From position 0, a pin 500 above the centre
    // gives -500 and a normalized 0.625; one 2500 below gives 2500, clamped to 2000, and 0.
    const float off = (pinObject->worldPosition().y - view->worldPosition().y) / parentScale;
    at.y = std::clamp(at.y - off, -half, half);
    content->setLocalPosition(at);
    // 0 shows the content's bottom edge at the view's bottom, 1 its top at the view's top.
    view->scrollView()->normalizedPosition.y = range > 0 ? (half - at.y) / range : 0;
}

// --- what the player has seen -------------------------------------------------------------------

void IslandManager::seen() {
    // Without player data this falls back to island 1 and step 1, the same values isSeen uses, so
    // the dot still goes.
    PermData* p = permData();
    lastIsland = p ? p->currentIslandNo : 1;
    lastStep = currentStep();
    engine().prefs().setInt("lastIsland", lastIsland);
    engine().prefs().setInt("lastStep", lastStep);
    unseenDataChecker();
}

bool IslandManager::isSeen() const {
    PermData* p = permData();
    const int island = p ? p->currentIslandNo : 1;
    // Progress inside one step does not bring the dot back: levels 1 to 3 of island 1 are all step
    // 1, and level 4 is the first to differ.
    return currentStep() == lastStep && lastIsland == island;
}

void IslandManager::unseenDataChecker() {
    setShown(unseenData, !isSeen());
}

// --- main menu and the finished game ------------------------------------------------------------

void IslandManager::setMainTexts() {
    PermData* p = permData();
    if (!p) return;
    const std::string scene = engine().scenes().activeSceneName();
    // std::clamp needs its upper bound to be at least 1, so an empty list must be skipped here.
    // The percentage below is written either way.
    if (!islands.empty()) {
        const int no = std::clamp(p->currentIslandNo, 1, static_cast<int>(islands.size()));
        const std::string culture = cultureOf(GlobalManager::getLang(scene));
        const std::string text = islands[static_cast<std::size_t>(no - 1)].getName(scene) + " " +
                                 LanguageManager::getAdasi();
        setLabel(islandNameText, textcase::toTitle(textcase::toLower(text, culture), culture));
    }
    setLabel(percentText, LanguageManager::getPercentKesfedildi(discoveredPercent()));
}

void IslandManager::islandClickListener(int id) {
    log("CLICKED: " + std::to_string(id));
    PermData* p = permData();
    if (!p || p->gamefinished != 1) return;
    // Level numbers count from 1 and currentLevelIndex from 0, so both denote the first level.
    // These are set before setMainTexts, which reads currentIslandNo for the name and the
    // percentage.
    p->currentIslandNo = id;
    p->currentLevelNo = 1;
    p->currentLevelIndex = 0;
    if (GameButtonManager* gameButtonManager =
            GlobalManager::peer(&GlobalManager::gameButtonManager))
        gameButtonManager->backFromGameArea();
    setMainTexts();
}

}  // namespace lettrail
