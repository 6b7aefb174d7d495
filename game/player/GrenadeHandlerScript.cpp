// GrenadeHandlerScript.cpp -- the grenade button owns the level's grenades: the weapons only throw what it hands
// out, so the touch button, a key and a gamepad shoulder all spend the same count and share one cool-down.
#include "game/player/GrenadeHandlerScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/ConsumableCoolDown.h"
#include "game/player/weaponselector.h"
#include "platform/input/InputLayer.h"

namespace game {

void GrenadeHandlerScript::reflect(engine::TypeBuilder<GrenadeHandlerScript>& t) {
    using G = GrenadeHandlerScript;
    t.field("grenadeCounter", &G::grenadeCounter)
        .field("btnGrenade", &G::btnGrenade)
        .field("filler", &G::filler)
        .field("grenadeCounterTM", &G::grenadeCounterTM)
        .field("grenadeBlocker", &G::grenadeBlocker)
        .op("OnGrenadeClick", &G::OnGrenadeClick);
}
FPS_REGISTER(GrenadeHandlerScript)

void GrenadeHandlerScript::start() {
    inventory_ = world().findObjectOfType<weaponselector>();
    grenadeCounter = world().store().getInt("haveGrenades");
    if (grenadeCounter <= 0) {
        grenadeCounter = 0;
        lock();
    }
    // The weapons throw from the selector's count; it starts as the level's count and falls with each throw.
    if (inventory_) inventory_->grenade = grenadeCounter;
    showCount();
    gateWeapon();
}

bool GrenadeHandlerScript::isLocked() const { return btnGrenade && !btnGrenade->interactable; }

void GrenadeHandlerScript::update() {
    auto& input = platform::InputLayer::of(world());
    if (input.getButtonDown("ThrowGrenade")) {
        const bool own = ownTap_ && world().clock().frameCount() <= ownTapFrame_ + 2;
        ownTap_ = false;
        if (!own && !isLocked())
            use(true);
    }
    gateWeapon();
}

void GrenadeHandlerScript::OnGrenadeClick() {
    // A locked button takes no taps; only its cool-down opens it again.
    if (isLocked()) return;
    use(false);
}

void GrenadeHandlerScript::use(bool fromInput) {
    if (grenadeCounter <= 0) {
        lock();
        return;
    }
    --grenadeCounter;
    lock();
    if (grenadeCounter > 0) {
        if (!coolingDown_) {
            coolingDown_ = true;
            startSequence(ConsumableCoolDown::run(filler, [this] {
                coolingDown_ = false;
                unlock();
            }));
        }
        engine::SaveStore& store = world().store();
        store.setInt("haveGrenades", store.getInt("haveGrenades") - 1);
        engine::log().info("THROW");
    }
    showCount();
    if (!fromInput) {
        // The tap's press reaches this button next frame; it is this use, not another.
        ownTap_ = true;
        ownTapFrame_ = world().clock().frameCount();
        platform::InputLayer::of(world()).tap("ThrowGrenade");
    }
    gateWeapon();
}

void GrenadeHandlerScript::lock() {
    if (btnGrenade) btnGrenade->interactable = false;
    if (grenadeBlocker) grenadeBlocker->setActive(true);
    if (filler) filler->setFillAmount(0);
}

void GrenadeHandlerScript::unlock() {
    if (btnGrenade) btnGrenade->interactable = true;
    if (grenadeBlocker) grenadeBlocker->setActive(false);
    if (filler) filler->setFillAmount(1);
}

void GrenadeHandlerScript::showCount() {
    if (grenadeCounterTM) grenadeCounterTM->setText(std::to_string(grenadeCounter));
}

void GrenadeHandlerScript::gateWeapon() {
    if (!inventory_) return;
    // The selector holds one more grenade than the level count between a use and its throw.
    const bool paidThrowPending = inventory_->grenade > grenadeCounter;
    inventory_->grenadeLocked = isLocked() && !paidThrowPending;
}

}  // namespace game
