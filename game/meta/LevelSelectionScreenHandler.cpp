// LevelSelectionScreenHandler.cpp -- the level number is the button's name, written when the grid is built.
#include "game/meta/LevelSelectionScreenHandler.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/MMHandler.h"
#include "game/meta/UpdatedLevelSelectionHandler.h"

namespace game {

void LevelSelectionScreenHandler::reflect(engine::TypeBuilder<LevelSelectionScreenHandler>& t) {
    // awake() compares handler names with this same string, so a rename has to be made in both
    // places.
    t.op("LevelClick", &LevelSelectionScreenHandler::LevelClick);
}
FPS_REGISTER(LevelSelectionScreenHandler)

void LevelSelectionScreenHandler::awake() {
    auto* button = gameObject()->getComponent<engine::Button>();
    if (!button) return;
    for (auto& h : button->onClick) {
        // The operation may be stored bare or with its class name in front, and both spellings
        // count. A handler that already carries an argument keeps it.
        const bool ours = h.operation == "LevelClick" || h.operation == "LevelSelectionScreenHandler.LevelClick";
        if (ours && h.argument.value.isNone()) h.argument.value = engine::Value(gameObject());
    }
}

void LevelSelectionScreenHandler::LevelClick(engine::GameObject* level) {
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(0);
    if (!level) {
        engine::log().error("LevelSelectionScreenHandler: a level tap without its button");
        return;
    }
    int number = 0;
    const std::string& name = level->name();
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // A parse that stops early is refused too: "12" gives 12, while "12a" stops at the letter and
    // fails the end test. An empty name or a number too big for int sets ec.
    if (ec != std::errc() || end != name.data() + name.size()) {
        engine::log().error("LevelSelectionScreenHandler: button \"" + name + "\" is not a level number");
        return;
    }
    auto* h = MMStatsHolder::current(world());
    if (!h) {
        engine::log().error("LevelSelectionScreenHandler: no stats holder");
        return;
    }
    // Names count from 1 and the stored index from 0, so button "12" selects level 11. It is
    // stored before OnBtnPlayClick(), which starts the scene when the level grid is showing.
    h->selectedLevelID = number - 1;
    if (auto* grid = world().findObjectOfType<UpdatedLevelSelectionHandler>(true))
        grid->SetHighLighter(h->selectedLevelID);
    if (MMHandler::instance)
        MMHandler::instance->OnBtnPlayClick();
    else
        engine::log().error("LevelSelectionScreenHandler: no main menu");
}

}  // namespace game
