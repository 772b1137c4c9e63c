#include "board/LetterFixer.h"

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "ui/GameButtonManager.h"

namespace lettrail {

LetterFixer::LetterFixer(Engine& engine) : engine_(engine) {
    engine_.onFixedStep(this, [this](double) { check(); });
}

LetterFixer::~LetterFixer() {
    engine_.removeAll(this);
}

void LetterFixer::check() {
    // A box already on its way out (the board of a restart) must not restart the level again.
    if (object().isDestroyed()) return;
    GlobalManager* g = GlobalManager::instance();
    GameObject* floor = g ? g->groundSpawnPoint.get() : nullptr;
    if (!floor || !g->gameButtonManager) return;
    if (object().worldPosition().y < floor->worldPosition().y) {
        g->gameButtonManager->backFromGameArea();
        g->gameButtonManager->startGame();
    }
}

}  // namespace lettrail
