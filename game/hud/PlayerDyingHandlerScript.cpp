// PlayerDyingHandlerScript.cpp -- the dead body's hooks into the HUD.
#include "game/core/ScreenIds.h"
#include "game/hud/PlayerDyingHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"

namespace game {

void PlayerDyingHandlerScript::reflect(engine::TypeBuilder<PlayerDyingHandlerScript>& t) {
    using P = PlayerDyingHandlerScript;
    t.field("UIM", &P::UIM)
        .op("TriggerMissionFailedScreen", &P::TriggerMissionFailedScreen)
        .op("HideOtherUI", &P::HideOtherUI);
}
FPS_REGISTER(PlayerDyingHandlerScript)

void PlayerDyingHandlerScript::awake() {
    UIM = UIManagerScript::Insatnce ? UIManagerScript::Insatnce.get() : world().findObjectOfType<UIManagerScript>();
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerPlayerDeadSFX();
    if (UIM)
        UIM->DisableSoloModeOtherUI();
    else
        engine::log().error("PlayerDyingHandlerScript: no HUD manager in the level");
}

void PlayerDyingHandlerScript::TriggerMissionFailedScreen() {
    const MMStatsHolder* msh =
        MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : world().findObjectOfType<MMStatsHolder>();
    // A level started without the menu's holder plays as a mission, the holder's own default.
    const int mode = msh ? msh->selectedMode : 0;
    if (mode != 0 && mode != 2) return;  // a team match respawns the player instead
    if (UIM) UIM->TriggerScreen(hudscreen::kMissionFailed, 0);
}

void PlayerDyingHandlerScript::HideOtherUI() {
    if (UIM) UIM->ToSetOtherUI(false);
}

}  // namespace game
