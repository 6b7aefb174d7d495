// WeaponAnimHandler.cpp -- parking a hidden model keeps its next reveal animation starting from one place.
#include "game/hud/WeaponAnimHandler.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiRect.h"

namespace game {

// Switches a weapon model's object on and off through two reflected operations, and moves it to
// DisabledPos from the disable callback. Because the move hangs on onDisable rather than on
// DisabledWeapon, a hide that comes from elsewhere parks the model too.
void WeaponAnimHandler::reflect(engine::TypeBuilder<WeaponAnimHandler>& t) {
    using W = WeaponAnimHandler;
    t.field("DisabledPos", &W::DisabledPos)
        .op("EnabledWeapon", &W::EnabledWeapon)
        .op("DisabledWeapon", &W::DisabledWeapon);
}
FPS_REGISTER(WeaponAnimHandler)

void WeaponAnimHandler::EnabledWeapon() { gameObject()->setActive(true); }

void WeaponAnimHandler::DisabledWeapon() { gameObject()->setActive(false); }

void WeaponAnimHandler::onDisable() {
    if (!DisabledPos) return;
    auto* rect = getComponent<engine::UiRect>();
    auto* park = DisabledPos->getComponent<engine::UiRect>();
    // Anchored positions are copied only when both objects have a UiRect; otherwise the plain
    // object position is used.
    if (rect && park)
        rect->anchoredPosition = park->anchoredPosition;
    else
        gameObject()->setPosition(DisabledPos->position());
}

}  // namespace game
