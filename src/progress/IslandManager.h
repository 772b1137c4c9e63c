#pragma once
// IslandManager: the island map — ten picture parts stacked in a vertical scroll view, a trail
// of step points from island 1 at the bottom to island 25 at the top, and a pin on the player's
// step. It also writes the main menu's island name and share discovered, and shows the dot on
// the map button while the map has moved on since the player last looked at it.
//
// The map, as the scene data builds it (levelPerIsland 30, basamakInterval 3):
//  - A step is a set of basamakInterval levels: level l of island i is step
//    ceil((l + levelPerIsland * (i - 1)) / basamakInterval). Islands 1..24 are steps 1..240;
//    island 25 has no step panels.
//  - 241 points are named "0" (the bottom one) .. "240" (the top one). Point n is where the
//    player stands once n steps are done: the pin of step s stands on point s - 1, so step s is
//    the s-th point from the bottom, and every level of island 25 stands on point 240.
//  - The first child of point n, when it has a marker, is what the game reads when step n is
//    complete (it is the pin's next point then): "island" on n = 10k (k = 1..24, the entrance
//    of island k + 1), "chest" on n = 10k + 5 (k = 0..23). There is no "final" marker: the end
//    of island 25 is decided by its levels, and a "final" the pin could reach would stop the
//    game on an empty board.
//  - Parts from the bottom, named "part1" .. "part10": templates part (islands 1-3), twoislands
//    (4-5), part (6-8), twoislands, part, twoislands, part, twoislands (19-20), part (21-23),
//    final2 (24-25).
//    A part's "points" hold its points in path order, bottom to top; the bottom part keeps only
//    the upper ones its template has, so the trail begins at point 0 on the bottom part.
//  - Backgrounds: part1 keeps its template's gradient and clouds, part10 its clouds; the others
//    get a gradient of custom1..custom4 and one of their two cloud layers at random.
//
// Traps:
//  - setNextPoint keeps the game's rule at a join of two parts: from either of the lower part's
//    last two points the next point is the first point of the part above, so the lower part's
//    last point is never read as a next point. The layout makes this harmless: every join lies
//    inside an island between ordinary steps (the lower part ends on point 10k + 7), and no
//    marker stands on the first or last point of a part, the top point 240 aside (no part joins
//    above it).
//  - The top part has no part above: there the next point is simply the following one, and
//    after point 240 there is none (nextPoint empty).
//  - generateLevels may run again (a rebuild): the old parts are hidden at once and go at the
//    end of the frame, so the queries below only ever see the new map.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/Manager.h"
#include "platform/Color.h"
#include "platform/ObjectHandle.h"
#include "progress/IslandModel.h"

namespace lettrail {

class GameObject;
class PermData;

class IslandManager : public Manager {
public:
    static constexpr const char* kName = "IslandManager";
    /// Map parts, bottom to top, and the islands each shows; the last is the final2 part.
    static constexpr int kPartIslands[] = {3, 2, 3, 2, 3, 2, 3, 2, 3, 2};
    static constexpr std::size_t kPartCount = std::size(kPartIslands);

    explicit IslandManager(Engine& engine) : Manager(engine, kName) {}

    /// Creation: template names, numbers and the islands list from the scene settings, and the
    /// scene objects of the refs. A faulty island entry is left out with one log line.
    void awake() override;
    /// Scene start: lastStep and lastIsland from the preferences (1 when missing).
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    std::string part = "islandarea/part";         ///< template of a three-island part
    std::string part2 = "islandarea/twoislands";  ///< template of a two-island part
    std::string final = "islandarea/final2";      ///< template of the top part
    std::string pin = "islandarea/pin";           ///< template of the pin (setting "pin")
    ObjectHandle container;                       ///< the column of parts inside the scroll view
    std::string shader;                           ///< unused: the gradient is ImagePart's
    ObjectHandle scrollRect;                      ///< the scroll view holding `container`
    std::vector<IslandModel> islands;             ///< element k is island k + 1
    ObjectHandle percentText;                     ///< main menu: share of the islands discovered
    ObjectHandle islandNameText;                  ///< main menu: the current island's name
    int levelPerIsland = 30;
    int lastStep = 1;           ///< the step the player last saw on the map (key "lastStep")
    int lastIsland = 1;         ///< the island the player last saw on the map (key "lastIsland")
    ObjectHandle unseenData;    ///< the dot on the map button
    Color custom5{1, 1, 1, 1};  ///< not one of the gradient's colours
    Color custom1{0.1215686f, 0.8745099f, 1, 1};
    Color custom2{0.9803922f, 0.8786619f, 0.4980392f, 1};
    Color custom3{1, 0.5896226f, 0.8193343f, 1};
    Color custom4{1, 0.7688679f, 0.8043507f, 1};
    int basamakInterval = 3;   ///< levels a set, and a step
    int startWith = 1;         ///< island number of the bottom part's first island
    ObjectHandle currentPart;  ///< the part the pin stands in
    ObjectHandle nextPart;     ///< the part above currentPart; empty on the top part
    /// Point naming counter: the top point's number at the start of generateLevels, one less
    /// for each point named top to bottom (so -1 once the whole map is named).
    int basamak = 1;
    bool pinned = false;  ///< the pin stands on the current step's point
    ObjectHandle currentPin;
    ObjectHandle nextPoint;  ///< the point after the pin's; its first child is the coming kind

