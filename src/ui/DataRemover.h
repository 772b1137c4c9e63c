#pragma once
// DataRemover: wipes everything the game has stored on this device — every preferences key and
// the account's credentials — each time its object becomes active. It is a tool for testers;
// no game flow activates it, so a scene puts it on an object that stays off.
//
// Traps:
// - "Becomes active" is seen once a frame: an object switched on and off again within one
//   frame wipes nothing. An object that is active when the scene starts wipes at once.
// - The credential store is wiped too: the password and the tokens would otherwise outlive
//   the progress they belong to.

#include "game/Manager.h"

namespace lettrail {

class DataRemover : public Manager {
public:
    static constexpr const char* kName = "DataRemover";

    explicit DataRemover(Engine& engine) : Manager(engine, kName) {}
    void start() override;

private:
    void check();
    bool wasActive_ = false;
};

}  // namespace lettrail
