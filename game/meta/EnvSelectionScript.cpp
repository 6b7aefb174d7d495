// EnvSelectionScript.cpp -- the fee is only remembered on a tap; it is charged when the match is entered.
#include "game/meta/EnvSelectionScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"

namespace game {

// Splits paying for an environment into two steps that share playAmount. BtnOnEnvClick checks the
// fee against the saved coins and, if they suffice, records the environment in the stats holder
// and the fee in playAmount. AmountTDMReduct then takes that amount off the saved coins and passes
// it to the holder together with the coin label, so it depends on an accepted tap having come
// first.
void EnvSelectionScript::reflect(engine::TypeBuilder<EnvSelectionScript>& t) {
    using E = EnvSelectionScript;
    t.field("envAmount", &E::envAmount)
        .field("btnBorder", &E::btnBorder)
        .field("notEnoughCoins", &E::notEnoughCoins)
        .field("coinText", &E::coinText)
        .field("playAmount", &E::playAmount)
        .op("BtnOnEnvClick", &E::BtnOnEnvClick)
        .op("AmountTDMReduct", &E::AmountTDMReduct);
}
FPS_REGISTER(EnvSelectionScript)

namespace {
// The surviving holder wins over a menu scene's own copy, which removes itself on its first frame.
MMStatsHolder* holderOf(engine::World& world) {
    // The static reference can still be set after its object was destroyed, so both conditions are
    // tested before it is used.
    if (MMStatsHolder::Instance && !MMStatsHolder::Instance->isDestroyed()) return MMStatsHolder::Instance.get();
    return world.findObjectOfType<MMStatsHolder>(true);
}
}  // namespace

void EnvSelectionScript::BtnOnEnvClick(int envID) {
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(0);
    if (envID < 0 || envID >= static_cast<int>(envAmount.size())) {
        engine::log().error("EnvSelectionScript: no fee for environment " + std::to_string(envID));
        return;
    }
    const int fee = envAmount[static_cast<std::size_t>(envID)];
    // A balance equal to the fee is enough: 500 coins pay a fee of 500, but not 501. On refusal
    // the earlier choice, its border and playAmount all stay as they were.
    if (world().store().getInt("haveCoins") < fee) {
        if (notEnoughCoins) notEnoughCoins->setActive(true);
        return;
    }
    if (auto* h = holderOf(world())) h->selectedEnvID = envID;
    for (std::size_t i = 0; i < btnBorder.size(); ++i)
        if (btnBorder[i]) btnBorder[i]->setActive(static_cast<int>(i) == envID);
    playAmount = fee;
}

void EnvSelectionScript::AmountTDMReduct() {
    engine::log().info("Reducting");
    auto& store = world().store();
    // The saved balance changes before the holder is looked up, so a missing holder costs only the
    // on-screen countdown, not the charge.
    addToSavedCounter(store, "haveCoins", -playAmount);
    if (auto* h = holderOf(world()))
        h->ReductAmountM(playAmount, coinText.get());
    else
        engine::log().error("EnvSelectionScript: no stats holder to count the fee down");
}

}  // namespace game
