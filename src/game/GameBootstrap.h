#pragma once
// GameBootstrap: turns a loaded scene into a running game scene. A scene whose settings name a
// manager object ("managers": "Managers") gets every game manager attached to that object, in
// the declaration order of the controller; then each is started, the controller last, so that
// the managers that read their own keys when they start have done so before its start-up.

namespace lettrail {

class Engine;

class GameBootstrap {
public:
    /// Makes every scene that `engine` starts from now on a game scene where its data asks.
    static void install(Engine& engine);
};

}  // namespace lettrail
