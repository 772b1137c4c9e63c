#pragma once
// LetterFixer: on every box. At every physics step, a box that has fallen below the floor marker
// (GlobalManager::groundSpawnPoint) restarts the level with a fresh board.

#include "platform/Behaviour.h"

namespace lettrail {

class Engine;

class LetterFixer final : public Behaviour {
public:
    explicit LetterFixer(Engine& engine);
    ~LetterFixer() override;

private:
    void check();
    Engine& engine_;
};

}  // namespace lettrail
