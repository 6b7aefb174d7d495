// TDMKillCalcScipt.cpp -- the points pop-up of the player's own kills; shown only, never saved or paid.
#include "game/tdm/TDMKillCalcScipt.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

// Shows a running points total that hides itself 1.5 s after the latest kill. Enabling the object
// starts the total at defaultAmount and schedules HidePoints(); each InCreaseDamagepoint() adds 50
// and schedules it anew. Hiding deactivates the object, so the next enable begins a fresh total.
void TDMKillCalcScipt::reflect(engine::TypeBuilder<TDMKillCalcScipt>& t) {
    using K = TDMKillCalcScipt;
    t.field("defaultAmount", &K::defaultAmount)
        .field("damagePointTM", &K::damagePointTM)
        .field("gainPoints", &K::gainPoints)
        .op("InCreaseDamagepoint", &K::InCreaseDamagepoint)
        .op("HidePoints", &K::HidePoints);
}
FPS_REGISTER(TDMKillCalcScipt)

void TDMKillCalcScipt::onEnable() {
    if (damagePointTM) damagePointTM->setText(std::to_string(defaultAmount) + "+");
    gainPoints = defaultAmount;
    invoke("HidePoints", kShowSeconds);
}

void TDMKillCalcScipt::onDisable() {
    // A different starting amount therefore lasts for one showing; the next begins at 50.
    defaultAmount = 50;
    cancelInvoke("HidePoints");
}

void TDMKillCalcScipt::InCreaseDamagepoint() {
    // Dropping the pending hide restarts the full delay: shown at 0 s with 50+, a kill at 1 s
    // makes it 100+ and moves the hide from 1.5 s to 2.5 s.
    cancelInvoke("HidePoints");
    gainPoints += 50;
    if (damagePointTM) damagePointTM->setText(std::to_string(gainPoints) + "+");
    invoke("HidePoints", kShowSeconds);
}

void TDMKillCalcScipt::HidePoints() { gameObject()->setActive(false); }

}  // namespace game