    // --- building the map -----------------------------------------------------------------------
    /// Builds the ten parts into `container` (the top part first, as the column runs top to
    /// bottom), names and marks the points, fills the islands' numbers, names and pictures,
    /// wires the island buttons, lays the column out, then updatePin() and SnapTo(). A part
    /// whose template fails is left out with one log line.
    void generateLevels();
    /// Adds the part `index` (0 is the bottom one), named "part" + (index + 1), at the end of the
    /// column, with a background from `bottom` to `top`. The final template when `isFinal`
    /// (no cloud choice); the bottom part (`isFirst`) keeps its template's background and clouds,
    /// only the points the trail has left, and no seam band (nothing joins below it). `islandNo` is
    /// the number of the part's lowest island.
    void addPart(int index, Color bottom, Color top, bool isFirst, bool isFinal, int islandNo);
    /// Gives the part's background ("bg") a vertical gradient; one log line when it has none.
    void setGradient(GameObject& mapPart, Color bottom, Color top);
    /// Shows one of the two cloud layers, chosen with engine.random().range(0, 2): 0 shows c1.
    void randomClouds(GameObject& c1, GameObject& c2);
    /// Shows each part's island buttons (its last child) when the game is finished, and hides
    /// them otherwise. generateLevels calls it; call it again when the game has just finished.
    void showIslandButtons();

    // --- the pin --------------------------------------------------------------------------------
    /// Puts the pin on the current step's point (pointOfStep(currentStep())), its tip on the
    /// point; sets currentPart and nextPart, pinned, and then setNextPoint(). Without that point
    /// (no map) everything is cleared and one line is logged.
    void updatePin();
    /// Draws the islands not yet reached (beyond the current one, while the game is not
    /// finished) in kUnreachedTint, the others in their own colours. updatePin() calls it, so
    /// the map shows the player's progress whenever it is opened.
    void dimUnreached();
    /// The tint of an island's picture the player has not reached yet: darker and greyer, so
    /// the way ahead reads as still to come. Its number and name keep their card.
    static constexpr Color kUnreachedTint{0.46f, 0.52f, 0.60f, 1};
    /// nextPoint from the pin's point, by its place among its part's points (see Traps).
    void setNextPoint();
    /// Scrolls the map so the pin is in the middle of the view, as far as the content reaches:
    /// moves `container` and sets the scroll view's normalizedPosition.y (0 bottom, 1 top).
    /// A failure (no pin, no scroll view) is the one log line "SnapTo Err: " + reason.
    void SnapTo();

    // --- what the player has seen ---------------------------------------------------------------
    /// Remembers the current island and step as seen and stores them; the dot goes.
    void seen();
    /// The current step and island are the ones last seen.
    bool isSeen() const;
    /// Shows the map button's dot while !isSeen().
    void unseenDataChecker();

    // --- main menu and the finished game --------------------------------------------------------
    /// islandNameText: the current island's name and LanguageManager::getAdasi(), lower- then
    /// title-cased in the scene language's culture ("İSTANBUL ADASI" -> "İstanbul Adası" in
    /// Turkish). percentText: LanguageManager::getPercentKesfedildi(discoveredPercent()).
    void setMainTexts();
    /// A finished game only (PermData::gamefinished == 1): island `id` from its first level,
    /// kept in memory and not stored (replaying does not lose the finished game's place), back
    /// to the main menu, main texts renewed. Nothing otherwise.
    void islandClickListener(int id);

    // --- queries --------------------------------------------------------------------------------
    /// The step of a level (the formula above); basamakInterval below 1 counts as 1.
    int stepOf(int islandNo, int levelNo) const;
    /// The step of PermData's current island and level; 1 without player data.
    int currentStep() const;
    /// Number of the top point: the steps of every island but the last (240).
    int topPoint() const;
    /// The point the pin of `step` stands on: step - 1, kept within 0..topPoint().
    int pointOfStep(int step) const;
    /// The marker point `pointNo` carries: "island", "chest" or "" (see the map above).
    std::string markerOf(int pointNo) const;
    /// Whole per cent of the islands discovered: 0 on island 1, else currentIslandNo * 100 /
    /// island count, truncated (island 2 gives 8, island 13 gives 52, island 25 gives 100).
    int discoveredPercent() const;
    /// The built parts, 0 the bottom one; nullptr past the end or before generateLevels.
    GameObject* partAt(std::size_t fromBottom) const;
    std::size_t partCount() const { return parts_.size(); }
    /// The point named std::to_string(pointNo); nullptr when the map has none.
    GameObject* stepPoint(int pointNo) const;

    /// A part's step points: its second-to-last child; nullptr when it is not "points".
    static GameObject* pointsOf(GameObject& mapPart);

private:
    PermData* permData() const;
    int islandCount() const;
    void fillIsland(GameObject& mapPart, int slot, int islandNo, bool wired);
    void readIslands();

    struct IslandPicture {
        ObjectHandle picture;
        int islandNo = 0;
    };
    std::vector<IslandPicture> islandPictures_;  // every island's picture on the map
    std::vector<ObjectHandle> parts_;            // bottom to top
    std::vector<ObjectHandle> points_;           // by point number
    ObjectHandle currentPoint_;                  // the point of the current step, pin or no pin
};

}  // namespace lettrail
