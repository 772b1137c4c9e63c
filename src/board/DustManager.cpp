/*
 * Answers the start of a collision with a landing sound and a dust puff that removes itself;
 * hook() ties onCollision() to the object's body.
 */
#include "board/DustManager.h"

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Lifetime.h"
#include "platform/TemplateLibrary.h"
#include "ui/SoundManager.h"

namespace lettrail {

DustManager::DustManager(Engine& engine) : engine_(engine) {}

void DustManager::hook() {
    // Without a body hooked_ stays false, so a later call can still attach; after that, further
    // calls do nothing.
    if (hooked_ || !object().body()) return;
    hooked_ = true;
    object().body()->onCollisionBegin = [this](GameObject& other, Vec2 point) {
        onCollision(other, point);
    };
}

void DustManager::onCollision(GameObject& other, Vec2 point) {
    GlobalManager* g = GlobalManager::instance();
    if (!g) return;
    if (g->soundManager) g->soundManager->playGroundSound(true);
    GameObject* parent = g->effectsArea.get();
    if (!parent) return;
    auto dust = engine_.templates().instantiate(dustTemplate);
    if (!dust) {
        engine_.log().write("DustManager: " + dust.error().message);
        return;
    }
    GameObject& d = parent->addChild(std::move(dust).value());
    // The puff is centred on the other object but placed at the height of the contact.
    d.setWorldPosition({other.worldPosition().x, point.y});
    d.setLocalScale({1, 1});
    if (d.particles()) d.particles()->play();
    d.addBehaviour<Lifetime>(engine_, kDustLifetime);
}

}  // namespace lettrail
