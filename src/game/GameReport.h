#pragma once
// GameReport: what the simulator reads of a running game scene — the fields of its "state"
// command and the answers to its "level", "map" and "board" questions. It reads the controller
// and the managers the controller reaches, and changes nothing in the game.
//
// Traps:
//  - Scenario scripts and their tests compare these answers as they are printed: a renamed key,
//    a null turned into an absent key or a reordered list breaks them.
//  - A part the scene lacks leaves its keys out of "state"; "level" and "map" are then null and
//    "board" an empty list.

#include <nlohmann/json_fwd.hpp>

namespace lettrail {

class Engine;
class GlobalManager;

class GameReport {
public:
    /// Registers the state fields and the three questions with `engine` until the report goes.
    /// `game` must outlive the report (its controller owns it).
    GameReport(Engine& engine, const GlobalManager& game);
    ~GameReport();
    GameReport(const GameReport&) = delete;
    GameReport& operator=(const GameReport&) = delete;

    /// Adds the game's fields to a "state" object: language, position, balance, the words left,
    /// the pin on the map and the panels shown.
    void publishState(nlohmann::json& out) const;
    /// The record at the player's position with its grid and words; the grid is null and
    /// "levelareaError" says why when the record's grid cannot be read. Null without a level.
    nlohmann::json levelQuery() const;
    /// Every part of the map with its step points and the marker of each; null without a map.
    nlohmann::json mapQuery() const;
    /// The boxes on the board (name, letter, pos and size in UI units with y up, the rectangle
    /// drawn on the 1080 x 1920 canvas from its top-left corner with y down, color) and the path
    /// of the area that holds them.
    nlohmann::json boardQuery() const;

private:
    Engine& engine_;
    const GlobalManager& game_;
};

}  // namespace lettrail
