// HealthKitHandlerScript.cpp -- a kit heals over the next frames; the saved stock falls with every use but the
// last, and the button stays locked for the cool-down.
#include "game/player/HealthKitHandlerScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MMStatsHolder.h"
#include "game/player/ConsumableCoolDown.h"
#include "game/player/playercontroller.h"

namespace game {

// Spends one kit per accepted tap and heals the player in steps over several frames.
// OnHealthKitClick checks the lock, the player, full health and the stock, in that order, before
// it lowers the count and starts heal(). The button's interactable flag is itself the lock. While
// kits remain, a cool-down sequence runs beside the healing and reopens the button when it ends.
void HealthKitHandlerScript::reflect(engine::TypeBuilder<HealthKitHandlerScript>& t) {
    using H = HealthKitHandlerScript;
    t.field("healthKitCounter", &H::healthKitCounter)
        .field("btnHealthKit", &H::btnHealthKit)
        .field("filler", &H::filler)
        .field("healthKitCounterTM", &H::healthKitCounterTM)
        .field("healthFullMessage", &H::healthFullMessage)
        .field("playerHandler", &H::playerHandler)
        .field("statsHolder", &H::statsHolder)
        .field("amountToAdd", &H::amountToAdd)
        .op("OnHealthKitClick", &H::OnHealthKitClick);
}
FPS_REGISTER(HealthKitHandlerScript)

void HealthKitHandlerScript::start() {
    statsHolder = MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : world().findObjectOfType<MMStatsHolder>();
    if (!playerHandler) playerHandler = world().findObjectOfType<playercontroller>();
    healthKitCounter = world().store().getInt("haveHealthKit");
    // With no kits the button stays shut for the level: only the cool-down unlocks it, and that
    // starts only while kits remain.
    if (healthKitCounter <= 0) {
        healthKitCounter = 0;
        if (btnHealthKit) btnHealthKit->interactable = false;
        if (filler) filler->setFillAmount(0);
    }
    showCount();
}

// With no button set this is false, so the cool-down does not hold uses back.
bool HealthKitHandlerScript::isLocked() const { return btnHealthKit && !btnHealthKit->interactable; }

void HealthKitHandlerScript::OnHealthKitClick() {
    if (isLocked()) return;
    if (!playerHandler) {
        engine::log().warning("HealthKitHandlerScript: no player to heal");
        return;
    }
    // Regeneration stops a little past the maximum, so "full" is anything at or above it.
    if (playerHandler->hitpoints >= playerHandler->maxhitpoints) {
        if (healthFullMessage) healthFullMessage->setActive(true);
        return;
    }
    if (healthKitCounter <= 0) {
        lock();
        return;
    }
    --healthKitCounter;
    startSequence(heal());
    lock();
    if (healthKitCounter > 0) {
        // One cool-down at a time: a use accepted while one is running must not start a second on
        // the same fill.
        if (!coolingDown_) {
            coolingDown_ = true;
            startSequence(ConsumableCoolDown::run(filler, [this] {
                coolingDown_ = false;
                unlock();
            }));
        }
        engine::log().info("Used HealthKit");
        engine::SaveStore& store = world().store();
        // Takes one off the stored value instead of writing healthKitCounter, so a change made to
        // the store since start() survives: 3 read, 5 stored later, one use leaves 2 here and 4
        // stored.
        store.setInt("haveHealthKit", store.getInt("haveHealthKit") - 1);
    }
    showCount();
}

// A missing stats holder counts as mode 0. Modes other than 0 and 1 keep the negative ceiling,
// which means no limit: ten steps of 200 add 2000.
engine::Sequence HealthKitHandlerScript::heal() {
    const int mode = statsHolder ? statsHolder->selectedMode : 0;
    float ceiling = -1;
    if (mode == 0) {
        amountToAdd = kMissionAmount;
        ceiling = kMissionCeiling;
    } else if (mode == 1) {
        amountToAdd = kTeamMatchAmount;
        ceiling = kTeamMatchCeiling;
    }
    for (int i = 0; i < kSteps; ++i) {
        if (!playerHandler) co_return;
        // Tested before the step, so the last one may end above the ceiling: in mission mode 300
        // becomes 800, then 1300, and the next pass stops.
        if (ceiling >= 0 && playerHandler->hitpoints >= ceiling) co_return;
        playerHandler->hitpoints += amountToAdd;
        co_await engine::waitReal(0.001f);
    }
}

void HealthKitHandlerScript::lock() {
    if (btnHealthKit) btnHealthKit->interactable = false;
    if (filler) filler->setFillAmount(0);
}

void HealthKitHandlerScript::unlock() {
    if (btnHealthKit) btnHealthKit->interactable = true;
    if (filler) filler->setFillAmount(1);
}

void HealthKitHandlerScript::showCount() {
    if (healthKitCounterTM) healthKitCounterTM->setText(std::to_string(healthKitCounter));
}

}  // namespace game
