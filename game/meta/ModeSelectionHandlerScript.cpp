// ModeSelectionHandlerScript.cpp -- the picker opens on free-for-all and nudges the player after a while.
#include "game/meta/ModeSelectionHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "platform/Services.h"

namespace game {

// Keeps one game mode selected and records it in the stats holder for other code to read. Enabling
// the component selects mode 2 and schedules the hint object, which disabling hides again. Both
// that default and a player's click go through OnModeSelectWithID, so either one reports an event,
// plays the click and moves the mark.
void ModeSelectionHandlerScript::reflect(engine::TypeBuilder<ModeSelectionHandlerScript>& t) {
    using M = ModeSelectionHandlerScript;
    t.field("modeIsSelected", &M::modeIsSelected)
        .field("modeSelectionT", &M::modeSelectionT)
        .op("OnModeSelectWithID", &M::OnModeSelectWithID)
        .op("ShowModeSelectionT", &M::ShowModeSelectionT);
}
FPS_REGISTER(ModeSelectionHandlerScript)

void ModeSelectionHandlerScript::onEnable() {
    platform::Services::of(world()).analytics().progressionEvent(platform::ProgressionStatus::Start, "On Menu ");
    OnModeSelectWithID(2);
    // The method is found by its name, so this string must match the op registered in reflect.
    invoke("ShowModeSelectionT", 5);
}

void ModeSelectionHandlerScript::onDisable() {
    if (modeSelectionT) modeSelectionT->setActive(false);
}

void ModeSelectionHandlerScript::ShowModeSelectionT() {
    if (modeSelectionT) modeSelectionT->setActive(true);
}

void ModeSelectionHandlerScript::OnModeSelectWithID(int modeID) {
    platform::Services::of(world()).analytics().progressionEvent(
        platform::ProgressionStatus::Start, "Mode :  " + std::to_string(modeID) + "  Selected");
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(0);
    for (auto& mark : modeIsSelected)
        if (mark) mark->setActive(false);
    // All marks are off by now, so an id outside the list leaves none lit.
    if (modeID >= 0 && modeID < static_cast<int>(modeIsSelected.size()) && modeIsSelected[modeID])
        modeIsSelected[modeID]->setActive(true);
    // Looked up last: without a holder the mark still moves, but the choice is not stored.
    auto* h = MMStatsHolder::current(world());
    if (!h) {
        engine::log().error("ModeSelectionHandlerScript: no stats holder");
        return;
    }
    h->selectedMode = modeID;
    // Mode 0 starts again from environment 0; the other modes keep the environment chosen earlier.
    if (modeID == 0) h->selectedEnvID = 0;
}

}  // namespace game
