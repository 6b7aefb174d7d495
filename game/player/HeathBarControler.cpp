// HeathBarControler.cpp -- the health component is the character's own (on this object or above it), so one bar
// works on soldiers, bots and companions alike.
#include "game/player/HeathBarControler.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/tdm/HealthScript.h"

namespace game {

void HeathBarControler::reflect(engine::TypeBuilder<HeathBarControler>& t) {
    using H = HeathBarControler;
    t.field("healthCanvas", &H::healthCanvas).field("healthBar", &H::healthBar).field("maxHealth", &H::maxHealth);
}
FPS_REGISTER(HeathBarControler)

void HeathBarControler::start() {
    health_ = gameObject()->getComponentInParent<HealthScript>();
    if (health_) maxHealth = health_->health;
    player_ = world().findWithTag("Player");
}

void HeathBarControler::update() {
    if (!healthCanvas || !healthCanvas->activeInHierarchy()) return;
    if (healthBar && health_ && maxHealth > 0) healthBar->setFillAmount(health_->health / maxHealth);
    if (!player_) player_ = world().findWithTag("Player");
    if (player_) {
        // Upright: the bar turns about the vertical only, so it never tips toward a player on a ladder.
        engine::Vec3 to = player_->position() - healthCanvas->position();
        to.y = 0;
        if (to.x * to.x + to.z * to.z > 1e-6f) healthCanvas->lookAt(healthCanvas->position() + to);
    }
}

}  // namespace game
