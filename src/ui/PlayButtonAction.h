#pragma once
// PlayButtonAction: the behaviour of the main menu's play button. It does nothing: the button's
// press is GameButtonManager::startGame, and the behaviour only marks the button as the play
// button in the scene.

#include "game/Manager.h"

namespace lettrail {

class PlayButtonAction : public Manager {
public:
    static constexpr const char* kName = "PlayButtonAction";

    explicit PlayButtonAction(Engine& engine) : Manager(engine, kName) {}
};

}  // namespace lettrail
